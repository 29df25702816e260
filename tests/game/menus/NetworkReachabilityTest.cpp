// The network check reads the kernel's routing tables and the interfaces' state: a route that
// is up on an interface that is up and not loopback means the device reaches a network. The
// tests hand it tables and interface folders of their own, the way the kernel writes them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/ui/Text.h"
#include "game/menus/NetworkReachability.h"
#include "tests/game/menus/MenuFixture.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr const char* kHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
constexpr const char* kDefaultRoute =
    "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
// What a machine with IPv6 on eth0 but no address beyond its link shows: link-local and
// multicast routes, the loopback's own and its "unreachable" default.
constexpr const char* kIpv6LinkOnly =
    "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth0\n"
    "ff000000000000000000000000000000 08 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000002 00000000 00000001     eth0\n"
    "00000000000000000000000000000001 80 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000000 00000002 00000000 80200001       lo\n"
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
constexpr const char* kIpv6Default =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fe800000000000000000000000000001 00000400 00000001 00000000 00000003     eth0\n";

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A machine's /proc/net and /sys/class/net in a folder.
struct FakeSystem {
    testing_support::TempDir dir;
    NetworkReachability::Sources sources() const {
        return {(dir / "route").string(), (dir / "ipv6_route").string(), (dir / "net").string()};
    }
    void Routes(const std::string& ipv4, const std::string& ipv6 = "") {
        Write(dir / "route", std::string(kHeader) + ipv4);
        Write(dir / "ipv6_route", ipv6);
    }
    void Interface(const std::string& name, const std::string& flags, const std::string& state) {
        Write(dir / "net" / name / "flags", flags + "\n");
        Write(dir / "net" / name / "operstate", state + "\n");
    }
};

TEST(NetworkReachabilityTest, AnUpRouteOnAnUpInterfaceThatIsNotLoopbackIsReachable) {
    struct Case {
        const char* what;
        const char* ipv4;
        const char* ipv6;
        const char* ethFlags;
        const char* ethState;
        bool reachable;
    };
    const Case cases[] = {
        {"default route", kDefaultRoute, "", "0x1003", "up", true},
        {"local network only", "eth0\t0000A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", "",
         "0x1003", "up", true},
        {"a driver that does not tell its carrier", kDefaultRoute, "", "0x1003", "unknown", true},
        {"IPv6 only, with a default route", "", kIpv6Default, "0x1003", "up", true},
        {"IPv6 link-local and multicast only", "", kIpv6LinkOnly, "0x1003", "up", false},
        {"route down", "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", "", "0x1003",
         "up", false},
        {"a reject route", "eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n", "",
         "0x1003", "up", false},
        {"interface switched off", kDefaultRoute, "", "0x1002", "down", false},
        {"cable out: up but its link down", kDefaultRoute, "", "0x1003", "down", false},
        {"loopback only", "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n", "",
         "0x1003", "up", false},
        {"a route on an interface that is not there",
         "wlan9\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", "", "0x1003", "up",
         false},
        {"a route naming a path, not an interface",
         "../eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", "", "0x1003", "up",
         false},
        {"no routes", "", "", "0x1003", "up", false},
        {"damaged lines", "eth0\t00000000\n eth0 x y zz\n", "garbage\n", "0x1003", "up", false},
        {"damaged interface flags", kDefaultRoute, "", "up!", "up", false},
    };
    for (const Case& c : cases) {
        FakeSystem system;
        system.Routes(c.ipv4, c.ipv6);
        system.Interface("eth0", c.ethFlags, c.ethState);
        system.Interface("lo", "0x9", "unknown");
        EXPECT_EQ(NetworkReachability::IsReachable(system.sources()), c.reachable) << c.what;
    }
    FakeSystem nothing;  // no tables at all (no /proc)
    EXPECT_FALSE(NetworkReachability::IsReachable(nothing.sources()));
    // The loopback interface never counts, whatever it is called.
    EXPECT_FALSE(NetworkReachability::InterfaceUsable("0x49", "up"));
}

class ReachabilityMenuTest : public MenuFixture {};

// The main menu asks the real reader; the versus button says "NO INTERNET" and stays when the
// machine has no way out, and goes on to the search when it has one.
TEST_F(ReachabilityMenuTest, TheVersusButtonFollowsWhatTheSystemSays) {
    GameConstants::ChallengesCompleted();
    GameConstants::SetMaxPowerCollection(0);  // straight to the search, no power shop
    OpenMenus();
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online);
        FakeSystem system;
        system.Routes(online ? kDefaultRoute : "", kIpv6LinkOnly);
        system.Interface("eth0", "0x1003", "up");
        Menus().CleanMenus();
        MenuManager::LoadMenu(MenuState::MainMenu);
        Step();
        ASSERT_NE(Main(), nullptr);
        Main()->networkReachable = [sources = system.sources()] {
            return NetworkReachability::IsReachable(sources);
        };
        ASSERT_TRUE(Tap(Main()->screen, "Modes/VSModeBtn"));
        Step();
        EXPECT_EQ(session.gameMode, GameMode::VSMode);
        if (online) {
            EXPECT_EQ(session.currentState, MenuState::VSModeMenu);
            continue;
        }
        EXPECT_EQ(session.currentState, MenuState::MainMenu);
        ASSERT_NE(Main(), nullptr);
        EXPECT_TRUE(Shown(Main()->alertMsg));
        const engine::Ref<engine::Text> message =
            ScreenLayout::Find<engine::Text>(Main()->screen, "Alert/Message");
        ASSERT_TRUE(message);
        EXPECT_EQ(message->text, "NO INTERNET");
    }
}

// PD_NETWORK_ROOT stands for "/" wherever the tables are read, so that a whole run (the test
// suite's) sees a faked machine's network in place of the host's.
TEST(NetworkReachabilityTest, TheTablesAreReadUnderTheRootTheEnvironmentNames) {
    const char* suite = std::getenv("PD_NETWORK_ROOT");
    const std::string kept = suite != nullptr ? suite : "";
    testing_support::TempDir root;
    Write(root / "proc/net/route", std::string(kHeader) + kDefaultRoute);
    Write(root / "proc/net/ipv6_route", "");
    Write(root / "sys/class/net/eth0/flags", "0x1003\n");
    Write(root / "sys/class/net/eth0/operstate", "up\n");

    setenv("PD_NETWORK_ROOT", root.path().c_str(), 1);
    EXPECT_EQ(NetworkReachability::SystemRoot(), root.path().string() + "/");
    EXPECT_TRUE(NetworkReachability::IsReachable());
    Write(root / "sys/class/net/eth0/operstate", "down\n");
    EXPECT_FALSE(NetworkReachability::IsReachable());
    unsetenv("PD_NETWORK_ROOT");
    EXPECT_EQ(NetworkReachability::SystemRoot(), "/");
    if (!kept.empty()) {
        setenv("PD_NETWORK_ROOT", kept.c_str(), 1);
    }
}

}  // namespace
