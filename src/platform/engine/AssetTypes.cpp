/*
 * Holds the one process-wide table of asset kinds, made on first use.
 */
#include "platform/engine/AssetTypes.hpp"

namespace engine {

AssetTypes& AssetTypes::instance() {
    static AssetTypes types;
    return types;
}

}  // namespace engine
