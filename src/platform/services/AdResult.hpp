#pragma once
#include <optional>
#include <string_view>

namespace services {

// How a rewarded video ended. Only Finished earns the reward.
enum class AdResult { Failed = 0, Skipped = 1, Finished = 2 };

// "failed", "skipped", "finished".
std::string_view adResultName(AdResult result);
std::optional<AdResult> adResultFromName(std::string_view name);

}  // namespace services
