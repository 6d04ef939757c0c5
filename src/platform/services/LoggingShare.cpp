/*
 * Stores and logs each share, then returns an empty string, so the caller has no notice to show
 * the player.
 */
#include "platform/services/LoggingShare.hpp"

#include "platform/engine/Log.hpp"

namespace services {

std::string LoggingShare::share(const std::string& text, const std::string& link, const std::filesystem::path& image) {
    shared_.push_back({text, link, image});
    engine::Log::info("[Share] " + text + " | " + link + " | " + image.string());
    return {};
}

}  // namespace services
