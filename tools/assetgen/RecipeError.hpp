#pragma once
#include <stdexcept>
#include <string>

namespace assetgen {

// A recipe that cannot be built; the message names the file, the asset and the place in it.
class RecipeError : public std::runtime_error {
public:
    explicit RecipeError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace assetgen
