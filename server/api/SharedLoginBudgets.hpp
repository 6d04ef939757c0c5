#pragma once
#include "server/api/LoginBudgets.hpp"
#include "server/storage/RateBuckets.hpp"

namespace server {

// Login budgets counted in the database's buckets, shared by every server process on it: both
// are taken in one go, so a login waits for one answer.
class SharedLoginBudgets : public LoginBudgets {
public:
    struct Rate {
        double burst;
        double perSecond;
    };
    SharedLoginBudgets(RateBuckets& buckets, Rate perAddress, Rate perAccount)
        : buckets_(buckets), perAddress_(perAddress), perAccount_(perAccount) {}
    void allowAsync(const std::string& address, const std::string& account, Completion<LoginBudget> done) override;
    void allowAddressAsync(const std::string& address, Completion<bool> done) override;

private:
    RateBudget addressBudget(const std::string& address) const;

    RateBuckets& buckets_;
    Rate perAddress_;
    Rate perAccount_;
};

}  // namespace server
