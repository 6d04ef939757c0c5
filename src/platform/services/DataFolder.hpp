#pragma once
#include <filesystem>
#include <string>

namespace services {

// The application's persistent data folder, where the save data and shared pictures live.
class DataFolder {
public:
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path file(const std::string& name) const { return root_ / name; }

private:
    std::filesystem::path root_;
};

}  // namespace services
