// The network check reads the kernel's routing table: a route that is up on an interface other
// than loopback means the device reaches a network.

#include <gtest/gtest.h>

#include <string>

#include "game/menus/NetworkReachability.h"

namespace {

constexpr const char* kHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(NetworkReachabilityTest, AnUpRouteOnARealInterfaceIsReachableEverythingElseIsNot) {
    struct Case {
        const char* what;
        const char* routes;
        bool reachable;
    };
    const Case cases[] = {
        {"default route", "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", true},
        {"local network only", "wlan0\t0000A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
         true},
        {"route down", "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        {"loopback only", "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n", false},
        {"no routes", "", false},
        {"damaged line", "eth0\t00000000\n eth1 x y zz\n", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetworkReachability::HasRoute(std::string(kHeader) + c.routes), c.reachable)
            << c.what;
    }
    EXPECT_FALSE(NetworkReachability::HasRoute("")) << "not even the column names";
}

}  // namespace
