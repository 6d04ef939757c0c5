/*
 * Grades a score and gives rank letters their colour markup.
 */
#include "state/RankLetter.hpp"

namespace game {

char RankLetter::of(std::int32_t score, std::int32_t rankS, std::int32_t rankA, std::int32_t rankB) {
    // The first limit met wins: with limits 300, 200 and 100, a score of 200 gives 'A'.
    if (score >= rankS) return 'S';
    if (score >= rankA) return 'A';
    if (score >= rankB) return 'B';
    return 'C';
}

std::string RankLetter::richText(char letter) {
    switch (letter) {
        case 'S': return "<color=yellow>S</color>";
        case 'A': return "<color=red>A</color>";
        case 'B': return "<color=blue>B</color>";
        default: return "<color=green>C</color>";
    }
}

}  // namespace game
