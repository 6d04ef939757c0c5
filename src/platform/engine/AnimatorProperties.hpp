#pragma once
#include <functional>
#include <map>
#include <string>

namespace engine {

class GameObject;

// The float properties that animator clips may key, by name. The transform's are built in:
// "position.x", "position.y", "position.z" (local), "scale.x", "scale.y", "scale.z" (local) and
// "rotation" (degrees about z), and an interface element's "anchoredPosition.x" and
// "anchoredPosition.y". Renderers add theirs (a picture's opacity, say) at start-up.
class AnimatorProperties {
public:
    using Setter = std::function<void(GameObject&, float)>;

    static AnimatorProperties& instance();
    void add(const std::string& name, Setter set) { setters_[name] = std::move(set); }
    const Setter* find(const std::string& name) const;
    // "a, b, c", for error messages.
    std::string list() const;

private:
    AnimatorProperties();
    std::map<std::string, Setter> setters_;
};

}  // namespace engine
