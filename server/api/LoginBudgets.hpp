#pragma once
#include <string>

#include "server/storage/Completion.hpp"

namespace server {

// What a login's budgets said.
enum class LoginBudget { Allowed, AddressSpent, AccountSpent };

// The budgets a login is counted against: its client address's, then its account's (keyed by
// the custom id's keyed hash, never the id itself), which is spent only when the address's
// allowed the login, so that a flood from one address costs its accounts nothing. The budgets may
// be kept in a shared database, so the answer may come later, from another thread.
class LoginBudgets {
public:
    virtual ~LoginBudgets() = default;
    virtual void allowAsync(const std::string& address, const std::string& account, Completion<LoginBudget> done) = 0;
    // The address's budget alone, for a login that names no account it could count against.
    virtual void allowAddressAsync(const std::string& address, Completion<bool> done) = 0;
};

}  // namespace server
