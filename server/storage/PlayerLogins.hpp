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
// the player in a write (resolve) and how to open a session there (addSession).
template <class Connection>
class PlayerLogins {
public:
    using Resolve = std::optional<PlayerLogin> (*)(Connection&, const IdDigests&, bool create);
    using AddSession = void (*)(Connection&, const PlayerLogin&, const NewSession&);

    PlayerLogins(GroupCommit<Connection>& writes, Resolve resolve, AddSession addSession)
        : writes_(writes), resolve_(resolve), addSession_(addSession) {}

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
            [resolve = resolve_, addSession = addSession_, id = std::move(id), create,
             session = std::move(session)](Connection& connection, std::optional<PlayerLogin>& login) {
                if (!login) login = resolve(connection, id, create);
                if (login) addSession(connection, *login, session);
                return true;
            },
            std::move(done));
    }

private:
    static std::size_t laneOf(const IdDigests& id) { return std::hash<std::string>{}(id.keyed); }

    GroupCommit<Connection>& writes_;
    Resolve resolve_;
    AddSession addSession_;
};

}  // namespace server
