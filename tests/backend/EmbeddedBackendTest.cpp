/*
 * Points the embedded backend at two paths where no database can be opened and checks that logins
 * fail with StorageUnavailable while the file on disk keeps its bytes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "backend/BackendCalls.hpp"
#include "backend/TemporaryDirectory.hpp"
#include "platform/services/backend/EmbeddedBackend.hpp"

namespace backend_test {
namespace {

// Reads in binary mode so that the comparison covers the exact bytes, without line ending
// conversion.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A data file that cannot be used fails each call with a report instead of stopping the game,
// and is left exactly as it was.
TEST(EmbeddedBackend, AnUnusableFileFailsEachCallAndIsLeftAlone) {
    TemporaryDirectory directory;
    const auto notADatabase = directory.path() / "backend.db";
    std::ofstream(notADatabase) << "these are not the bytes of a database, but the player's file all the same";
    // The parent of this path is a regular file, so nothing can be created beneath it.
    const auto underAFile = notADatabase / "backend.db";
    const std::string before = contents(notADatabase);

    MainThread main;
    for (const auto& file : {notADatabase, underAFile}) {
        SCOPED_TRACE(file.string());
        services::EmbeddedBackend backend(file, main.dispatcher());
        // The second login goes to the same backend object: a first failure must not leave it in a
        // state that answers differently.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto answer = login(main, backend, "abc12345", true);
            ASSERT_TRUE(answer.error.has_value());
            EXPECT_EQ(answer.error->code(), services::BackendErrorCode::StorageUnavailable);
            // Both paths end in backend.db, so one check shows that the report names the file in
            // either case.
            EXPECT_NE(answer.error->report().find("backend.db"), std::string::npos) << answer.error->report();
        }
    }
    EXPECT_EQ(contents(notADatabase), before);
}

}  // namespace
}  // namespace backend_test
