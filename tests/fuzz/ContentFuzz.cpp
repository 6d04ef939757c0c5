// The content loader over a template file and a scene file that places it, with the game's
// components and the game's own content folder behind them. The input is the template, a line
// "%%", then the scene; without the line it is the scene alone. A load may fail only with a
// ContentError.
#include <cstdint>
#include <string>
#include <string_view>

#include "boot/GameSetup.hpp"
#include "platform/engine/ContentError.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/MemoryKeyValueStore.hpp"
#include "platform/engine/StaticRegistry.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CueSheet.hpp"
#include "platform/engine/audio/RecordingAudio.hpp"

namespace {

const std::string kContent = POKOTAMA_SOURCE_DIR "/content";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (game::registerEverything(), true);
    (void)registered;
    engine::StaticRegistry::instance().resetAll();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find("\n%%\n");
    const std::string_view scene = split == std::string_view::npos ? input : input.substr(split + 4);

    engine::RecordingAudio audio{engine::CueSheet::load(kContent + "/audio/cues.json")};
    engine::MemoryKeyValueStore store;
    engine::World world;
    engine::ContentLibrary content(kContent);
    content.install(world);
    content.setCueNames(audio.sheet().names());
    world.provide<engine::AudioEngine>(&audio);
    world.provide<engine::KeyValueStore>(&store);
    if (split != std::string_view::npos) content.addTemplate("fuzz/placed", std::string(input.substr(0, split)));
    content.addScene("FuzzScene", std::string(scene));
    try {
        world.loadSceneNow("FuzzScene");
    } catch (const engine::ContentError&) {
    }
    if (split != std::string_view::npos) {
        try {
            world.instantiate("fuzz/placed", {});
        } catch (const engine::ContentError&) {
        }
    }
    return 0;
}
