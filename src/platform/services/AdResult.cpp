/*
 * Translates ad results to names and back through one table, so both directions agree by
 * construction.
 */
#include "platform/services/AdResult.hpp"

#include <array>
#include <utility>

namespace services {
namespace {

constexpr std::array<std::pair<AdResult, std::string_view>, 3> kNames = {{
    {AdResult::Failed, "failed"},
    {AdResult::Skipped, "skipped"},
    {AdResult::Finished, "finished"},
}};

}  // namespace

std::string_view adResultName(AdResult result) {
    for (const auto& [value, name] : kNames)
        if (value == result) return name;
    return "unknown";
}

std::optional<AdResult> adResultFromName(std::string_view name) {
    for (const auto& [value, text] : kNames)
        if (text == name) return value;
    // The match is exact and case-sensitive: "skipped" gives Skipped, while "Skipped" gives
    // nullopt.
    return std::nullopt;
}

}  // namespace services
