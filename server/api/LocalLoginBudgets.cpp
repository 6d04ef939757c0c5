/*
 * Both answers come from in-memory limiters, and done runs on the caller's thread before the call
 * returns, so a caller must not hold a lock that done takes.
 */
#include "server/api/LocalLoginBudgets.hpp"

namespace server {

void LocalLoginBudgets::allowAsync(const std::string& address, const std::string& account,
                                   Completion<LoginBudget> done) {
    if (!perAddress_.allow(address)) return done(nullptr, LoginBudget::AddressSpent);
    done(nullptr, perAccount_.allow(account) ? LoginBudget::Allowed : LoginBudget::AccountSpent);
}

void LocalLoginBudgets::allowAddressAsync(const std::string& address, Completion<bool> done) {
    done(nullptr, perAddress_.allow(address));
}

}  // namespace server
