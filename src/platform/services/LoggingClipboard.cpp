/*
 * Keeps the last text for text() to return; the logged size counts bytes, not characters.
 */
#include "platform/services/LoggingClipboard.hpp"

#include "platform/engine/Log.hpp"

namespace services {

void LoggingClipboard::setText(const std::string& text) {
    text_ = text;
    engine::Log::info("[Clipboard] " + std::to_string(text.size()) + " bytes copied");
}

}  // namespace services
