/*
 * Puts text and link on the clipboard with no separator between them, so any space must already be
 * part of one of the two.
 */
#include "platform/services/ClipboardShare.hpp"

#include "platform/engine/Log.hpp"

namespace services {

std::string ClipboardShare::share(const std::string& text, const std::string& link, const std::filesystem::path& image) {
    clipboard_.setText(text + link);
    engine::Log::info("[Share] " + text + " をクリップボードに、画像は " + image.string());
    return "メッセージをクリップボードにコピーしました。\n画像はここにあります:\n" + image.string();
}

}  // namespace services
