#pragma once
#include <functional>
#include <optional>
#include <string>

#include "server/storage/GroupCommit.hpp"
#include "server/storage/Storage.hpp"

namespace server {

// Finding and logging in a player, the same on every database: a reader has looked both digests
// up first, so a known player costs the writer nothing but its session, and the writer looks for
// a player to move from the plain digest only when the reader saw one there; the rest happens in
// one write of the digest's lane. The storage gives how to find, move or make the player in a
// write (resolve, given no plain digest when there is nothing to move) and how to log in there
// (logIn: the player, found or not yet, and a session for it). logIn may fill the login in when
// its statements are answered, as long as that is before the batch's commit is.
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

    std::optional<PlayerLogin> find(const PlayerLookup& found, const IdDigests& id, bool create) {
        if (found.known) return PlayerLogin{*found.known, false};
        std::optional<PlayerLogin> login;
        writes_.run(laneOf(id), [&, id = toResolve(found, id)](Connection& connection) {
            login = resolve_(connection, id, create);
            return true;
        });
        return login;
    }

    void logIn(const PlayerLookup& found, IdDigests id, bool create, NewSession session,
               Completion<std::optional<PlayerLogin>> done) {
        std::optional<PlayerLogin> known;
        if (found.known) known = PlayerLogin{*found.known, false};
        const std::size_t lane = laneOf(id);
        writes_.submitFor(
            lane, known,
            [logIn = logIn_, id = toResolve(found, std::move(id)), create, session = std::move(session)](
                Connection& connection, std::optional<PlayerLogin>& login) {
                logIn(connection, login, id, create, session);
                return true;
            },
            std::move(done));
    }

    // The digests a write resolves the player by: without the plain one when nobody is under it.
    static IdDigests toResolve(const PlayerLookup& found, IdDigests id) {
        if (!found.underLegacy) id.legacy.clear();
        return id;
    }

private:
    static std::size_t laneOf(const IdDigests& id) { return std::hash<std::string>{}(id.keyed); }

    GroupCommit<Connection>& writes_;
    Resolve resolve_;
    LogIn logIn_;
};

}  // namespace server
