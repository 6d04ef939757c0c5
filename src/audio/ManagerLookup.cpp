/*
 * Fills a caller's handle from the manager's static instance() on demand, and leaves a handle that
 * is already set alone.
 */
#include "audio/ManagerLookup.hpp"

#include "audio/AudioBgmManager.hpp"
#include "audio/AudioSeManager.hpp"

namespace game {
namespace {

template <class M>
M* lookUp(engine::ComponentHandle<M>& field) {
    // A failed lookup leaves the field empty, so the next call tries again.
    if (!field)
        if (M* m = M::instance()) field = engine::ComponentHandle<M>(m->gameObject().handle(), m);
    return field.get();
}

}  // namespace

AudioBgmManager* musicManager(engine::ComponentHandle<AudioBgmManager>& field) { return lookUp(field); }
AudioSeManager* soundManager(engine::ComponentHandle<AudioSeManager>& field) { return lookUp(field); }

}  // namespace game
