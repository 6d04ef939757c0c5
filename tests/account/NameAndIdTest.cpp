/*
 * Checks the rules for display names and account ids without a scene or a backend. Names are
 * padded or refused by `DisplayName`; ids are drawn by `GeneratePassword` and checked for form by
 * `IsPassword`. Fixed bytes make one draw exactly predictable, and the system's source then checks
 * the form and spread of many.
 */
#include <map>

#include <gtest/gtest.h>

#include "platform/services/FixedSecretSource.hpp"
#include "platform/services/OsSecretSource.hpp"
#include "services/DisplayName.hpp"
#include "services/UserLoginManager.hpp"

namespace {

using game::DisplayName;
using Utils = game::UserLoginManager::StringUtils;

// Padding fills up to three units and leaves longer names as they are: one kana gains two spaces,
// two gain one, and five stay five.
TEST(DisplayNameTest, ShortNamesArePaddedToThreeCharactersWithIdeographicSpaces) {
    const struct {
        const char* typed;
        const char* sent;
    } cases[] = {
        {"た", "た\u3000\u3000"},
        {"A", "A\u3000\u3000"},
        {"たま", "たま\u3000"},
        {"たまご", "たまご"},
        {"ゆでたまご", "ゆでたまご"},
        // A character outside the basic plane counts two units, as the text field counts.
        {"\U0001F95A", "\U0001F95A\u3000"},
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayName::padded(c.typed), c.sent) << c.typed;
}

TEST(DisplayNameTest, UnusableNamesAreRefusedWithACaution) {
    const struct {
        std::string typed;
        bool refused;
    } cases[] = {
        {"", true},
        {"   ", true},
        {"\u3000\u3000", true},
        {"たま\tご", true},
        {"a\nb", true},
        {std::string("ab\x7f"), true},
        {std::string("\xff\xfe"), true},          // not UTF-8
        {std::string("\xe3\x81"), true},          // cut inside a character
        {"あいうえおかきくけこ", false},          // ten, the most
        {"あいうえおかきくけこさ", true},         // eleven
        {"たま ご", false},
        {"x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayName::problem(c.typed).has_value(), c.refused) << c.typed;
    EXPECT_EQ(*DisplayName::problem(""), "ユーザー名が入力されていません");
}

TEST(AccountIdTest, IdsAreEightCharactersOfTheAlphabetDrawnWithoutBias) {
    // Bytes 252…255 would favour the first four characters; they are skipped, not folded.
    services::FixedSecretSource fixed({0, 35, 252, 255, 10, 36, 71, 251, 1, 2, 3});
    // The alphabet has 36 characters and a byte picks one by its remainder: 0 gives 0, 35 gives z,
    // 10 gives a, 36 gives 0 again, and 71 and 251 both leave 35, so z. The final 3 is not needed.
    EXPECT_EQ(Utils::GeneratePassword(8, fixed), "0za0zz12");

    services::OsSecretSource os;
    std::map<char, int> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string id = Utils::GeneratePassword(8, os);
        ASSERT_TRUE(Utils::IsPassword(id, 8)) << id;
        for (char c : id) ++seen[c];
    }
    EXPECT_EQ(seen.size(), 36u);  // 1600 draws reach every character
}

// The last case has eight characters, but its trailing space is outside the alphabet; the length
// alone does not decide.
TEST(AccountIdTest, ATransferIdMustHaveTheFormOfAnId) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"k3v9x2ab", true}, {"k3v9x2a", false}, {"k3v9x2abc", false}, {"K3V9X2AB", false},
                 {"k3v9-2ab", false}, {"", false},        {"k3v9x2a ", false}};
    for (const auto& c : cases) EXPECT_EQ(Utils::IsPassword(c.text, 8), c.ok) << c.text;
}

}  // namespace
