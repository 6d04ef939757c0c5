#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A bad content file: names the file, the object and the field so the author can find it.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string object, std::string field, const std::string& problem)
        : std::runtime_error(format(file, object, field, problem)),
          file_(std::move(file)), object_(std::move(object)), field_(std::move(field)) {}

    const std::string& file() const { return file_; }
    const std::string& object() const { return object_; }
    const std::string& field() const { return field_; }

private:
    static std::string format(const std::string& file, const std::string& object, const std::string& field,
                              const std::string& problem) {
        std::string where = file;
        if (!object.empty()) where += ": object \"" + object + "\"";
        if (!field.empty()) where += ": field \"" + field + "\"";
        return where + ": " + problem;
    }
    std::string file_, object_, field_;
};

}  // namespace engine
