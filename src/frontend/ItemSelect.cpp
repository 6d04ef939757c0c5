#include "frontend/ItemSelect.hpp"

#include "platform/engine/StaticRegistry.hpp"

namespace game {

void ItemSelect::registerStatics() {
    auto& statics = engine::StaticRegistry::instance();
    statics.bind("ItemSelect._Sortie_01", _Sortie_01, 0);
    statics.bind("ItemSelect._Sortie_02", _Sortie_02, 0);
}

}  // namespace game
