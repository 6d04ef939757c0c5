// Plays stages headless with the autoplay bot. Prints one JSON line per sortie (stage, cleared,
// score, lives lost, game and wall seconds, game seconds per wall second); with --sorties N the
// stages follow one another in turn N times in one process and a last line gives the resident
// memory after the first sortie, after the first round of the stages and at the end; --dump FILE writes the final dump a replay of the
// last sortie must reproduce.
#include <chrono>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "AutoplayBot.hpp"
#include "boot/GameSetup.hpp"
#include "platform/engine/ContentFingerprint.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/StaticRegistry.hpp"
#include "sim/Session.hpp"
#include "state/SceneNames.hpp"
#include "state/SortieRecord.hpp"

namespace {

// Resident memory of this process in kilobytes.
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

// One sortie of a stage to its end or to the frame limit; the harness reads the sortie's lives
// and score as the interface shows them, the bot sees neither.
nlohmann::json playSortie(sim::Session& s, int stage, long maxFrames) {
    // The stand-ins keep every log line, cue and event for dumps; a soak measures the game, not them.
    engine::Log::clear();
    s.audio.clearPlays();
    s.analytics.clear();
    engine::StaticRegistry::instance().set("StageSelectManager._PlayGameStageNumber", stage);
    s.world.loadSceneNow(game::kInGameScene);
    const game::SortieRecord& record = game::SortieRecord::current();
    AutoplayBot bot(s.world);
    const auto begin = std::chrono::steady_clock::now();
    long frame = 0;
    // Counted as they happen: the record's running score carries over until the interface resets it.
    int lives = record.lives, livesLost = 0;
    std::int64_t score = record.score, scored = 0;
    for (; frame < maxFrames && s.world.activeSceneName() == game::kInGameScene; ++frame) {
        bot.act();
        s.world.tick(sim::kFrame);
        if (record.lives < lives) livesLost += lives - record.lives;
        lives = record.lives;
        if (record.score > score) scored += record.score - score;
        score = record.score;
    }
    bot.letGo();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const double gameSeconds = static_cast<double>(frame) / 60.0;
    return {{"stage", stage + 1},
            {"cleared", s.world.activeSceneName() == game::kResultScene},
            {"endScene", s.world.activeSceneName()},
            {"score", scored},
            {"livesLost", livesLost},
            {"gameSeconds", gameSeconds},
            {"wallSeconds", wall},
            {"speed", wall > 0 ? gameSeconds / wall : 0.0}};
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"pokotama-autoplay: the bot plays stages headless"};
    std::string contentDir = POKOTAMA_DEFAULT_CONTENT_DIR;
    int stage = 0;
    int sorties = 1;
    int stagesInTurn = 3;
    double maxSeconds = 400;
    std::uint64_t seed = 1;
    std::string dataDir;
    std::string dumpFile;
    app.add_option("--content", contentDir, "the content folder");
    app.add_option("--stage", stage, "the stage index to play (0 = stage 1); with --sorties, the first")->check(CLI::Range(0, 5));
    app.add_option("--sorties", sorties, "sorties back to back, the stages in turn")->check(CLI::PositiveNumber);
    app.add_option("--stages", stagesInTurn, "how many stages the turn goes through (the first three end with a boss)")
        ->check(CLI::Range(1, 6));
    app.add_option("--max-seconds", maxSeconds, "give a sortie up after this much game time")->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "the world's random seed");
    app.add_option("--data", dataDir, "record the sorties into this folder's replays/");
    app.add_option("--dump", dumpFile, "write the final dump (scene, clocks, statics, save data) to this file");
    CLI11_PARSE(app, argc, argv);

    try {
        game::registerEverything();
        engine::StaticRegistry::instance().resetAll();
        const auto maxFrames = static_cast<long>(maxSeconds * 60);
        sim::Session s(contentDir, nlohmann::json::object(), nlohmann::json::object(), maxFrames * sorties);
        if (!dataDir.empty())
            s.recordSorties(std::filesystem::path(dataDir) / "replays", game::kInGameScene, engine::ContentFingerprint::of(contentDir));
        s.world.random().seed(seed);
        bool allCleared = true;
        long firstKb = 0, firstRoundKb = 0;
        for (int i = 0; i < sorties; ++i) {
            const nlohmann::json result = playSortie(s, (stage + i % stagesInTurn) % 6, maxFrames);
            allCleared = allCleared && result["cleared"].get<bool>();
            std::cout << result.dump() << std::endl;
            if (i == 0) firstKb = residentKb();
            // By the end of the first round each stage's content, pools and code have been used once.
            if (i == std::min(sorties, stagesInTurn) - 1) firstRoundKb = residentKb();
        }
        if (s.recorder) s.recorder->finish();
        if (!dumpFile.empty()) {
            std::ofstream out(dumpFile, std::ios::trunc);
            out << s.dump(nlohmann::json::array({"statics", "save"})).dump(2) << "\n";
            if (!out.flush()) throw std::runtime_error(dumpFile + ": cannot write the dump");
        }
        if (sorties > 1)
            std::cout << nlohmann::json{{"sorties", sorties},
                                        {"residentKbAfterFirstSortie", firstKb},
                                        {"residentKbAfterFirstRound", firstRoundKb},
                                        {"residentKbAtEnd", residentKb()}}
                             .dump()
                      << "\n";
        return allCleared ? 0 : 3;
    } catch (const std::exception& e) {
        std::cerr << "pokotama-autoplay: " << e.what() << "\n";
        return 1;
    }
}
