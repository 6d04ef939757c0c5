#pragma once
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class ContentLibrary;
class World;

// What the back key does in each scene, as config.json's "backButton" says: click a button, as a
// tap would and only while it is usable, or run an operation. Nothing in a scene it does not name.
class BackButton {
public:
    BackButton(std::map<std::string, nlohmann::json> perScene, ContentLibrary& content)
        : perScene_(std::move(perScene)), content_(content) {}

    void press(World& world) const;

private:
    std::map<std::string, nlohmann::json> perScene_;
    ContentLibrary& content_;
};

}  // namespace engine
