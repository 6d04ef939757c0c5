// Commands that ride along with the next statement: they run first and in order, and a failure
// among them is reported by that statement without leaving the connection unusable. Calls left
// for later are answered with that statement, and a failure among them reaches nobody's reader.
// Statements sent together run in order and fail together.
#include <gtest/gtest.h>

#include "backend/PostgresTestDatabase.hpp"
#include "server/storage/PostgresConnection.hpp"
#include "server/storage/StorageError.hpp"

namespace backend_test {
namespace {

// Statements are run by these names. The name column is the table's primary key, so inserting the
// same name twice is how the tests provoke a failure.
constexpr server::PostgresStatement kStatements[] = {
    {"insert", "INSERT INTO items (name) VALUES ($1)"},
    {"count", "SELECT COUNT(*) FROM items"},
};

class PostgresConnectionSoon : public testing::Test {
protected:
    void SetUp() override {
        // The table is created over a separate connection first, since both statements handed to
        // connection_ refer to it.
        server::PostgresConnection(database_.url(), {}).execute("CREATE TABLE items (name TEXT PRIMARY KEY)");
        connection_.emplace(database_.url(), kStatements);
    }
    // This is a statement like any other, so it also carries whatever commands are still waiting
    // and is reported as failed if one of them fails.
    std::int64_t count() { return connection_->run("count", {}).integer(0, 0); }

    // Declared before connection_ so that the connection is closed before the database object is
    // destroyed.
    PostgresTestDatabase database_;
    std::optional<server::PostgresConnection> connection_;
};

TEST_F(PostgresConnectionSoon, WaitingCommandsRunBeforeTheStatementThatCarriesThem) {
    connection_->executeSoon("BEGIN");
    connection_->executeSoon("SAVEPOINT one");
    connection_->run("insert", {"egg"});
    EXPECT_FALSE(connection_->usable()) << "inside the transaction the commands began";
    // The rollback only waits here and goes out with the count below, which therefore finds 0
    // rows. The same name can then be inserted again without violating the primary key.
    connection_->executeSoon("ROLLBACK TO SAVEPOINT one");
    EXPECT_EQ(count(), 0) << "the rollback went first";
    connection_->run("insert", {"egg"});
    connection_->executeSoon("RELEASE SAVEPOINT one");
    connection_->execute("COMMIT");
    EXPECT_TRUE(connection_->usable());
    EXPECT_EQ(count(), 1);
}

TEST_F(PostgresConnectionSoon, AFailedWaitingCommandFailsTheStatementAndLeavesTheConnectionUsable) {
    // No such savepoint exists, so this command fails on the server. The insert that carries it is
    // valid in itself, yet it is the one that throws.
    connection_->executeSoon("RELEASE SAVEPOINT nothing_of_that_name");
    EXPECT_THROW(connection_->run("insert", {"egg"}), server::StorageError);
    EXPECT_TRUE(connection_->usable());
    EXPECT_EQ(count(), 0) << "the statement after the failed command did not run";
    // The same name is accepted now, which also shows that the first insert left no row.
    connection_->run("insert", {"egg"});
    EXPECT_EQ(count(), 1);
}

TEST_F(PostgresConnectionSoon, AnExpectedRefusalOfTheCarryingStatementIsStillNothing) {
    connection_->run("insert", {"egg"});
    connection_->executeSoon("BEGIN");
    connection_->executeSoon("SAVEPOINT one");
    // 23505 is PostgreSQL's code for a unique violation, here the second egg. The waiting BEGIN
    // and SAVEPOINT did run ahead of it, so the rollback to the savepoint below has something to
    // return to; without it the aborted transaction would reject the next insert.
    EXPECT_EQ(connection_->runUnless("23505", "insert", {"egg"}), std::nullopt);
    connection_->execute("ROLLBACK TO SAVEPOINT one");
    connection_->run("insert", {"chick"});
    connection_->execute("COMMIT");
    EXPECT_EQ(count(), 2);
    connection_->executeSoon("BEGIN");
    // The refusal is again 23505, but the code allowed for is 40001, so it is thrown. The
    // transaction stays open and has to be rolled back explicitly.
    EXPECT_THROW(connection_->runUnless("40001", "insert", {"egg"}), server::StorageError) << "another refusal is an error";
    connection_->execute("ROLLBACK");
    EXPECT_TRUE(connection_->usable());
}

TEST_F(PostgresConnectionSoon, CallsLeftForLaterAreAnsweredWithTheStatementThatCarriesThem) {
    std::vector<std::int64_t> counted;
    // Results come in the order of the calls: index 0 is the insert, index 1 the count.
    const auto readCount = [&](std::vector<server::PostgresConnection::Result> results) {
        ASSERT_EQ(results.size(), 2u);
        counted.push_back(results[1].integer(0, 0));
    };
    connection_->executeSoon("BEGIN");
    connection_->runSoon({{"insert", {"egg"}}, {"count", {}}}, readCount);
    connection_->executeSoon("SAVEPOINT one");
    connection_->runSoon({{"insert", {"chick"}}, {"count", {}}}, readCount);
    EXPECT_TRUE(counted.empty()) << "nothing is sent before a statement carries it";
    connection_->execute("COMMIT");
    // The first group counts only the egg, 1, and the second the egg and the chick, 2. The
    // savepoint queued between the groups kept its place and did not disturb the pairing of
    // answers and readers.
    EXPECT_EQ(counted, (std::vector<std::int64_t>{1, 2})) << "answered in order, each after the calls before it";
    EXPECT_TRUE(connection_->usable());
    EXPECT_EQ(count(), 2);
}

TEST_F(PostgresConnectionSoon, AFailedCallLeftForLaterFailsTheCarryingStatementAndIsReadByNobody) {
    connection_->run("insert", {"egg"});
    int read = 0;
    const auto reader = [&](std::vector<server::PostgresConnection::Result>) { ++read; };
    connection_->executeSoon("BEGIN");
    connection_->runSoon({{"insert", {"chick"}}}, reader);
    // The egg is already committed, so this insert violates the primary key, while the chick
    // before it succeeds.
    connection_->runSoon({{"insert", {"egg"}}}, reader);
    EXPECT_THROW(connection_->execute("COMMIT"), server::StorageError);
    EXPECT_EQ(read, 0) << "not even the call that succeeded is read: its transaction is lost";
    connection_->execute("ROLLBACK");
    EXPECT_TRUE(connection_->usable());
    EXPECT_EQ(count(), 1) << "the chick went with the failed transaction";
}

TEST_F(PostgresConnectionSoon, StatementsSentTogetherRunInOrderAndSeeEachOther) {
    connection_->executeSoon("BEGIN");
    const std::vector<server::PostgresConnection::Call> calls = {{"insert", {"egg"}}, {"insert", {"chick"}}, {"count", {}}};
    // The waiting BEGIN travels with these calls but adds no result of its own: three calls give
    // three results, and the count is at index 2.
    const auto results = connection_->runAll(calls);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2].integer(0, 0), 2) << "the count ran after both inserts";
    connection_->execute("COMMIT");
    EXPECT_EQ(count(), 2);
}

TEST_F(PostgresConnectionSoon, AFailureAmongStatementsSentTogetherIsThrownAndUndoesThemAll) {
    connection_->run("insert", {"egg"});
    // The hen goes in, the egg is a duplicate, and the chick comes after the failure. With no
    // explicit transaction open, the group still succeeds or fails as a whole.
    const std::vector<server::PostgresConnection::Call> calls = {{"insert", {"hen"}}, {"insert", {"egg"}}, {"insert", {"chick"}}};
    EXPECT_THROW(connection_->runAll(calls), server::StorageError);
    EXPECT_TRUE(connection_->usable());
    EXPECT_EQ(count(), 1) << "the hen before the failure is undone, the chick after it never ran";
    connection_->executeSoon("BEGIN");
    connection_->executeSoon("SAVEPOINT one");
    EXPECT_THROW(connection_->runAll(calls), server::StorageError);
    connection_->execute("ROLLBACK TO SAVEPOINT one");
    // The chick can be inserted because the failed group left nothing behind. With the egg from
    // the start that makes 2 rows.
    connection_->run("insert", {"chick"});
    connection_->execute("COMMIT");
    EXPECT_EQ(count(), 2) << "inside a transaction the savepoint takes the failed ones back";
}

}  // namespace
}  // namespace backend_test
