#pragma once
#include <memory>
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Math.hpp"
#include "state/KindCatalogue.hpp"

namespace game {

// Puts opponents and stage gimmicks into the battle at the stage script's call. Its template
// lists are those of the kinds catalogue: operation "Ene004MrSushi002" places the 2nd template
// of the kind whose list is `_Ene004_MrSushi`, at this object's world position, and a spawn of
// the stage script places one at the position it names. It keeps no timer, no count and no
// reference to what it placed.
class CreateEnemyManager : public engine::Component {
public:
    std::shared_ptr<const KindCatalogue> _Kinds;  // editor

    // The named operation at the spawn point; a list too short places nothing.
    void spawn(const std::string& operation);
    // The named operation, or the operation whose template this is ("template:…"), at `at`.
    void spawnAt(const std::string& what, engine::Vec3 at);

    // Why a catalogue cannot place `what` (as an operation or a template); empty when it can.
    static std::string placingProblem(const KindCatalogue& kinds, const std::string& what);

private:
    std::optional<KindCatalogue::SpawnOperation> resolve(const std::string& what) const;
    void place(const KindCatalogue::SpawnOperation& operation, const std::string& name, engine::Vec3 at);
};

}  // namespace game
