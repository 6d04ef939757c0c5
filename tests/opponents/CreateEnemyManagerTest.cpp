/*
 * Checks that the spawner's named operations place the right template at the right spot, and that
 * bad data is logged instead of breaking the battle. A test first registers a catalogue of kinds
 * with templates of its own, then loads a scene whose spawner refers to that catalogue, and then
 * runs operations by name as a stage script would. The templates are tagged with their own names,
 * so a placed copy can be traced back to its list and position. Most operations draw on the
 * world's pool while a few create a plain object, and the tests cover both routes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "OpponentWorld.hpp"
#include "opponents/CreateEnemyManager.hpp"
#include "platform/engine/ContentError.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "state/KindCatalogue.hpp"

using game::CreateEnemyManager;
using opponent_tests::OpponentWorld;

namespace {

// Each list's field and how many operations it has, as the stage scripts know them.
const std::map<std::string, std::pair<std::string, int>> kListOfStem{
    {"Ene001Yudetama", {"_Ene001_Yudetama", 5}}, {"Ene002Tamagoya", {"_Ene002_Tamagoya", 5}},
    {"Ene003Nitamago", {"_Ene003_Nitamago", 5}}, {"Ene004MrSushi", {"_Ene004_MrSushi", 3}},
    {"Ene005Yudetama", {"_Ene005_Yudetama", 5}}, {"Ene006Tamagoya", {"_Ene006_Tamagoya", 5}},
    {"Ene007Nitamago", {"_Ene007_Nitamago", 5}}, {"Ene008MrSushi", {"_Ene008_MrSushi", 3}},
    {"Ene301DjTKG", {"_Ene301_DjTKG", 3}},       {"Stage01Gimmick", {"_Gimmick_Stage01", 6}},
    {"Stage02Gimmick", {"_Gimmick_Stage02", 6}}, {"Stage03Gimmick", {"_Gimmick_Stage03", 9}},
};

struct CreateEnemyManagerTest : ::testing::Test {
    OpponentWorld w;

    // The game's kinds with each list's templates given by `templatesOf(field, operationCount)`.
    void kinds(const std::function<nlohmann::json(const std::string&, int)>& templatesOf) {
        std::ifstream file(POKOTAMA_SOURCE_DIR "/content/records/Kinds.json");
        nlohmann::json catalogue = nlohmann::json::parse(file);
        for (auto& kind : catalogue["kinds"]) {
            if (!kind.contains("list")) continue;
            // The at() call throws on a stem that the table above lacks, so a new list in the
            // catalogue has to be added there as well.
            const auto& [field, count] = kListOfStem.at(kind["operations"]);
            kind["templates"] = templatesOf(field, count);
            // The count stays at the full number even when fewer templates are given. That keeps
            // an operation such as Ene001Yudetama003 known by name while its list holds two
            // entries, which the short-list test relies on.
            kind["operationCount"] = count;
        }
        w.content.addAsset("record", "Kinds", catalogue.dump());
    }
    // A spawner whose every list holds up to `count` templates "list/<field>/<n>", each a plain
    // tagged object.
    CreateEnemyManager& spawner(int count, engine::Vec3 at) {
        // A count of 9 fills all the lists, as the longest has nine operations; the min keeps a
        // three-operation list at three templates. With a count of 2, entries from the third on
        // are absent.
        kinds([&](const std::string& field, int operations) {
            nlohmann::json refs = nlohmann::json::array();
            for (int n = 1; n <= std::min(count, operations); ++n) {
                const std::string name = "list/" + field + "/" + std::to_string(n);
                w.content.addTemplate(name, R"({"name": "Copy", "tag": ")" + name + R"("})");
                refs.push_back("template:" + name);
            }
            return refs;
        });
        return spawnerIn(R"({"objects": [{"name": "Spawner", "position": [)" + std::to_string(at.x) + "," +
                             std::to_string(at.y) + "," + std::to_string(at.z) +
                             R"(], "components": [{"type": "CreateEnemyManager", "_Kinds": "record:Kinds"}]}]})",
                         "Spawner");
    }
    // The path must lead to an object with a CreateEnemyManager, because both lookups are
    // dereferenced unchecked.
    CreateEnemyManager& spawnerIn(const std::string& scene, const std::string& path) {
        w.content.addScene("Battle", scene);
        w.world.loadSceneNow("Battle");
        return *w.world.findByPath(path)->get<CreateEnemyManager>();
    }
    // The operation as a stage script calls it.
    void call(CreateEnemyManager& s, const std::string& operation) {
        // Parsing checks the name against the registered operations, and an unknown one throws
        // from call(). The operation then runs on the given spawner directly, so the spawner
        // nested under Rig works here too.
        const engine::Call c = w.content.parseCall(
            {{"target", "@Spawner"}, {"call", "CreateEnemyManager." + operation}}, "test");
        c.operation->run(s);
    }
    std::size_t copies() const {
        std::size_t n = 0;
        // The comparison adds 1 for an active object whose tag starts with "list/". The spawner
        // has no such tag, and copies resting in the pool are inactive, so neither is counted.
        for (const auto& o : w.world.objects()) n += o->tag().rfind("list/", 0) == 0 && o->activeSelf();
        return n;
    }
};

TEST_F(CreateEnemyManagerTest, EveryOperationPlacesTheNthTemplateOfItsListPooledOrCreatedAtTheSpawnPoint) {
    auto& s = spawner(9, {5.5f, -1, 0});
    // Splits a name into list stem and entry number: Ene001Yudetama003 gives Ene001Yudetama and
    // 003, so the third template of _Ene001_Yudetama is expected.
    const std::regex pattern("(Ene\\d{3}[A-Za-z]+|Stage\\d{2}Gimmick)(\\d{3})");
    std::set<std::string> seen;
    for (const std::string& name : s._Kinds->operationNames()) {
        SCOPED_TRACE(name);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(name, m, pattern));
        ASSERT_TRUE(kListOfStem.count(m[1])) << "an operation of no list";
        const auto& [field, count] = kListOfStem.at(m[1]);
        const int n = std::stoi(m[2]);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, count);
        seen.insert(name);

        const std::string expected = "list/" + field + "/" + std::to_string(n);
        // These operations bypass the pool, so the pool must hold no copy for their template. The
        // others must show exactly one, as no two operations share a template.
        const bool created = m[1] == "Ene301DjTKG" || name == "Stage03Gimmick004";
        const std::size_t before = copies();
        call(s, name);
        EXPECT_EQ(copies(), before + 1);
        const engine::GameObject* copy = w.world.findWithTag(expected);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->templateName(), expected);
        EXPECT_EQ(copy->transform().position(), (engine::Vec3{5.5f, -1, 0}));
        EXPECT_EQ(copy->transform().rotation(), 0);
        EXPECT_EQ(w.world.pool().size(expected), created ? 0u : 1u) << (created ? "created" : "pooled");
    }
    int total = 0;
    for (const auto& [stem, list] : kListOfStem) total += list.second;
    // The names are distinct and within their list's range, and that range allows 60 names in
    // total, so 60 seen means none is missing.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(total)) << "each operation once, none missing";
    EXPECT_EQ(total, 60) << "5, 5, 5, 3, 5, 5, 5, 3, 3, 6, 6 and 9";
    EXPECT_TRUE(engine::Log::lines().empty());
}

TEST_F(CreateEnemyManagerTest, TheGamesKindsNameEveryListWithItsOperations) {
    const auto catalogue = w.content.asset("record", "Kinds").as<game::KindCatalogue>();
    ASSERT_NE(catalogue, nullptr);
    std::map<std::string, std::pair<std::string, int>> lists;
    for (const auto& kind : catalogue->kinds())
        if (!kind.list().empty()) lists[kind.operations()] = {kind.list(), kind.operationCount()};
    // Compares whole maps, so a list that is extra, missing, renamed or of another length fails.
    EXPECT_EQ(lists, kListOfStem);
}

TEST_F(CreateEnemyManagerTest, UnknownOperationIsALoadErrorNamingIt) {
    spawner(1, {});
    try {
        // The list has five operations, so 006 is the first name past its end.
        call(*w.world.findByPath("Spawner")->get<CreateEnemyManager>(), "Ene001Yudetama006");
        FAIL() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("CreateEnemyManager.Ene001Yudetama006"), std::string::npos) << e.what();
    }
}

TEST_F(CreateEnemyManagerTest, ListTooShortLogsAndPlacesNothing) {
    auto& s = spawner(2, {});
    call(s, "Ene001Yudetama003");
    // These two take the route that creates without the pool, which needs the same bounds check as
    // the pooled route.
    call(s, "Stage03Gimmick004");
    call(s, "Ene301DjTKG003");
    EXPECT_EQ(copies(), 0u);
    EXPECT_TRUE(w.loggedContaining("Ene001Yudetama003"));
    EXPECT_TRUE(w.loggedContaining("_Ene001_Yudetama"));
    EXPECT_TRUE(w.loggedContaining("Stage03Gimmick004"));
    EXPECT_TRUE(w.loggedContaining("Ene301DjTKG003"));
    call(s, "Ene001Yudetama002");
    EXPECT_EQ(copies(), 1u) << "the entries that exist still work";
}

TEST_F(CreateEnemyManagerTest, EmptyListsAndAnEmptyEntryPlaceNothing) {
    kinds([](const std::string& field, int) {
        // One list holds a single null entry and the rest hold nothing, which separates an entry
        // that is there but empty from one past the end.
        return field == "_Ene004_MrSushi" ? nlohmann::json::array({nullptr}) : nlohmann::json::array();
    });
    auto& s = spawnerIn(R"({"objects": [{"name": "Spawner", "components": [{"type": "CreateEnemyManager",
        "_Kinds": "record:Kinds"}]}]})", "Spawner");
    call(s, "Ene004MrSushi001");
    call(s, "Ene008MrSushi001");
    EXPECT_EQ(copies(), 0u);
    // Counts all objects, since a stray copy without a "list/" tag would escape copies().
    EXPECT_EQ(w.world.objects().size(), 1u);
    EXPECT_TRUE(w.loggedContaining("Ene004MrSushi001"));
    EXPECT_TRUE(w.loggedContaining("Ene008MrSushi001"));
}

TEST_F(CreateEnemyManagerTest, EachCallPlacesAnIndependentCopyWhereTheSpawnerStandsThen) {
    auto& s = spawner(5, {1, 1, 0});
    call(s, "Ene002Tamagoya003");
    call(s, "Ene002Tamagoya003");
    // The move comes between the second and third call: the first two copies must stay at (1, 1)
    // and only the third may land at (4, -2).
    s.transform().setPosition({4, -2, 0});
    call(s, "Ene002Tamagoya003");
    const auto placed = w.world.findAllWithTag("list/_Ene002_Tamagoya/3");
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_NE(placed[0], placed[1]);
    EXPECT_EQ(placed[0]->transform().position(), (engine::Vec3{1, 1, 0}));
    EXPECT_EQ(placed[1]->transform().position(), (engine::Vec3{1, 1, 0}));
    EXPECT_EQ(placed[2]->transform().position(), (engine::Vec3{4, -2, 0}));
    EXPECT_EQ(w.world.pool().size("list/_Ene002_Tamagoya/3"), 3u);
}

TEST_F(CreateEnemyManagerTest, SpawnPointIsTheWorldPositionUnderAMovedParent) {
    w.content.addTemplate("list/one", R"({"name": "Copy", "tag": "list/one"})");
    kinds([](const std::string& field, int) {
        return field == "_Ene001_Yudetama" ? nlohmann::json::array({"template:list/one"}) : nlohmann::json::array();
    });
    auto& s = spawnerIn(R"({"objects": [{"name": "Rig", "position": [2, 1], "children": [
        {"name": "Spawner", "position": [3, 0], "components": [{"type": "CreateEnemyManager",
            "_Kinds": "record:Kinds"}]}]}]})", "Rig/Spawner");
    call(s, "Ene001Yudetama001");
    ASSERT_NE(w.world.findWithTag("list/one"), nullptr);
    // Parent (2, 1) plus local (3, 0) gives (5, 1); using the local position would put the copy at
    // (3, 0).
    EXPECT_EQ(w.world.findWithTag("list/one")->transform().position(), (engine::Vec3{5, 1, 0}));
}

TEST_F(CreateEnemyManagerTest, BrokenTemplateIsLoggedNotThrown) {
    w.content.addTemplate("list/broken", R"({"name": "Copy", "components": [{"type": "NoSuchComponent"}]})");
    kinds([](const std::string& field, int) {
        // One list uses the pool and the other creates directly, so a failing build is tried on
        // both routes.
        return field == "_Ene001_Yudetama" || field == "_Ene301_DjTKG" ? nlohmann::json::array({"template:list/broken"})
                                                                        : nlohmann::json::array();
    });
    auto& s = spawnerIn(R"({"objects": [{"name": "Spawner", "components": [{"type": "CreateEnemyManager",
        "_Kinds": "record:Kinds"}]}]})", "Spawner");
    EXPECT_NO_THROW(call(s, "Ene001Yudetama001"));
    EXPECT_NO_THROW(call(s, "Ene301DjTKG001"));
    EXPECT_TRUE(w.loggedContaining("NoSuchComponent"));
    // A frame passes before the count, and by then only the spawner may be left, with nothing half
    // built beside it.
    w.frames(1);
    EXPECT_EQ(w.world.objects().size(), 1u);
}

}  // namespace
