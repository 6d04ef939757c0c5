/*
 * Makes session tokens and turns a token into the key its session is kept under. issue joins a
 * growing time stamp to random digits and gets the key from keyOf, the same path a presented token
 * takes, so both sides agree on it. The one piece of shared state is the last stamp, an atomic
 * that threads advance without a lock.
 */
#include "server/api/SessionToken.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "server/api/SecureRandom.hpp"
#include "server/api/Sha256.hpp"

namespace server {
namespace {

constexpr std::size_t kIssuedDigits = 16;
constexpr std::size_t kRandomBytes = 32;
// 16 + 2 * 32 = 80 digits, against 64 for the earlier form, so keyOf can tell the two apart by
// length alone.
constexpr std::size_t kTokenDigits = kIssuedDigits + 2 * kRandomBytes;
constexpr std::size_t kEarlierTokenDigits = 64;

// Microseconds since the epoch, one more than the last when the clock has not moved on (or went
// back), so that the keys of one process always grow.
std::uint64_t issuedAt() {
    static std::atomic<std::uint64_t> last{0};
    const auto now = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    std::uint64_t previous = last.load(std::memory_order_relaxed);
    std::uint64_t next = 0;
    // A failed exchange reloads previous, so next is worked out again from the newer stamp. With
    // the clock at 1000 for two calls, the first gets 1000 and the second 1001.
    do next = std::max(now, previous + 1);
    while (!last.compare_exchange_weak(previous, next, std::memory_order_relaxed));
    return next;
}

bool isLowerHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

SessionToken::Issued SessionToken::issue() {
    char issued[kIssuedDigits + 1];
    std::snprintf(issued, sizeof issued, "%016llx", static_cast<unsigned long long>(issuedAt()));
    std::string token = std::string(issued, kIssuedDigits) + SecureRandom::hex(kRandomBytes);
    // Dereferenced unchecked: this relies on SecureRandom::hex giving two lower-case digits a
    // byte, which keyOf accepts.
    std::string key = *keyOf(token);
    return {std::move(token), std::move(key)};
}

std::optional<std::string> SessionToken::keyOf(std::string_view token) {
    if (!isLowerHex(token)) return std::nullopt;
    if (token.size() == kTokenDigits) return std::string(token.substr(0, kIssuedDigits)) + Sha256::hex(token);
    if (token.size() == kEarlierTokenDigits) return Sha256::hex(token);
    return std::nullopt;
}

}  // namespace server
