// pokotama-server: the game's backend over HTTP + JSON (routes in server/api/ApiRouter.hpp).
// Prints "listening on HOST:PORT" on stdout once it accepts connections; logs go to stderr or a
// rotated file. `pokotama-server admin …` holds the operator's commands.
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <string_view>

#include <CLI/CLI.hpp>

#include <nlohmann/json.hpp>

#include "server/api/ApiRouter.hpp"
#include "server/http/HttpServer.hpp"
#include "server/http/ServerLog.hpp"
#include "server/api/GameService.hpp"
#include "server/api/OperatorConsole.hpp"
#include "server/api/LocalLoginBudgets.hpp"
#include "server/api/RateLimiter.hpp"
#include "server/api/ServerSecret.hpp"
#include "server/api/ServiceError.hpp"
#include "server/api/SharedLoginBudgets.hpp"
#include "server/storage/DatabaseAddress.hpp"
#include "server/storage/Storage.hpp"

namespace {

// Defaults for every option main offers; CLI11 writes parsed values straight into these fields, so
// one Options object has to live through the parse. Burst and rate fields work in pairs: an
// address that has spent its 30 logins regains them in 15 seconds at 2 a second, an account its 20
// in 20 seconds, a session its 100 calls in 5.
struct Options {
    server::HttpSettings http;
    server::LogSettings log;
    std::string db = "pokotama-server.db";
    std::size_t dbConnections = 16;
    std::size_t dbWriteLanes = 16;
    double loginBurst = 30;
    double loginRate = 2;
    double accountLoginBurst = 20;
    double accountLoginRate = 1;
    double sessionBurst = 100;
    double sessionRate = 20;
    std::string secret;  // empty: beside a SQLite file, else in the working folder
    server::ServiceRules rules;
};

// What `pokotama-server admin …` was asked to do.
struct AdminCommand {
    // Empty until a subcommand's callback fills it in, which is how main tells an operator command
    // from a server start.
    std::string action;
    server::PlayerChoice player;
    std::string customId, displayName;
    server::PlayerId number = 0;
    std::int64_t points = 0;
    server::PlayerId after = 0;
    int count = 100;
};

// The server and the admin commands both take the path from here, so they agree on the key as long
// as --db and --secret agree. For the default database it gives pokotama-server.db.secret. The
// PostgreSQL name is relative: an admin command started in another folder looks for another file
// unless --secret names it.
std::string secretFile(const Options& options) {
    if (!options.secret.empty()) return options.secret;
    return server::isPostgresAddress(options.db) ? "pokotama-server.secret" : options.db + ".secret";
}

// The address may hold a password: only its kind is shown.
std::string describeStorage(const std::string& db) {
    return server::isPostgresAddress(db) ? "PostgreSQL" : "SQLite file " + db;
}

// Every user of the machine can read a process's arguments (ps, /proc): a password given in --db
// is blanked there once the options are parsed. Whether there was one; it was readable until then.
bool blankPasswordsInArguments(int argc, char** argv) {
    bool blanked = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Points into argv itself, since only a write to the process's own argument memory changes
        // what ps shows.
        char* value = nullptr;
        // In the two-word form the value is the next argument; stepping i onto it also keeps the
        // loop from reading that value as an option. The other form skips the 5 characters of
        // "--db=".
        if (argument == "--db" && i + 1 < argc) value = argv[++i];
        else if (argument.starts_with("--db=")) value = argv[i] + 5;
        if (!value) continue;
        // Stars replace the password character for character, so the argument keeps its length and
        // its terminator, and span.from counts from the start of the value, not of the argument.
        for (const server::Span& span : server::passwordSpans(value)) {
            std::fill_n(value + span.from, span.length, '*');
            blanked = true;
        }
    }
    return blanked;
}

constexpr const char* kPasswordInArguments =
    "the database password was given in --db on the command line, where every user of this machine can read "
    "it; it is blanked there now. Keep it in the --config file (db = \"postgresql://...\"), readable by this "
    "user only, or in PGPASSWORD or a password file (PGPASSFILE), and leave it out of --db";

// The callbacks registered here run during the parse and write through the reference to command,
// so the caller has to keep it alive until parsing is over.
void addAdminCommands(CLI::App& app, AdminCommand& command) {
    // Fallthrough lets server options such as --db stand after the subcommand's name. It is set
    // before the subcommands below are added because CLI11 hands the setting on to a subcommand
    // when it is created.
    CLI::App* admin = app.add_subcommand("admin", "operator commands on the database a server uses")->fallthrough();
    // A bare `admin` is a parse error, so a parse that succeeds with `admin` in it leaves action
    // set.
    admin->require_subcommand(1);
    // Gives a subcommand the three ways to name a player and returns it, so that `present` can go
    // on to add its own argument.
    const auto choosePlayer = [&command](CLI::App* sub) {
        auto* id = sub->add_option("--custom-id", command.customId, "the player's account id");
        auto* name = sub->add_option("--name", command.displayName, "the player's display name");
        auto* number = sub->add_option("--player", command.number, "the player's number as `list` shows it");
        // Together with the next line this covers all three pairs, so two ways of naming a player
        // never arrive together. None at all passes the parse, and console.find then gets an
        // untouched choice.
        id->excludes(name)->excludes(number);
        name->excludes(number);
        // An option tests true when it was given, whatever its value, so an explicit --player 0 is
        // copied while an omitted one leaves the choice alone. The action is the subcommand's own
        // name, which runAdmin compares against.
        sub->callback([&command, sub, id, name, number] {
            command.action = sub->get_name();
            if (*id) command.player.customId = command.customId;
            if (*name) command.player.displayName = command.displayName;
            if (*number) command.player.number = command.number;
        });
        return sub;
    };
    // Without leading dashes the name makes a positional argument: `admin present --player 7 50`
    // adds 50 points to player 7.
    choosePlayer(admin->add_subcommand("present", "add points to the player's present"))
        ->add_option("points", command.points, "points to add")
        ->required();
    choosePlayer(admin->add_subcommand("block", "block the account"));
    choosePlayer(admin->add_subcommand("unblock", "lift the block"));
    choosePlayer(admin->add_subcommand("show", "print the player's data as JSON"));
    CLI::App* list = admin->add_subcommand("list", "print players as JSON, in the order they joined");
    list->add_option("--after", command.after, "start after this player number")->capture_default_str();
    list->add_option("--count", command.count, "players to print")->capture_default_str();
    list->callback([&command] { command.action = "list"; });
}

// Works on the database directly, without asking a running server. Only the JSON goes to stdout,
// errors go to stderr with exit code 1, so a script can read the output as it is.
int runAdmin(const Options& options, const AdminCommand& command) {
    try {
        // One reading connection and one write lane are enough for a single command that runs one
        // call after another.
        const auto storage = server::Storage::open(options.db, 1, 1);
        // Custom ids are hashed under this key, so it has to be the server's own key for the two
        // to agree on an account's hash.
        const server::GameService service(*storage, options.rules, server::ServerSecret::loadOrCreate(secretFile(options)));
        server::OperatorConsole console(*storage, service, options.rules);
        nlohmann::json out;
        if (command.action == "list") {
            out = console.list(command.after, command.count);
        } else {
            // Found before the branches below change anything, so a choice that find refuses by
            // throwing leaves the player's data as it was.
            const server::PlayerId player = console.find(command.player);
            if (command.action == "present") {
                // The nested braces become a JSON object, not an array, because each inner pair
                // starts with a string.
                out = {{"player", player}, {"present", console.givePresent(player, command.points)}};
            } else if (command.action == "block" || command.action == "unblock") {
                // One comparison serves both commands: "block" passes true and "unblock" false,
                // and the output repeats the same value.
                console.setBlocked(player, command.action == "block");
                out = {{"player", player}, {"blocked", command.action == "block"}};
            } else {
                // Only `show` gets here; the other subcommand names are handled above.
                out = console.show(player);
            }
        }
        // With the default handler dump throws on text that is not valid UTF-8; here the bad bytes
        // are replaced, so one odd display name cannot cost the operator a whole list.
        std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        return 0;
    } catch (const server::ServiceError& e) {
        std::cerr << "pokotama-server admin: " << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "pokotama-server admin: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace

// Parses, then either runs one admin command or builds the server from the bottom up: log,
// storage, service, login budgets, router, HTTP server. Later objects hold references to earlier
// ones, so the order of the declarations is also what makes them go away in the right order.
int main(int argc, char** argv) {
    Options options;
    server::HttpSettings& http = options.http;
    CLI::App app{"pokotama backend server (HTTP + JSON)"};
    // A value on the command line wins over the same name in the file.
    app.set_config("--config", "", "read any of these options from a TOML file (name = value)");
    app.add_option("--listen", http.listen, "address to listen on")->capture_default_str();
    app.add_option("--port", http.port, "port to listen on; 0 picks a free one")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--db", options.db, "SQLite file path, or postgresql://… for PostgreSQL")->capture_default_str();
    app.add_option("--threads", http.workerThreads, "worker threads handling the requests that wait for a database server (the PostgreSQL readiness check)")
        ->check(CLI::Range(1, 1024))
        ->capture_default_str();
    app.add_option("--io-threads", http.ioThreads, "event threads reading and writing connections (on SQLite they handle the requests themselves)")
        ->check(CLI::Range(1, 64))
        ->capture_default_str();
    app.add_option("--db-connections", options.dbConnections, "database connections for reads at most (PostgreSQL: each event thread streams the sessions' reads down 4 more and commits its logins down 8 more and its players' writes down 4 more, and a quarter as many more pipeline those read elsewhere)")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
    app.add_option("--db-write-lanes", options.dbWriteLanes,
                   "PostgreSQL: write transactions at once, each on a connection of its own beside the readers")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
    app.add_option("--backlog", http.backlog, "listen backlog")->check(CLI::Range(1, 65535))->capture_default_str();
    app.add_option("--max-connections", http.maxConnections, "open connections at most")->capture_default_str();
    app.add_option("--max-connections-per-address", http.maxConnectionsPerAddress,
                   "open connections one client address may hold")
        ->capture_default_str();
    app.add_option("--max-header", http.maxHeaderBytes, "largest request header in bytes")->capture_default_str();
    app.add_option("--max-body", http.maxBodyBytes, "largest request body in bytes, chunked or not")
        ->capture_default_str();
    // Adds an option for a duration: it is read as whole milliseconds, from 1 up to one hour, and
    // converted on the way in. The default text is written out by hand because a function option
    // has no variable CLI11 could read it from. The value captured by reference is a field of
    // options, which outlives the parse.
    const auto milliseconds = [&app](const std::string& name, std::chrono::milliseconds& value, const std::string& what) {
        app.add_option_function<int>(name, [&value](int ms) { value = std::chrono::milliseconds(ms); }, what)
            ->check(CLI::Range(1, 3'600'000))
            ->default_str(std::to_string(value.count()));
    };
    milliseconds("--header-timeout-ms", http.headerTimeout, "time for a connection to send a whole request header");
    milliseconds("--body-timeout-ms", http.bodyTimeout, "time for a request body, and for a client to take an answer");
    milliseconds("--stop-grace-ms", http.stopGrace, "how long a stop waits for requests in flight");
    app.add_option("--trusted-proxy", http.trustedProxies,
                   "address of a reverse proxy whose X-Forwarded-For is believed (repeatable)");
    // A burst has to be above 0 or no login would ever fit; the rate below may be 0, which means
    // that spent logins are not regained.
    app.add_option("--login-burst", options.loginBurst, "logins one client address may make at once")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--login-rate", options.loginRate, "logins per second a client address regains")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--account-login-burst", options.accountLoginBurst, "logins to one account at once")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--account-login-rate", options.accountLoginRate, "logins per second an account regains")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--session-burst", options.sessionBurst, "calls one session may make at once")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--session-rate", options.sessionRate, "calls per second a session regains")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--log-file", options.log.file, "log to this file, rotated by size (default: stderr)");
    app.add_option("--log-max-bytes", options.log.maxFileBytes, "size at which the log file is rotated")
        ->capture_default_str();
    app.add_option("--log-files", options.log.keptFiles, "rotated log files kept")->capture_default_str();
    app.add_option("--log-level", options.log.level, "trace, debug, info (every request), warn (refusals), error, off")
        ->capture_default_str();
    app.add_option("--secret", options.secret,
                   "file with the key custom ids are hashed under, created on the first start (default: beside a "
                   "SQLite file, else pokotama-server.secret); servers sharing a database share it");
    server::ServiceRules& rules = options.rules;
    // Statistics named here replace the default list instead of adding to it, so a default board
    // that is still wanted has to be named again.
    app.add_option("--statistic", rules.statistics, "a statistic players may send (repeat for each board)")
        ->capture_default_str();
    app.add_option("--statistic-min", rules.minStatisticValue, "lowest statistic value accepted")->capture_default_str();
    app.add_option("--statistic-max", rules.maxStatisticValue, "highest statistic value accepted")->capture_default_str();
    app.add_option("--max-sessions", rules.maxSessionsPerPlayer, "live sessions a player keeps; a new login ends the oldest")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    app.add_option("--max-leaderboard-start", rules.maxLeaderboardStart, "furthest start of a leaderboard read")
        ->check(CLI::Range(0, 1'000'000))
        ->capture_default_str();
    app.add_option("--operator-key", rules.moreOperatorKeys,
                   "a user-data key only operators change, beside the block flag and the present (repeatable)");
    AdminCommand admin;
    addAdminCommands(app, admin);
    // The macro returns from main on a bad option or --help, before any database or port is
    // opened.
    CLI11_PARSE(app, argc, argv);
    // Has to follow the parse: options.db holds its own copy by now, while blanking earlier would
    // have handed the stars to the database.
    const bool passwordInArguments = blankPasswordsInArguments(argc, argv);
    // Admin commands leave before the process settings and the listening socket below. Their
    // password warning goes to stderr, since no log is open yet and stdout is for the JSON.
    if (!admin.action.empty()) {
        if (passwordInArguments) std::cerr << "pokotama-server: " << kPasswordInArguments << '\n';
        return runAdmin(options, admin);
    }
    // Derived from the kind of database and not an option: a request waiting for a PostgreSQL
    // server would hold up every connection on its event thread.
    http.handleOnEventThreads = !server::isPostgresAddress(options.db);
    // Writing to a connection the client has closed would otherwise end the whole process;
    // ignored, the write just fails with an error.
    signal(SIGPIPE, SIG_IGN);
    // Requests allocate on the event threads and free on the writer's: keeping freed memory
    // instead of handing it back to the system spares a page fault per page at the next batch.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    // Every connection is a descriptor: take all the system allows this process.
    rlimit files{};
    // A process may raise its soft limit up to the hard one without privileges: 1,024 with a hard
    // limit of 4,096 becomes 4,096. If either call fails, the server goes on with the limit it
    // has.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    // Declared outside the try block because the server uses them until main returns. They are
    // destroyed in reverse, so the service goes before the storage it was built on, and the log
    // goes last.
    std::unique_ptr<server::ServerLog> log;
    std::unique_ptr<server::Storage> storage;
    std::unique_ptr<server::GameService> service;
    try {
        // First, so that the password warning can go into it. The handler below still writes to
        // stderr, since the log itself may be what failed to open.
        log = std::make_unique<server::ServerLog>(options.log);
        if (passwordInArguments) log->warn(kPasswordInArguments);
        storage = server::Storage::open(options.db, options.dbConnections, options.dbWriteLanes);
        service = std::make_unique<server::GameService>(*storage, options.rules,
                                                        server::ServerSecret::loadOrCreate(secretFile(options)));
    } catch (const std::exception& e) {
        std::cerr << "pokotama-server: cannot start: " << e.what() << '\n';
        return 1;
    }
    // Login budgets live in the database when it is shared, so every process counts them together;
    // a session's calls are counted by the process that serves them.
    server::RateLimiter perAddress(options.loginBurst, options.loginRate);
    // Like perAddress, it counts only when the local budgets are chosen below, and it is declared
    // before logins so that it outlives them.
    server::RateLimiter perAccount(options.accountLoginBurst, options.accountLoginRate);
    std::unique_ptr<server::LoginBudgets> logins;
    // A null pointer means the storage has no shared buckets, and the counts stay in this process.
    // Both choices get the same bursts and rates.
    if (server::RateBuckets* shared = storage->sharedBuckets())
        logins = std::make_unique<server::SharedLoginBudgets>(
            *shared, server::SharedLoginBudgets::Rate{options.loginBurst, options.loginRate},
            server::SharedLoginBudgets::Rate{options.accountLoginBurst, options.accountLoginRate});
    else
        logins = std::make_unique<server::LocalLoginBudgets>(perAddress, perAccount);
    server::RateLimiter perSession(options.sessionBurst, options.sessionRate);
    // The callback reaches the log through the pointer in main, so log must not be reset while the
    // router can still be called.
    server::ApiRouter router(*service, {*logins, perSession},
                             [&log](int status, const std::string& line) { log->request(status, line); });
    // Reads the pool anew at each call, and once per call so that the three figures belong
    // together: 10 open with 7 idle gives 3 busy.
    const auto gauges = [&storage] {
        const server::PoolUse pool = storage->poolUse();
        return std::map<std::string, double>{{"pokotama_db_connections_open", double(pool.open)},
                                             {"pokotama_db_connections_busy", double(pool.open - pool.idle)},
                                             {"pokotama_db_connections_limit", double(pool.limit)}};
    };
    // The last argument lets the storage work on an event loop of the HTTP server, so the storage
    // must outlive the server; it does, being declared earlier.
    server::HttpServer httpServer(options.http, router, gauges,
                                  [&storage](boost::asio::io_context& loop) { return storage->serveOnLoop(loop); });
    int port = 0;
    try {
        // Kept apart from run() so that a port already in use ends with a message and exit code 1
        // before "listening on" is printed.
        port = httpServer.bind();
    } catch (const std::exception& e) {
        std::cerr << "pokotama-server: cannot listen on " << http.listen << ':' << http.port << ": " << e.what() << '\n';
        return 1;
    }
    log->info("storage: " + describeStorage(options.db));
    // Prints the port bind() returned, which differs from http.port when --port 0 asked for a free
    // one. std::endl flushes, so a program waiting on a pipe sees the line at once.
    std::cout << "listening on " << http.listen << ':' << port << std::endl;
    // Blocks until the server stops.
    httpServer.run();
    log->info("stopped");
    return 0;
}
