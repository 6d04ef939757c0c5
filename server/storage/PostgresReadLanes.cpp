#include "server/storage/PostgresReadLanes.hpp"

#include <algorithm>
#include <tuple>

namespace server {

PostgresReadLanes::PostgresReadLanes(Factory factory, std::size_t lanes)
    : lanes_([factory = std::move(factory)](std::unique_ptr<PostgresConnection>& connection,
                                            std::vector<Read>& batch) { answer(factory, connection, batch); },
             // A few lanes out at once, so that a few requests still read in parallel.
             lanes, 4) {}

void PostgresReadLanes::answer(const Factory& factory, std::unique_ptr<PostgresConnection>& connection,
                               std::vector<Read>& batch) {
    std::vector<PostgresConnection::Outcome> outcomes;
    try {
        if (!connection || !connection->usable()) connection = factory();
        // Writes of one first row side by side, in the order of the rows they lock after it.
        std::stable_sort(batch.begin(), batch.end(), [](const Read& a, const Read& b) {
            return std::tie(a.call.firstLock, a.call.parameters) < std::tie(b.call.firstLock, b.call.parameters);
        });
        std::vector<PostgresConnection::Call> calls;
        calls.reserve(batch.size());
        for (auto& read : batch) calls.push_back(std::move(read.call));
        outcomes = connection->runTogether(calls);
    } catch (...) {
        outcomes.clear();
        outcomes.resize(batch.size());
        for (auto& outcome : outcomes) outcome.failure = std::current_exception();
    }
    // A lost or confused connection is not used again; the next batch opens another.
    if (connection && !connection->usable()) connection.reset();
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (outcomes[i].failure) fail<Result>(batch[i].done, outcomes[i].failure);
        else batch[i].done(nullptr, std::move(outcomes[i].result));
    }
}

}  // namespace server
