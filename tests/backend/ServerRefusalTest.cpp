// Requests pokotama-server must refuse, each with a clear JSON error and no change to anything.
#include <gtest/gtest.h>

#include "backend/BackendEnvironment.hpp"
#include "backend/RawHttp.hpp"
#include "server/api/SecureRandom.hpp"
#include "server/storage/SqliteStorage.hpp"

namespace backend_test {
namespace {

using nlohmann::json;

// Which Authorization value a row is sent with. The test's switch turns each one into a header
// string; None leaves it empty.
enum class Token { None, Valid, Unknown, Malformed };

// One row of the table below. Rows are filled by position, so reordering or inserting a field
// means changing them all. The path and body are std::string because some are put together at
// start-up, while the other texts are plain literals.
struct Refusal {
    const char* what;
    const char* method;
    std::string path;
    Token token;
    std::string body;
    int status;
    // Compared with error.code in the reply, so a row pins the reason as well as the HTTP status.
    const char* code;
};

// Wraps the keys in the object a user-data write carries: {"k":"1"} becomes {"data":{"k":"1"}}.
// The output is always well-formed JSON, so the rows about broken JSON or a body of another type
// spell out their text by hand.
std::string dataBody(const json& data) { return json{{"data", data}}.dump(); }

// The numbers run from 0 to 10, giving names that end in _00 up to _010. All eleven differ; a
// repeated name would overwrite an earlier one and shrink the write.
json elevenKeys() {
    json data;
    for (int n = 0; n < 11; ++n) data["ステージスコア_01_0" + std::to_string(n)] = "999";
    return data;
}

// The account that owns the valid token. It must stay out of kRefusedIds, whose ids are expected
// to have no account at the end.
const std::string kStoredId = "ref00001";
// The values differ from those the refused writes send for the same key: 7 is stored, while the
// rows send 999 or 1. A write that slipped through, even in part, would therefore show when the
// data is read back.
const json kStoredData = {{"ptの所持数", "7"}, {"ステージのクリア状況", "2"}};

// Many rows sit one step past a limit, such as 1001 bytes, 26 characters, 65 characters, 101
// entries or 2147483648, so that a limit off by one is noticed. The 403 row with the block flag
// also carries an ordinary key, which must not be stored either. The 70 000 byte body also breaks
// the 1000 byte value limit, yet 413 is expected: the size of the body decides first.
const std::vector<Refusal> kRefusals = {
    {"write without a token", "POST", "/v1/user-data", Token::None, dataBody({{"ptの所持数", "999"}}), 401, "unauthorized"},
    {"write with an unknown token", "POST", "/v1/user-data", Token::Unknown, dataBody({{"ptの所持数", "999"}}), 401, "unauthorized"},
    {"write with a token of the wrong shape", "POST", "/v1/user-data", Token::Malformed, dataBody({{"ptの所持数", "999"}}), 401, "unauthorized"},
    {"read without a token", "GET", "/v1/user-data", Token::None, "", 401, "unauthorized"},
    {"statistic with an unknown token", "POST", "/v1/statistics", Token::Unknown, R"({"name":"AllUserRanking_Stage1","value":99999})", 401, "unauthorized"},
    {"name update without a token", "POST", "/v1/display-name", Token::None, R"({"displayName":"のっとり"})", 401, "unauthorized"},
    {"leaderboard without a token", "GET", "/v1/leaderboard?statistic=AllUserRanking_Stage1", Token::None, "", 401, "unauthorized"},
    {"malformed JSON", "POST", "/v1/user-data", Token::Valid, R"({"data": {"ptの所持数": "999")", 400, "invalid_request"},
    {"a body that is not an object", "POST", "/v1/user-data", Token::Valid, R"(["ptの所持数", "999"])", 400, "invalid_request"},
    {"a value that is not a string", "POST", "/v1/user-data", Token::Valid, R"({"data": {"ptの所持数": 999}})", 400, "invalid_request"},
    {"eleven keys in one write", "POST", "/v1/user-data", Token::Valid, dataBody(elevenKeys()), 400, "invalid_request"},
    {"a value over 1000 bytes", "POST", "/v1/user-data", Token::Valid, dataBody({{"ptの所持数", std::string(1001, '9')}}), 400, "invalid_request"},
    {"an empty write", "POST", "/v1/user-data", Token::Valid, dataBody(json::object()), 400, "invalid_request"},
    {"a key with a control character", "POST", "/v1/user-data", Token::Valid, dataBody({{"pt\u0001", "1"}}), 400, "invalid_request"},
    {"a statistic beyond 32 bits", "POST", "/v1/statistics", Token::Valid, R"({"name":"AllUserRanking_Stage1","value":2147483648})", 400, "invalid_request"},
    {"a statistic that is not whole", "POST", "/v1/statistics", Token::Valid, R"({"name":"AllUserRanking_Stage1","value":1.5})", 400, "invalid_request"},
    {"a statistic name with SQL in it", "POST", "/v1/statistics", Token::Valid, R"({"name":"x'; DROP TABLE players;--","value":1})", 400, "invalid_request"},
    {"a statistic no board has", "POST", "/v1/statistics", Token::Valid, R"({"name":"MyOwnBoard","value":1})", 400, "invalid_request"},
    {"a statistic below the range", "POST", "/v1/statistics", Token::Valid, R"({"name":"AllUserRanking_Stage1","value":-1})", 400, "invalid_request"},
    {"a statistic above the range", "POST", "/v1/statistics", Token::Valid, R"({"name":"AllUserRanking_Stage1","value":1000000000})", 400, "invalid_request"},
    {"a leaderboard no board has", "GET", "/v1/leaderboard?statistic=MyOwnBoard", Token::Valid, "", 400, "invalid_request"},
    {"a leaderboard from past the start bound", "GET", "/v1/leaderboard?statistic=AllUserRanking_Stage1&start=10001", Token::Valid, "", 400, "invalid_request"},
    {"a display name turning the text right to left", "POST", "/v1/display-name", Token::Valid, R"({"displayName":"abc\u202edef"})", 400, "invalid_request"},
    {"a display name of spaces only", "POST", "/v1/display-name", Token::Valid, R"({"displayName":"\u3000\u3000\u3000"})", 400, "invalid_request"},
    {"a write setting the block flag", "POST", "/v1/user-data", Token::Valid, dataBody({{"アカウントの無効化", "1"}, {"ptの所持数", "1"}}), 403, "forbidden"},
    {"a write giving a present", "POST", "/v1/user-data", Token::Valid, dataBody({{"ptの付与", "100000"}}), 403, "forbidden"},
    {"logout without a token", "POST", "/v1/logout", Token::None, "", 401, "unauthorized"},
    {"a display name too short", "POST", "/v1/display-name", Token::Valid, R"({"displayName":"ab"})", 400, "invalid_request"},
    {"a display name with a line break", "POST", "/v1/display-name", Token::Valid, R"({"displayName":"abc\ndef"})", 400, "invalid_request"},
    {"a display name over 25 characters", "POST", "/v1/display-name", Token::Valid, json{{"displayName", std::string(26, 'a')}}.dump(), 400, "invalid_request"},
    {"an id with a slash", "POST", "/v1/login", Token::None, R"({"customId":"abc/../x","createAccount":true})", 400, "invalid_request"},
    {"an id with a space", "POST", "/v1/login", Token::None, R"({"customId":"ab cd","createAccount":true})", 400, "invalid_request"},
    {"an id with a quote", "POST", "/v1/login", Token::None, R"({"customId":"ab'--","createAccount":true})", 400, "invalid_request"},
    {"an id in kana", "POST", "/v1/login", Token::None, R"({"customId":"あいうえお","createAccount":true})", 400, "invalid_request"},
    {"an empty id", "POST", "/v1/login", Token::None, R"({"customId":"","createAccount":true})", 400, "invalid_request"},
    {"an id of 65 characters", "POST", "/v1/login", Token::None, json{{"customId", std::string(65, 'a')}, {"createAccount", true}}.dump(), 400, "invalid_request"},
    {"a create flag that is not a boolean", "POST", "/v1/login", Token::None, R"({"customId":"abcdefgh","createAccount":"yes"})", 400, "invalid_request"},
    {"a leaderboard of 101 entries", "GET", "/v1/leaderboard?statistic=AllUserRanking_Stage1&max=101", Token::Valid, "", 400, "invalid_request"},
    {"a leaderboard from a negative start", "GET", "/v1/leaderboard?statistic=AllUserRanking_Stage1&start=-1", Token::Valid, "", 400, "invalid_request"},
    {"a body of 70 000 bytes", "POST", "/v1/user-data", Token::Valid, dataBody({{"ptの所持数", std::string(70000, '9')}}), 413, "payload_too_large"},
    {"an unknown route", "GET", "/v1/everything", Token::Valid, "", 404, "unknown_operation"},
};

// The ids the login refusals carried; none of them may have an account afterwards.
const std::vector<std::string> kRefusedIds = {"abc/../x", "ab cd", "ab'--", "あいうえお", "", std::string(65, 'a'), "abcdefgh"};

// All rows run against one server and one account, and the stored state is read again after each
// row, so a change is reported under the row that caused it.
TEST(ServerRefusal, EveryRefusalHasAClearErrorAndChangesNothing) {
    BackendEnvironment environment(Target::HttpSqlite);
    const std::string url = environment.server().url();
    const std::string token = rawLogin(url, kStoredId, true);
    // Without a token, the rows that need a valid one would be refused for the wrong reason, so
    // the test stops here.
    ASSERT_FALSE(token.empty());
    const std::string bearer = "Bearer " + token;
    ASSERT_EQ(rawRequest(url, "POST", "/v1/user-data", bearer, dataBody(kStoredData)).status, 200);
    ASSERT_EQ(rawRequest(url, "POST", "/v1/display-name", bearer, R"({"displayName":"もちぬし"})").status, 200);
    ASSERT_EQ(rawRequest(url, "POST", "/v1/statistics", bearer, R"({"name":"AllUserRanking_Stage1","value":10})").status, 200);
    // Taken after the setup writes, because the score of 10 has to be in it. Later replies are
    // compared with this whole body.
    const json board = rawRequest(url, "GET", "/v1/leaderboard?statistic=AllUserRanking_Stage1", bearer, "").body;

    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.what);
        std::string authorization;
        switch (refusal.token) {
            case Token::None: break;
            case Token::Valid: authorization = bearer; break;
            // Freshly random for each row, so it matches no token a login gave out.
            case Token::Unknown: authorization = "Bearer " + server::SecureRandom::hex(32); break;
            // The beginning of the real token, which shows that a matching prefix is not enough.
            case Token::Malformed: authorization = "Bearer " + token.substr(0, 10); break;
        }
        const RawReply reply = rawRequest(url, refusal.method, refusal.path, authorization, refusal.body);
        EXPECT_EQ(reply.status, refusal.status);
        // An assertion that stops the test, because the lines below look up keys in the body and
        // that needs an object.
        ASSERT_TRUE(reply.body.is_object()) << "the refusal has a JSON body";
        EXPECT_EQ(reply.body["error"]["code"], refusal.code);
        // Reading the message as a string would throw on any other type, so the type is settled
        // first.
        ASSERT_TRUE(reply.body["error"]["message"].is_string());
        EXPECT_GT(reply.body["error"]["message"].get<std::string>().size(), 10u);

        // The whole object is compared, so an added key fails as surely as a changed value.
        // Reading with the good token also shows that the refusal left the session usable.
        EXPECT_EQ(rawRequest(url, "GET", "/v1/user-data", bearer, "").body["data"], kStoredData);
        EXPECT_EQ(rawRequest(url, "GET", "/v1/leaderboard?statistic=AllUserRanking_Stage1", bearer, "").body, board);
    }
    // Looks in the storage directly: logging in with these ids is refused whether or not an
    // account exists, so the API could not tell the difference.
    server::SqliteStorage storage(environment.storageLocation(), 1);
    for (const auto& id : kRefusedIds) EXPECT_FALSE(storage.findPlayer(environment.digestsOf(id), false)) << id;
}

// Each login uses a new id, so the limit that takes effect cannot be one counted per account.
TEST(ServerRefusal, ABurstOfLoginsFromOneAddressIsSlowedDown) {
    // A burst of 5 lets five logins through, and the rate is so low that none is expected to be
    // regained during the eight attempts.
    BackendEnvironment environment(Target::HttpSqlite, {"--login-burst", "5", "--login-rate", "0.001"});
    const std::string url = environment.server().url();
    std::vector<int> statuses;
    for (int i = 0; i < 8; ++i) {
        const RawReply reply = rawRequest(url, "POST", "/v1/login", "",
                                          json{{"customId", "burst" + std::to_string(i)}, {"createAccount", true}}.dump());
        statuses.push_back(reply.status);
        if (reply.status == 429) {
            EXPECT_EQ(reply.body["error"]["code"], "too_many_requests");
        }
    }
    // The exact order matters: the first five pass, and once the burst is used up every later
    // attempt is refused.
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 200, 200, 429, 429, 429}));
    server::SqliteStorage storage(environment.storageLocation(), 1);
    // Accounts must exist for burst0 to burst4 and not for burst5 to burst7, so a login refused
    // with 429 creates nothing although it asked for an account.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(storage.findPlayer(environment.digestsOf("burst" + std::to_string(i)), false).has_value(), i < 5) << i;
}

}  // namespace
}  // namespace backend_test
