#pragma once
#include <optional>
#include <string>

#include "server/storage/Completion.hpp"

namespace server {

// A token bucket: full, with `burst` tokens, when new; refilled at perSecond.
struct RateBudget {
    std::string bucket;
    double burst;
    double perSecond;
};

// Token buckets kept in a database that several server processes share, so that they count
// one budget together.
class RateBuckets {
public:
    virtual ~RateBuckets() = default;
    // Takes a token from the first bucket and, only when it had one, from `then` (another
    // bucket), and reports how many it took. On an event loop that streams the database's reads
    // the answer comes on that loop, without a thread waiting for it.
    virtual void takeAsync(const RateBudget& first, const std::optional<RateBudget>& then, Completion<int> done) = 0;
};

}  // namespace server
