/*
 * Checks which client input the server's rules take and which they refuse. The rules report a
 * refusal by throwing, so one helper turns each call into a yes or no, and the table tests compare
 * that answer with the one written beside each input. The last test calls the UTF-8 decoder
 * directly. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "server/api/InputRules.hpp"
#include "server/api/ServiceError.hpp"
#include "server/api/Utf8.hpp"

namespace {

using server::InputRules;

// Runs a check and tells whether it came back without a ServiceError. A refusal must also carry
// the InvalidRequest code and some message, so every refused row tests those as well. An exception
// of another type passes through and fails the calling test.
template <class Check>
bool accepted(Check check) {
    try {
        check();
        return true;
    } catch (const server::ServiceError& e) {
        EXPECT_EQ(e.code(), server::ErrorCode::InvalidRequest);
        EXPECT_FALSE(std::string(e.what()).empty());
        return false;
    }
}

TEST(InputRules, CustomIds) {
    // Both sides of the length limit are pinned: 64 characters pass, 65 do not. The last row gives
    // its size, because a string built from the bare literal would end at the zero byte and the
    // check would see only "ab".
    const std::vector<std::pair<std::string, bool>> cases = {
        {"k3v9x0qa", true},          {"0123456789abcdefghijklmnopqrstuvwxyz", true},
        {"Debug_ID-01", true},       {"a", true},
        {std::string(64, 'z'), true}, {std::string(65, 'z'), false},
        {"", false},                 {"ab cd", false},
        {"ab/cd", false},            {"ab'cd", false},
        {"あいう", false},           {std::string("ab\0cd", 5), false},
    };
    for (const auto& c : cases) EXPECT_EQ(accepted([&] { InputRules::checkCustomId(c.first); }), c.second) << c.first;
}

TEST(InputRules, CustomIdRefusalsDoNotRepeatTheId) {
    try {
        InputRules::checkCustomId("secret id");
        // Without this, an id that was accepted would let the test pass with nothing compared.
        FAIL();
    } catch (const server::ServiceError& e) {
        EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos);
    }
}

TEST(InputRules, DisplayNamesCountUtf16UnitsAndRefuseControlsFormatsAndBlanks) {
    // Lengths run from 3 to 25 UTF-16 units. The rows refused for a control, a format character or
    // blanks are all within that range, so their length cannot be the reason.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"たまご", true},
        {"た\u3000\u3000", true},        // a one-character name as the game pads it
        {"ab", false},                   // shorter than three
        {"\U0001F95A\u3000", true},      // an egg is two UTF-16 units, plus the game's one space
        {std::string(25, 'a'), true},
        {std::string(26, 'a'), false},
        {"abc\n", false},
        {"abc\x7f", false},
        {"abc\u2028", false},
        {"\xff\xfe\xfd", false},         // not UTF-8
        {"\xc0\xaf\x41\x41", false},     // an overlong '/'
        {"\xed\xa0\x80\x41\x41", false}, // a surrogate
        {"abc\u202e", false},           // right-to-left override
        {"ab\u2066c", false},           // left-to-right isolate
        {"ab\u200bc", false},           // zero-width space
        {"ab\u00adc", false},           // soft hyphen
        {"\ufeffabc", false},           // byte order mark
        {"ab\U000E0041c", false},       // tag letter
        {"   ", false},                  // only spaces
        {"\u3000\u3000\u3000", false},   // only ideographic spaces
        {"\u00a0 \u2003", false},        // only other spaces
        {"a  ", true},                   // spaces beside a letter are fine
    };
    for (const auto& c : cases) EXPECT_EQ(accepted([&] { InputRules::checkDisplayName(c.first); }), c.second) << c.first;
}

TEST(InputRules, UserDataWrites) {
    server::UserData ten, eleven;
    for (int n = 0; n < 10; ++n) ten["装備アイテム_0" + std::to_string(n)] = "0";
    eleven = ten;
    eleven["ptの所持数"] = "0";
    // Each refused row breaks one rule: one to ten entries, keys of 1 to 64 characters without
    // controls, values of at most 1000. The value with a zero byte is split into two literals
    // because "\02" would be read as a single octal escape.
    const std::vector<std::pair<server::UserData, bool>> cases = {
        {ten, true},
        {eleven, false},
        {{}, false},
        {{{"ユーザー名", "た\u3000\u3000"}}, true},
        {{{"ptの所持数", std::string(1000, '9')}}, true},
        {{{"ptの所持数", std::string(1001, '9')}}, false},
        {{{"", "1"}}, false},
        {{{std::string(64, 'k'), "1"}}, true},
        {{{std::string(65, 'k'), "1"}}, false},
        {{{"key\t", "1"}}, false},
        {{{"ptの所持数", std::string("1\0" "2", 3)}}, false},
        {{{"ptの所持数", "\xff"}}, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(accepted([&] { InputRules::checkUserDataWrite(cases[i].first); }), cases[i].second) << "case " << i;
}

TEST(InputRules, StatisticNamesAndLeaderboardRanges) {
    EXPECT_TRUE(accepted([] { InputRules::checkStatisticName("AllUserRanking_Stage1"); }));
    EXPECT_FALSE(accepted([] { InputRules::checkStatisticName("AllUserRanking Stage1"); }));
    EXPECT_FALSE(accepted([] { InputRules::checkStatisticName(""); }));
    EXPECT_TRUE(accepted([] { InputRules::checkLeaderboardRange(0, 10); }));
    // The second argument may be 1 to 100 at most, so 101 and 0 are refused below; the first may
    // be 0 but not negative.
    EXPECT_TRUE(accepted([] { InputRules::checkLeaderboardRange(0, 100); }));
    EXPECT_FALSE(accepted([] { InputRules::checkLeaderboardRange(0, 101); }));
    EXPECT_FALSE(accepted([] { InputRules::checkLeaderboardRange(0, 0); }));
    EXPECT_FALSE(accepted([] { InputRules::checkLeaderboardRange(-1, 10); }));
}

TEST(Utf8, DecodesEveryLengthAndStopsAtATruncatedSequence) {
    // One character of each encoded length: 1, 2, 3 and 4 bytes.
    EXPECT_EQ(server::Utf8::decode("a\u00e9\u3042\U0001F95A"), std::u32string(U"a\u00e9\u3042\U0001F95A"));
    EXPECT_FALSE(server::Utf8::decode("\xe3\x81"));  // あ without its last byte
    EXPECT_FALSE(server::Utf8::decode("\xf4\x90\x80\x80"));  // past U+10FFFF
    // 1 + 1 + 2: the egg lies above U+FFFF and needs a surrogate pair.
    EXPECT_EQ(server::Utf8::utf16Length(U"a\u3042\U0001F95A"), 4u);
}

}  // namespace
