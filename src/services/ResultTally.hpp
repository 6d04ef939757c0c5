#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace game {

class Stage;

// The result screen's arithmetic over one cleared sortie: the three bonuses, the final score,
// the points paid for the defeats and the play-time text. Every amount is clamped into a 32-bit
// value, so an absurd time or score gives the largest amount instead of wrapping around.
class ResultTally {
public:
    // The stage's perfect bonus when the defeats match its enemy count exactly, else 0.
    static std::int32_t perfectBonus(const Stage& stage, std::int32_t totalDefeats);
    // The stage's no-damage bonus when the character took no hit, else 0.
    static std::int32_t noDamageBonus(const Stage& stage, std::int32_t hitsTaken);
    // TimeBonusEnableTime ÷ time × TimeBonusAddScore below the enable time, truncated; 0 at or
    // above it, and 0 for a time of 0 or less (a sortie whose time count never started).
    static std::int32_t timeBonus(const Stage& stage, float playSeconds);
    static std::int32_t finalScore(std::int32_t battleScore, std::int32_t perfect, std::int32_t noDamage,
                                   std::int32_t time);
    // AddDefeatScoreToPiyotama × defeats, truncated.
    static std::int32_t points(const Stage& stage, std::int32_t totalDefeats);
    // Minutes, seconds and hundredths, two digits each, joined by '"' (83.45 s reads 01"23"45);
    // nothing from 100 minutes on, where the text stays as it was.
    static std::optional<std::string> playTimeText(float playSeconds);
};

}  // namespace game
