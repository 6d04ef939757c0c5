/*
 * Checks the choice of renderer in two separate parts. The first is a plain decision from three
 * inputs, run over a table without opening a window or touching the machine. The second, built on
 * Linux but not Android, looks for graphics devices in a folder passed as an argument, so the test
 * can lay out its own files and does not depend on the hardware it runs on.
 */
#include <fstream>
#include <ostream>

#include <gtest/gtest.h>

#include "platform/sdl/RendererChoice.hpp"
#include "window/TestFolder.hpp"

namespace {

using engine::RendererChoice;
using Kind = RendererChoice::Kind;
using Request = RendererChoice::Request;

struct Case {
    Kind asked;
    bool driverNamedBySdlHint;
    bool graphicsDevice;
    Request want;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << "asked " << static_cast<int>(c.asked) << ", hint " << c.driverNamedBySdlHint << ", device " << c.graphicsDevice;
}

class RendererRequest : public testing::TestWithParam<Case> {};

TEST_P(RendererRequest, FollowsTheAskThenTheHintThenTheMachine) {
    const Case c = GetParam();
    EXPECT_EQ(RendererChoice::request(c.asked, c.driverNamedBySdlHint, c.graphicsDevice), c.want);
}

// With Auto, a driver named by the hint wins and the device no longer matters; without the hint,
// the device decides. Accelerated without a device still asks for acceleration first, with
// software to fall back on.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererRequest,
    testing::Values(Case{Kind::Auto, false, false, Request::Software},
                    Case{Kind::Auto, false, true, Request::AcceleratedElseSoftware},
                    Case{Kind::Auto, true, false, Request::SdlDecides},
                    Case{Kind::Auto, true, true, Request::SdlDecides},
                    // Asked for by name, whatever the machine and the hint.
                    Case{Kind::Software, false, true, Request::Software},
                    Case{Kind::Software, true, true, Request::Software},
                    Case{Kind::Accelerated, false, false, Request::AcceleratedElseSoftware},
                    Case{Kind::Accelerated, true, false, Request::AcceleratedElseSoftware}));

#if defined(__linux__) && !defined(__ANDROID__)
// A stand-in for /dev with the device nodes given, as empty files.
std::filesystem::path devices(std::initializer_list<const char*> nodes) {
    // The test calls this several times and later expects no device, so it relies on testFolder()
    // giving a folder without the nodes of earlier calls.
    const auto dir = window_tests::testFolder() / "dev";
    // An output stream creates a file but not its folder, so dri has to exist before the nodes are
    // written.
    std::filesystem::create_directories(dir / "dri");
    for (const char* node : nodes) std::ofstream(dir / node).put('\0');
    return dir;
}

TEST(RendererChoice, GraphicsDevicesAreTheirDeviceNodes) {
    EXPECT_TRUE(RendererChoice::hasGraphicsDevice(devices({"dri/renderD128"})));
    EXPECT_TRUE(RendererChoice::hasGraphicsDevice(devices({"dri/card0"})));
    EXPECT_TRUE(RendererChoice::hasGraphicsDevice(devices({"nvidia0"})));
    EXPECT_FALSE(RendererChoice::hasGraphicsDevice(devices({})));
    // The dri folder exists here and the names resemble real nodes, so neither the folder alone
    // nor a similar beginning may count as a device.
    EXPECT_FALSE(RendererChoice::hasGraphicsDevice(devices({"dri/by-path", "null", "nvidiactl-not"})));
    // A folder that does not exist has to give a plain no, not an exception.
    EXPECT_FALSE(RendererChoice::hasGraphicsDevice(window_tests::testFolder() / "nowhere"));
}
#endif

}  // namespace
