/*
 * Checks a limiter that gives each client a bucket of calls, refilled with time up to a fixed
 * burst. The tests pass the time in instead of sleeping, so the refill sums are exact on any
 * machine.
 */
#include <gtest/gtest.h>

#include "server/api/RateLimiter.hpp"

namespace {

using server::RateLimiter;
using namespace std::chrono_literals;

TEST(RateLimiter, AllowsABurstThenRefillsAtItsRate) {
    RateLimiter limiter(3, 2);  // three at once, then two a second
    const auto t0 = RateLimiter::Clock::time_point{} + 100s;
    EXPECT_TRUE(limiter.allow("10.0.0.1", t0));
    EXPECT_TRUE(limiter.allow("10.0.0.1", t0));
    EXPECT_TRUE(limiter.allow("10.0.0.1", t0));
    EXPECT_FALSE(limiter.allow("10.0.0.1", t0));
    // A refused call costs nothing: had this one used up the 0.8, the call at 500 ms would be
    // refused too.
    EXPECT_FALSE(limiter.allow("10.0.0.1", t0 + 400ms));  // 0.8 of a call regained
    EXPECT_TRUE(limiter.allow("10.0.0.1", t0 + 500ms));   // 0.2 more: one call
    EXPECT_FALSE(limiter.allow("10.0.0.1", t0 + 500ms));
}

TEST(RateLimiter, ClientsHaveTheirOwnBucketsAndIdleOnesRefillOnlyToTheBurst) {
    RateLimiter limiter(2, 1);
    const auto t0 = RateLimiter::Clock::time_point{} + 100s;
    EXPECT_TRUE(limiter.allow("a", t0));
    EXPECT_TRUE(limiter.allow("a", t0));
    EXPECT_FALSE(limiter.allow("a", t0));
    EXPECT_TRUE(limiter.allow("b", t0));
    // An hour at one a second would regain 3600 calls, but the bucket holds only 2.
    const auto later = t0 + 1h;
    EXPECT_TRUE(limiter.allow("a", later));
    EXPECT_TRUE(limiter.allow("a", later));
    EXPECT_FALSE(limiter.allow("a", later));
}

TEST(RateLimiter, ForgettingIdleClientsKeepsBusyOnesLimited) {
    RateLimiter limiter(1, 0.001);
    const auto t0 = RateLimiter::Clock::time_point{} + 100s;
    EXPECT_TRUE(limiter.allow("busy", t0));
    // Enough other clients to make the table sweep itself.
    for (int i = 0; i < 5000; ++i) limiter.allow("client" + std::to_string(i), t0);
    // One second regains 0.001 of a call, so this could pass only if the sweep had dropped the
    // bucket and a full one had replaced it.
    EXPECT_FALSE(limiter.allow("busy", t0 + 1s));
}

}  // namespace
