#pragma once
#include "server/api/LoginBudgets.hpp"
#include "server/api/RateLimiter.hpp"

namespace server {

// Login budgets in this process's memory; they answer at once.
class LocalLoginBudgets : public LoginBudgets {
public:
    LocalLoginBudgets(RateLimiter& perAddress, RateLimiter& perAccount)
        : perAddress_(perAddress), perAccount_(perAccount) {}
    void allowAsync(const std::string& address, const std::string& account, Completion<LoginBudget> done) override;
    void allowAddressAsync(const std::string& address, Completion<bool> done) override;

private:
    RateLimiter& perAddress_;
    RateLimiter& perAccount_;
};

}  // namespace server
