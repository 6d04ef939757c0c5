/*
 * Checks how session tokens are issued and how a key is derived from each. An issued token has 80
 * hex digits, and its key is the first 16 of them followed by the SHA-256 of the whole token.
 * Tokens of 64 digits are taken too, with the digest alone as their key.
 */
#include <gtest/gtest.h>

#include <set>

#include "server/api/SecureRandom.hpp"
#include "server/api/SessionToken.hpp"
#include "server/api/Sha256.hpp"

namespace {

using server::SessionToken;

bool isLowerHex(const std::string& text) { return text.find_first_not_of("0123456789abcdef") == std::string::npos; }

TEST(SessionToken, IssuedTokensAreSecretHexAndTheirKeysGrowInTheOrderIssued) {
    std::set<std::string> tokens;
    std::string previousKey;
    for (int i = 0; i < 2000; ++i) {
        const auto [token, key] = SessionToken::issue();
        ASSERT_EQ(token.size(), 80u);
        ASSERT_TRUE(isLowerHex(token)) << token;
        EXPECT_EQ(SessionToken::keyOf(token), key);
        // The key keeps the moment and the digest; the random part itself is not in it.
        EXPECT_EQ(key, token.substr(0, 16) + server::Sha256::hex(token));
        EXPECT_EQ(key.find(token.substr(16)), std::string::npos);
        // With equal prefixes the digests would decide the order at random, so the first 16 digits
        // must rise with every token, even for tokens issued back to back.
        ASSERT_GT(key, previousKey) << "issued " << i;
        previousKey = key;
        tokens.insert(token);
    }
    EXPECT_EQ(tokens.size(), 2000u);
}

TEST(SessionToken, AKeyIsMadeOnlyFromTextThatCanBeAToken) {
    const std::string earlier = server::SecureRandom::hex(32);
    const std::string current = SessionToken::issue().token;
    EXPECT_EQ(SessionToken::keyOf(earlier), server::Sha256::hex(earlier)) << "tokens of earlier servers keep their key";
    struct Case {
        std::string text;
        const char* what;
    };
    // The first rows miss the valid lengths, 64 and 80, mostly by one digit. The later ones have a
    // valid length, so only their characters can be the reason.
    const std::vector<Case> refused = {
        {"", "empty"},
        {earlier.substr(1), "63 digits"},
        {earlier + "0", "65 digits"},
        {current.substr(1), "79 digits"},
        {current + "0", "81 digits"},
        {std::string(80, 'A'), "upper case"},
        {current.substr(0, 40) + "g" + current.substr(41), "not a hex digit"},
        {earlier.substr(0, 63) + " ", "a space"},
        {std::string(80, '\0'), "zero bytes"},
    };
    for (const auto& c : refused) EXPECT_FALSE(SessionToken::keyOf(c.text)) << c.what;
}

}  // namespace
