#pragma once

namespace game {

// Makes the battle and every layer it stands on (the state, audio, front end, opponents and
// online services) known to content: all that the game's scenes and templates name. Needs the
// engine's own components (engine::registerEngineComponents). Safe to call more than once.
void registerBattle();

}  // namespace game
