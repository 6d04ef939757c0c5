#pragma once

namespace game {

// Makes the rewarded-video component (AdsReword, its fields and ShowMovieAd) known to content.
// Safe to call more than once.
void registerServices();

}  // namespace game
