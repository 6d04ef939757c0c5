#pragma once
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "backend/PostgresTestDatabase.hpp"
#include "backend/TemporaryDirectory.hpp"
#include "server/storage/Storage.hpp"

namespace backend_test {

// A fresh storage for each test, on PostgreSQL when the parameter is true and on a SQLite file
// otherwise; a test suite runs on both with INSTANTIATE_TEST_SUITE_P(BothDatabases, …,
// ::testing::Values(false, true), databaseName).
class StorageOnBothDatabases : public ::testing::TestWithParam<bool> {
protected:
    void openStorage(std::size_t connections, std::size_t writeLanes) {
        if (GetParam()) {
            database_.emplace();
            storage_ = server::Storage::open(database_->url(), connections, writeLanes);
        } else {
            storage_ = server::Storage::open((directory_.path() / "store.db").string(), connections, writeLanes);
        }
    }

    TemporaryDirectory directory_;
    std::optional<PostgresTestDatabase> database_;
    std::unique_ptr<server::Storage> storage_;
};

inline std::string databaseName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Postgres" : "Sqlite"; }

}  // namespace backend_test
