/*
 * Turns a location text into a storage backend, handed over as the sole owner's pointer.
 */
#include "server/storage/Storage.hpp"

#include "server/storage/DatabaseAddress.hpp"
#include "server/storage/PostgresStorage.hpp"
#include "server/storage/SqliteStorage.hpp"

namespace server {

std::unique_ptr<Storage> Storage::open(const std::string& location, std::size_t connections, std::size_t writeLanes) {
    if (isPostgresAddress(location))
        return std::make_unique<PostgresStorage>(location, connections, writeLanes);
    // writeLanes stops here: a SQLite file has one writer, whatever was asked.
    return std::make_unique<SqliteStorage>(location, connections);
}

}  // namespace server
