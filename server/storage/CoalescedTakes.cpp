/*
 * Keeps one group of takes per first bucket out at a time. The first take of an idle bucket goes
 * at once; later ones queue in out_ until that group is answered, then leave together as the next,
 * and the entry is erased when nothing waited. The mutex guards out_ and is not held while send_
 * or a completion runs, since either may come back into this class.
 */
#include "server/storage/CoalescedTakes.hpp"

#include <algorithm>
#include <memory>

#include "server/storage/StorageError.hpp"

namespace server {

void CoalescedTakes::take(const RateBudget& first, Then then, Completion<int> done) {
    {
        std::lock_guard lock(mutex_);
        // A queued take goes by the budget of the take that made the entry; its own is not kept.
        auto [bucket, fresh] = out_.try_emplace(first.bucket, Bucket{first, {}});
        if (!fresh) return bucket->second.waiting.push_back({std::move(then), std::move(done)});
    }
    std::vector<Waiting> group;
    group.push_back({std::move(then), std::move(done)});
    sendGroup(first, std::move(group));
}

void CoalescedTakes::sendGroup(const RateBudget& first, std::vector<Waiting> group) {
    // Takes without a second bucket come first, and equal ones keep their arrival order: b, none,
    // a goes out as none, a, b.
    std::stable_sort(group.begin(), group.end(), [](const Waiting& a, const Waiting& b) {
        return a.then.has_value() < b.then.has_value() ||
               (a.then && b.then && a.then->bucket < b.then->bucket);
    });
    std::vector<Then> thens;
    for (const Waiting& take : group) thens.push_back(take.then);
    // Shared, so that a send that throws after handing its completion on answers the group once.
    auto held = std::make_shared<std::vector<Waiting>>(std::move(group));
    auto answer = [this, bucket = first.bucket, held](std::exception_ptr failure, std::vector<int> taken) {
        if (held->empty()) return;
        answered(bucket, *held, failure, taken);
    };
    try {
        send_(first, thens, answer);
    } catch (...) {
        answer(std::current_exception(), {});
    }
}

void CoalescedTakes::answered(const std::string& bucket, std::vector<Waiting>& group, std::exception_ptr failure,
                              const std::vector<int>& taken) {
    std::vector<Waiting> answering = std::move(group);
    group.clear();
    std::optional<RateBudget> next;
    std::vector<Waiting> waited;
    {
        std::lock_guard lock(mutex_);
        auto found = out_.find(bucket);
        if (found->second.waiting.empty()) {
            out_.erase(found);
        } else {
            next = found->second.budget;
            waited = std::move(found->second.waiting);
            found->second.waiting.clear();
        }
    }
    // The entry stayed in out_, so takes made meanwhile queue behind this next group.
    if (next) sendGroup(*next, std::move(waited));
    if (!failure && taken.size() != answering.size())
        failure = std::make_exception_ptr(StorageError("rate buckets: a group of takes came back with the wrong count"));
    for (std::size_t i = 0; i < answering.size(); ++i) {
        if (failure)
            fail<int>(answering[i].done, failure);
        else
            answering[i].done(nullptr, taken[i]);
    }
}

}  // namespace server
