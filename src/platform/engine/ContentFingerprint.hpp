#pragma once
#include <filesystem>
#include <string>

namespace engine {

// A short hash of every file under the content folder (names and bytes), so a replay can tell
// whether it is played on the content it was recorded with.
class ContentFingerprint {
public:
    static std::string of(const std::filesystem::path& contentDir);
};

}  // namespace engine
