#pragma once
#include <memory>

namespace engine {
class Component;
class LoadContext;
}  // namespace engine

namespace game {

class Kind;
class KindCatalogue;

// The kind that an object's own tag names, looked up while the object's file loads: a template
// whose kind the records leave out fails there, naming the file and the object, instead of
// fighting without its hit points or scoring nothing.
class KindOfTag {
public:
    static const Kind& require(const std::shared_ptr<const KindCatalogue>& kinds, const engine::Component& owner,
                               engine::LoadContext& ctx);
};

}  // namespace game
