#include <gtest/gtest.h>

#include "server/api/SecureRandom.hpp"
#include "server/api/Sha256.hpp"

namespace {

struct Vector {
    std::string input;
    const char* digest;
};

// The FIPS 180-4 examples, plus lengths at the block boundaries (55 still fits the length in
// the last block, 56 needs a second one, 64 is exactly one block).
TEST(Sha256, MatchesKnownDigests) {
    const std::vector<Vector> vectors = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"たまご", "b5e7e89b1fbf0f06ac1997d8db76fe2ef97a0136a15b4b5d661ff998b9be5a6a"},
    };
    for (const auto& v : vectors) EXPECT_EQ(server::Sha256::hex(v.input), v.digest) << "length " << v.input.size();
}

TEST(SecureRandom, GivesHexOfTheAskedLengthAndNeverTheSameTwice) {
    const std::string a = server::SecureRandom::hex(32), b = server::SecureRandom::hex(32);
    EXPECT_EQ(a.size(), 64u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, b);
}

}  // namespace
