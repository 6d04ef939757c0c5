#pragma once
#include <functional>
#include <optional>
#include <string>

#include "server/storage/GroupCommit.hpp"
#include "server/storage/Storage.hpp"

namespace server {

// Finding and logging in a player, the same on every database: a reader has looked the keyed
// digest up first (`known`), so a known player costs the writer nothing but its session; the
// rest happens in one write of the digest's lane. The storage gives how to find, move or make
// the player in a write (resolve) and how to log in there (logIn: the player, found or not yet,
// and a session for it). logIn may fill the login in when its statements are answered, as long
// as that is before the batch's commit is.
template <class Connection>
class PlayerLogins {
public:
    using Resolve = std::optional<PlayerLogin> (*)(Connection&, const IdDigests&, bool create);
    // Resolves the player unless `login` holds it already, then opens the session; leaves the
    // player, if any, in login.
    using LogIn = void (*)(Connection&, std::optional<PlayerLogin>& login, const IdDigests&, bool create,
                           const NewSession&);

    PlayerLogins(GroupCommit<Connection>& writes, Resolve resolve, LogIn logIn)
        : writes_(writes), resolve_(resolve), logIn_(logIn) {}

    std::optional<PlayerLogin> find(std::optional<PlayerId> known, const IdDigests& id, bool create) {
        if (known) return PlayerLogin{*known, false};
        std::optional<PlayerLogin> login;
        writes_.run(laneOf(id), [&](Connection& connection) {
            login = resolve_(connection, id, create);
            return true;
        });
        return login;
    }

    void logIn(std::optional<PlayerId> known, IdDigests id, bool create, NewSession session,
               Completion<std::optional<PlayerLogin>> done) {
        std::optional<PlayerLogin> found;
        if (known) found = PlayerLogin{*known, false};
        const std::size_t lane = laneOf(id);
        writes_.submitFor(
            lane, found,
            [logIn = logIn_, id = std::move(id), create, session = std::move(session)](
                Connection& connection, std::optional<PlayerLogin>& login) {
                logIn(connection, login, id, create, session);
                return true;
            },
            std::move(done));
    }

private:
    static std::size_t laneOf(const IdDigests& id) { return std::hash<std::string>{}(id.keyed); }

    GroupCommit<Connection>& writes_;
    Resolve resolve_;
    LogIn logIn_;
};

}  // namespace server
