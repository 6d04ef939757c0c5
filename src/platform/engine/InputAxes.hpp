#pragma once
#include <functional>
#include <map>
#include <string>

namespace engine {

// Named input axes: the on-screen joystick registers and writes them, movers read them by name.
class InputAxes {
public:
    // False (and an error log) when the name is already registered.
    bool add(const std::string& name);
    void remove(const std::string& name);
    bool has(const std::string& name) const;
    // False when no axis of that name is registered; the value is then dropped.
    bool set(const std::string& name, float value);
    // The current value; 0 for a name nobody registered.
    float raw(const std::string& name) const;

private:
    std::map<std::string, float, std::less<>> axes_;
};

}  // namespace engine
