#pragma once
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/storage/Completion.hpp"
#include "server/storage/RateBuckets.hpp"

namespace server {

// Takes of one bucket asked for while a take of it is on its way to the database wait, and then
// go as one: a crowd logging in from one address costs a round trip of one statement, where
// each alone would queue on the bucket's row behind all the others.
class CoalescedTakes {
public:
    // A take's bucket after the shared first one, or none.
    using Then = std::optional<RateBudget>;
    // Takes a token from `first` for each of `thens` while it has one, in their order, and for
    // each that got one, one from its own bucket; answers how many each took, in that order. The
    // thens come sorted by bucket, so that concurrent groups take their second tokens in one
    // order and never wait for each other in a circle.
    using Send = std::function<void(const RateBudget& first, const std::vector<Then>& thens,
                                    Completion<std::vector<int>> done)>;

    explicit CoalescedTakes(Send send) : send_(std::move(send)) {}

    // Answers done (on whatever thread answers the group it goes with) as RateBuckets::takeAsync.
    void take(const RateBudget& first, Then then, Completion<int> done);

private:
    struct Waiting {
        Then then;
        Completion<int> done;
    };
    // A bucket with a group out: the budget it goes by, and the takes come since.
    struct Bucket {
        RateBudget budget;
        std::vector<Waiting> waiting;
    };

    void sendGroup(const RateBudget& first, std::vector<Waiting> group);
    // Sends the takes that waited for this group, then answers the group's.
    void answered(const std::string& bucket, std::vector<Waiting>& group, std::exception_ptr failure,
                  const std::vector<int>& taken);

    Send send_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> out_;
};

}  // namespace server
