// A database server that ends the connections while they sit idle (a restart, a failover): the
// next reads, rate budgets and writes go out on new connections instead of failing on the old.
#include <gtest/gtest.h>

#include "backend/PostgresTestDatabase.hpp"
#include "server/storage/PostgresStorage.hpp"

namespace backend_test {
namespace {

bool take(server::PostgresStorage& storage) {
    return server::awaitCompletion<int>([&](server::Completion<int> done) {
               storage.takeAsync({"budget", 10, 1}, std::nullopt, std::move(done));
           }) == 1;
}

TEST(PostgresIdleLoss, ConnectionsEndedWhileIdleAreReplacedBeforeTheyFailAnyone) {
    PostgresTestDatabase database;
    server::PostgresStorage storage(database.url(), 4, 2);
    const server::IdDigests first{"keyed-first", "legacy-first"};
    const auto player = storage.findPlayer(first, true);
    ASSERT_TRUE(player.has_value());
    ASSERT_TRUE(take(storage));
    ASSERT_TRUE(storage.setDisplayName(player->id, "まえ"));

    for (int loss = 1; loss <= 2; ++loss) {
        SCOPED_TRACE(testing::Message() << "loss " << loss);
        database.endConnections();
        EXPECT_TRUE(take(storage)) << "a rate budget, on a read lane";
        EXPECT_EQ(storage.findPlayer(first, false)->id, player->id) << "a look-up, on a read lane";
        EXPECT_TRUE(storage.setDisplayName(player->id, "あと" + std::to_string(loss))) << "a write, on its lane";
        const server::IdDigests fresh{"keyed-" + std::to_string(loss), "legacy-" + std::to_string(loss)};
        EXPECT_TRUE(storage.findPlayer(fresh, true)->created) << "a new player, on the lane";
    }
    EXPECT_EQ(storage.player(player->id)->displayName, "あと2");
}

}  // namespace
}  // namespace backend_test
