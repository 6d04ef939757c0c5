/*
 * Plays a server in memory from a JSON description of its accounts, data and failures. The
 * constructor checks the description and loads it. A call then takes its scripted outcome, goes on
 * to the session, input and state checks only while there is no error, changes the state at once,
 * and ends in finish, which logs the request and leaves the callback to the dispatcher. A login
 * opens the session only when its callback is delivered, so calls made before that are refused
 * unless the description starts logged in.
 */
#include "platform/services/backend/ScriptedBackend.hpp"

#include <stdexcept>

#include "platform/json/BoundedJson.hpp"
#include "server/api/InputRules.hpp"
#include "server/api/ServiceError.hpp"

namespace services {
namespace {

using nlohmann::json;

// The names that "outcomes" may use. isLoggedIn cannot be scripted, and a conditional write goes
// by "writeUserData".
const std::set<std::string> kOperations = {"login",           "updateDisplayName", "writeUserData",
                                           "readUserData",    "updateStatistic",   "readLeaderboard"};

// `where` is the path of the setting, so the text reads like "leaderboards.kills[2].value: must be
// a 32-bit whole number".
[[noreturn]] void badConfig(const std::string& where, const std::string& what) {
    throw std::invalid_argument(where + ": " + what);
}

std::string stringAt(const json& value, const std::string& where) {
    if (!value.is_string()) badConfig(where, "must be a string");
    return value.get<std::string>();
}

// The range is tested before the narrowing read, so 2147483648 is refused instead of wrapping to a
// negative number.
std::int32_t int32At(const json& value, const std::string& where) {
    if (!platform::BoundedJson::fits<std::int32_t>(value)) badConfig(where, "must be a 32-bit whole number");
    return value.get<std::int32_t>();
}

const json& objectAt(const json& config, const char* name) {
    // Static because a reference to it is returned. A missing setting thus reads as an empty
    // object, and the constructor's loops over it do nothing.
    static const json kEmpty = json::object();
    const auto it = config.find(name);
    if (it == config.end()) return kEmpty;
    if (!it->is_object()) badConfig(name, "must be an object");
    return *it;
}

// A missing setting gives an empty set, and a string listed twice counts once.
std::set<std::string> stringSet(const json& config, const char* name) {
    std::set<std::string> out;
    const auto it = config.find(name);
    if (it == config.end()) return out;
    if (!it->is_array()) badConfig(name, "must be a list of strings");
    for (std::size_t i = 0; i < it->size(); ++i)
        out.insert(stringAt((*it)[i], std::string(name) + "[" + std::to_string(i) + "]"));
    return out;
}

// Runs a check of the server's rules; its refusal becomes the error this backend reports.
template <class Check>
std::optional<BackendError> refusalOf(Check check) {
    // Only ServiceError is turned into a result; another exception passes through to the caller.
    // The code is translated by its wire name, through the same codeFromName that HttpTransport
    // applies to a server's error report.
    try {
        check();
        return std::nullopt;
    } catch (const server::ServiceError& e) {
        return BackendError(BackendError::codeFromName(server::wireName(e.code())), e.what());
    }
}

}  // namespace

// The logged-in flag is shared, not a plain member, because a login's callback keeps it and may
// run after this object is gone.
ScriptedBackend::ScriptedBackend(const json& config, Dispatcher dispatcher)
    : dispatcher_(std::move(dispatcher)), loggedIn_(std::make_shared<bool>(false)) {
    // Refused here because finish needs the dispatcher for successes and failures alike, and an
    // empty one would throw only at the first call.
    if (!dispatcher_) throw std::invalid_argument("a backend needs a dispatcher to reach the main thread");
    if (!config.is_object()) badConfig("backend", "must be an object");
    static const std::set<std::string> kFields = {"accounts",   "displayName",  "namesInUse", "userData",
                                                  "statistics", "leaderboards", "loggedIn",   "outcomes",
                                                  "changesAfterRead"};
    // Unknown names are refused so that a misspelt setting does not go unnoticed.
    for (const auto& [name, value] : config.items())
        if (!kFields.contains(name)) badConfig(name, "is not a setting of the scripted backend");

    accounts_ = stringSet(config, "accounts");
    namesInUse_ = stringSet(config, "namesInUse");
    if (config.contains("displayName")) displayName_ = stringAt(config["displayName"], "displayName");
    if (config.contains("loggedIn")) {
        if (!config["loggedIn"].is_boolean()) badConfig("loggedIn", "must be true or false");
        *loggedIn_ = config["loggedIn"].get<bool>();
    }
    // User data is text throughout, so a number must be quoted: "5" is accepted and 5 is refused.
    for (const auto& [key, value] : objectAt(config, "userData").items())
        userData_[key] = stringAt(value, "userData." + key);
    if (config.contains("changesAfterRead")) {
        const json& changes = config["changesAfterRead"];
        if (!changes.is_array()) badConfig("changesAfterRead", "must be a list of user-data objects");
        // Each element is a batch of changes that one successful readUserData uses up, in the
        // order listed.
        for (std::size_t i = 0; i < changes.size(); ++i) {
            const std::string at = "changesAfterRead[" + std::to_string(i) + "]";
            if (!changes[i].is_object()) badConfig(at, "must be an object of keys to string values");
            UserData change;
            for (const auto& [key, value] : changes[i].items()) change[key] = stringAt(value, at + "." + key);
            changesAfterRead_.push_back(std::move(change));
        }
    }
    for (const auto& [name, value] : objectAt(config, "statistics").items())
        statistics_[name] = int32At(value, "statistics." + name);
    for (const auto& [name, list] : objectAt(config, "leaderboards").items()) {
        const std::string where = "leaderboards." + name;
        if (!list.is_array()) badConfig(where, "must be a list of entries in rank order");
        auto& entries = leaderboards_[name];
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            if (!list[i].is_object() || !list[i].contains("displayName") || !list[i].contains("value"))
                badConfig(at, "must be {\"displayName\": …, \"value\": …}");
            // The position is the index in the list, starting at 0. The list is taken as already
            // ranked; values are not compared or sorted.
            entries.push_back({static_cast<int>(i), stringAt(list[i]["displayName"], at + ".displayName"),
                               int32At(list[i]["value"], at + ".value")});
        }
    }
    for (const auto& item : objectAt(config, "outcomes").items()) {
        // Named, not bound, so that the lambda below may capture them.
        const std::string& operation = item.key();
        const json& script = item.value();
        const std::string where = "outcomes." + operation;
        if (!kOperations.contains(operation)) badConfig(where, "is not a backend operation");
        // Reads one outcome. The objects must have exactly one member, so a mix of "error" and
        // "newlyCreated" is refused.
        const auto parse = [&](const json& value, const std::string& at) {
            Outcome outcome;
            // An untouched Outcome has no error and no scripted newlyCreated, which leaves the
            // call to the backend's own checks.
            if (value.is_string() && value.get<std::string>() == "ok") return outcome;
            if (value.is_object() && value.size() == 1 && value.contains("error") && value["error"].is_object()) {
                const json& error = value["error"];
                // Both parts may be left out: {"error": {}} is a network_failure with the message
                // "scripted failure".
                const std::string code = error.contains("code") ? stringAt(error["code"], at + ".error.code") : "network_failure";
                const std::string message =
                    error.contains("message") ? stringAt(error["message"], at + ".error.message") : "scripted failure";
                outcome.error = BackendError(BackendError::codeFromName(code), message);
                return outcome;
            }
            // Accepted for login alone, the one operation that reports whether an account is new.
            if (operation == "login" && value.is_object() && value.size() == 1 && value.contains("newlyCreated") &&
                value["newlyCreated"].is_boolean()) {
                outcome.newlyCreated = value["newlyCreated"].get<bool>();
                return outcome;
            }
            badConfig(at, "must be \"ok\", {\"error\": {\"code\", \"message\"}}" +
                              std::string(operation == "login" ? " or {\"newlyCreated\": true|false}" : ""));
        };
        Script& target = scripts_[operation];
        // A list is used up one element per call, and after it the operation behaves normally; a
        // single value holds for each call. With ["ok", {"error": {}}] the first call runs
        // normally, the second fails and the third runs normally again.
        if (script.is_array()) {
            for (std::size_t i = 0; i < script.size(); ++i)
                target.queued.push_back(parse(script[i], where + "[" + std::to_string(i) + "]"));
        } else {
            target.always = parse(script, where);
        }
    }
}

// Callers ask this before their other checks, so a queued outcome is spent even if the call is
// then refused for another reason. An operation without a script gets the default outcome, the
// same as "ok".
ScriptedBackend::Outcome ScriptedBackend::nextOutcome(const std::string& operation) {
    const auto it = scripts_.find(operation);
    if (it == scripts_.end()) return {};
    Script& script = it->second;
    if (!script.queued.empty()) {
        Outcome next = script.queued.front();
        script.queued.pop_front();
        return next;
    }
    return script.always.value_or(Outcome{});
}

std::optional<BackendError> ScriptedBackend::checkSession() const {
    if (*loggedIn_) return std::nullopt;
    return BackendError(BackendErrorCode::Unauthorized, "this call needs the session token of a login");
}

// Comes last in a call, when the state has already changed. The request is logged now, in call
// order, and only the callback is left to the dispatcher.
void ScriptedBackend::finish(json request, const std::optional<BackendError>& error, std::function<void()> onSuccess,
                             const ErrorCallback& onError) {
    request["outcome"] = error ? std::string(BackendError::codeName(error->code())) : std::string("ok");
    requests_.push_back(std::move(request));
    if (error) {
        // Captures copies, because the caller's error and callback may be gone by the time the
        // dispatcher runs this.
        dispatcher_([onError, error = *error] {
            if (onError) onError(error);
        });
    } else {
        dispatcher_(std::move(onSuccess));
    }
}

void ScriptedBackend::loginWithCustomId(const LoginRequest& request, std::function<void(const LoginResult&)> onSuccess,
                                        ErrorCallback onError) {
    const Outcome outcome = nextOutcome("login");
    std::optional<BackendError> error = outcome.error;
    // A scripted error comes first; the input rules are consulted only without one. The same order
    // holds in the other calls.
    if (!error) error = refusalOf([&] { server::InputRules::checkCustomId(request.customId); });
    // Looked up before the insert below, which would make each id look known.
    const bool known = accounts_.contains(request.customId);
    // A scripted newlyCreated, true or false, also lets an unknown id in without createAccount.
    if (!error && !known && !request.createAccount && !outcome.newlyCreated)
        error = BackendError(BackendErrorCode::AccountNotFound, "no account has this custom id");
    LoginResult result;
    if (!error) {
        // The script overrides the report but not the bookkeeping: with false scripted for an
        // unknown id, the result says the account is not new, yet the id is added to accounts_.
        result.newlyCreated = outcome.newlyCreated.value_or(!known);
        accounts_.insert(request.customId);
        if (request.wantProfile) result.displayName = displayName_;
    }
    // The result is fixed now, while the session opens in the delivered callback, so a call made
    // between the two still fails as unauthorized.
    finish({{"op", "login"},
            {"customId", request.customId},
            {"createAccount", request.createAccount},
            {"profile", request.wantProfile}},
           error,
           [loggedIn = loggedIn_, onSuccess = std::move(onSuccess), result] {
               *loggedIn = true;
               // Runs after the flag is set, so calls made from inside onSuccess find the session
               // open.
               if (onSuccess) onSuccess(result);
           },
           onError);
}

void ScriptedBackend::updateDisplayName(const std::string& name, std::function<void()> onSuccess,
                                        ErrorCallback onError) {
    std::optional<BackendError> error = nextOutcome("updateDisplayName").error;
    if (!error) error = checkSession();
    if (!error) error = refusalOf([&] { server::InputRules::checkDisplayName(name); });
    // Compares with the configured names only; the name taken here is not added to them, so it can
    // be set again.
    if (!error && namesInUse_.contains(name))
        error = BackendError(BackendErrorCode::NameInUse, "the display name is already in use");
    if (!error) displayName_ = name;
    finish({{"op", "updateDisplayName"}, {"displayName", name}}, error, std::move(onSuccess), onError);
}

// With nothing expected there can be no conflict. The call shares the script and the log entry
// name of the conditional write.
void ScriptedBackend::writeUserData(const UserData& entries, std::function<void()> onSuccess, ErrorCallback onError) {
    writeUserDataIf({}, entries, std::move(onSuccess), std::move(onError));
}

void ScriptedBackend::writeUserDataIf(const UserData& expected, const UserData& entries,
                                      std::function<void()> onSuccess, ErrorCallback onError) {
    std::optional<BackendError> error = nextOutcome("writeUserData").error;
    if (!error) error = checkSession();
    if (!error) error = refusalOf([&] { server::InputRules::checkUserDataWrite(entries); });
    for (const auto& [key, value] : expected) {
        const auto it = userData_.find(key);
        // A key that is not stored counts as "0", so expecting "0" lets a first write through,
        // while expecting "5" for the same key is a conflict. The first mismatch settles the
        // error, and later ones do not replace it.
        if (!error && (it == userData_.end() ? std::string("0") : it->second) != value)
            error = BackendError(BackendErrorCode::Conflict,
                                 "a value the write depends on has changed since it was read; nothing was written");
    }
    // Runs after the comparisons are finished, so a conflict leaves the data untouched. Keys not
    // named in the write keep their values.
    if (!error)
        for (const auto& [key, value] : entries) userData_[key] = value;
    json request = {{"op", "writeUserData"}, {"data", entries}};
    if (!expected.empty()) request["expected"] = expected;
    finish(std::move(request), error, std::move(onSuccess), onError);
}

void ScriptedBackend::readUserData(std::function<void(const UserData&)> onSuccess, ErrorCallback onError) {
    std::optional<BackendError> error = nextOutcome("readUserData").error;
    if (!error) error = checkSession();
    // Copied before the change below, so the caller gets the older data and the next write can run
    // into a conflict. With "coins" at "5" and a change to "7", the read reports "5", a write
    // expecting "5" is then refused, and a second read reports "7".
    const UserData read = userData_;
    // Acts as another writer between this read and the next call. A failed read uses up no change.
    if (!error && !changesAfterRead_.empty()) {
        for (const auto& [key, value] : changesAfterRead_.front()) userData_[key] = value;
        changesAfterRead_.pop_front();
    }
    finish({{"op", "readUserData"}}, error,
           [onSuccess = std::move(onSuccess), read] {
               if (onSuccess) onSuccess(read);
           },
           onError);
}

void ScriptedBackend::updateStatistic(const std::string& name, std::int32_t value, std::function<void()> onSuccess,
                                      ErrorCallback onError) {
    std::optional<BackendError> error = nextOutcome("updateStatistic").error;
    if (!error) error = checkSession();
    if (!error) error = refusalOf([&] { server::InputRules::checkStatisticName(name); });
    // Replaces the old value, even with a lower one. The configured leaderboards are a separate
    // list and do not follow it.
    if (!error) statistics_[name] = value;
    finish({{"op", "updateStatistic"}, {"name", name}, {"value", value}}, error, std::move(onSuccess), onError);
}

void ScriptedBackend::readLeaderboard(const std::string& statistic, int start, int maxEntries,
                                      std::function<void(const std::vector<LeaderboardEntry>&)> onSuccess,
                                      ErrorCallback onError) {
    std::optional<BackendError> error = nextOutcome("readLeaderboard").error;
    if (!error) error = checkSession();
    if (!error) error = refusalOf([&] {
        // Both checks run inside one refusalOf, so a bad name is reported ahead of a bad range.
        server::InputRules::checkStatisticName(statistic);
        server::InputRules::checkLeaderboardRange(start, maxEntries);
    });
    std::vector<LeaderboardEntry> entries;
    if (!error) {
        const auto board = leaderboards_.find(statistic);
        // A statistic without a board is no error and gives an empty list. Otherwise the loop
        // stops at the end of the board or after maxEntries: start 2 and maxEntries 3 on a board
        // of four give positions 2 and 3.
        if (board != leaderboards_.end())
            for (int i = start; i < static_cast<int>(board->second.size()) && i < start + maxEntries; ++i)
                entries.push_back(board->second[static_cast<std::size_t>(i)]);
    }
    finish({{"op", "readLeaderboard"}, {"statistic", statistic}, {"start", start}, {"max", maxEntries}}, error,
           [onSuccess = std::move(onSuccess), entries] {
               // Hands out the entries copied at the time of the call, not those at delivery.
               if (onSuccess) onSuccess(entries);
           },
           onError);
}

// The requests stand in call order, refused ones included, each with its "outcome": "ok" or the
// error's name. The state shown can be ahead of the callbacks, because changes are made at the
// call and not at delivery.
json ScriptedBackend::dump() const {
    return {{"requests", requests_},
            {"accounts", accounts_},
            {"displayName", displayName_},
            {"userData", userData_},
            {"statistics", statistics_}};
}

}  // namespace services
