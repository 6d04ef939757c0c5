/*
 * Turns login attempts into bucket names and rates, hands them to RateBuckets, and translates the
 * count it reports into a verdict passed to the caller's completion. Both calls draw on the same
 * address bucket through addressBudget.
 */
#include "server/api/SharedLoginBudgets.hpp"

namespace server {

// The names keep the two budgets' buckets apart.
RateBudget SharedLoginBudgets::addressBudget(const std::string& address) const {
    return {"login-address:" + address, perAddress_.burst, perAddress_.perSecond};
}

void SharedLoginBudgets::allowAsync(const std::string& address, const std::string& account,
                                    Completion<LoginBudget> done) {
    buckets_.takeAsync(addressBudget(address), RateBudget{"login-account:" + account, perAccount_.burst, perAccount_.perSecond},
                       chain<LoginBudget, int>(std::move(done), [](int taken) {
                           // The address budget is passed first, so 1 means it had room and the
                           // account's did not.
                           return taken == 2 ? LoginBudget::Allowed
                                  : taken == 1 ? LoginBudget::AccountSpent
                                               : LoginBudget::AddressSpent;
                       }));
}

void SharedLoginBudgets::allowAddressAsync(const std::string& address, Completion<bool> done) {
    // With no second budget, 1 is full success here, where allowAsync would read it as
    // AccountSpent.
    buckets_.takeAsync(addressBudget(address), std::nullopt,
                       chain<bool, int>(std::move(done), [](int taken) { return taken == 1; }));
}

}  // namespace server
