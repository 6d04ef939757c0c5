#pragma once
#include <string>
#include <vector>

#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/MemoryKeyValueStore.hpp"
#include "platform/engine/ObjectPool.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/StaticRegistry.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/RecordingAudio.hpp"
#include "support/GameWorld.hpp"

namespace opponent_tests {

inline const std::string kContent = POKOTAMA_SOURCE_DIR "/content";

// The game world; tests add their own templates as text.
struct OpponentWorld : testing_support::GameWorld {
    using GameWorld::GameWorld;

    engine::GameObject& spawn(const std::string& templateName, engine::Vec3 at = {}) {
        return world.pool().spawn(templateName, at);
    }
    // Something with a tag and a small collider at a point, so the next physics step reports
    // a contact with whatever stands there.
    engine::GameObject& touch(const std::string& tag, engine::Vec3 at) {
        engine::GameObject& o = world.createObject("Toucher_" + tag);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.add<engine::Body2D>();
        o.add<engine::CircleCollider>().setRadius(0.1f);
        return o;
    }
};

inline engine::Vec2 velocityOf(const engine::GameObject& o) { return o.get<engine::Body2D>()->velocity(); }

}  // namespace opponent_tests
