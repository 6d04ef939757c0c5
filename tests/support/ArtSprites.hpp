/*
 * Gathers the sprite names of all art recipes into one set, in which a name made twice appears
 * once.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TestWorld.hpp"

namespace testing_support {

// Every sprite the art recipes of the game's content make.
inline std::set<std::string> artSpriteNames() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kGameContent + "/art")) {
        std::ifstream in(entry.path());
        // Comments are skipped, but other malformed JSON still throws, because exceptions stay
        // enabled.
        const auto recipe = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
        if (recipe.contains("sprites"))
            for (const auto& sprite : recipe["sprites"]) names.insert(sprite["name"].get<std::string>());
    }
    return names;
}

}  // namespace testing_support
