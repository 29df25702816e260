#pragma once
// Whether the device can reach a network at all: an interface that is up, and not loopback,
// carries a route that is up. This is the check the versus button needs before it searches
// for an opponent; it says nothing about whether a particular server answers.
//
// On Linux the kernel tells it: the routing tables under /proc/net and each interface's state
// under /sys/class/net. The places are a parameter so that a test can hand it tables of its own;
// a whole game is handed them by the environment variable PD_NETWORK_ROOT (below).

#include <functional>
#include <string>
#include <string_view>

namespace NetworkReachability {

// Where the tables are read: "/", unless PD_NETWORK_ROOT names a folder that holds
// proc/net/route, proc/net/ipv6_route and sys/class/net/<interface>/ laid out as the kernel's,
// so that a run (the test suite's above all) can be given a network, or none, whatever the
// machine has. Ends with a slash.
std::string SystemRoot();

struct Sources {
    std::string ipv4Routes = SystemRoot() + "proc/net/route";
    std::string ipv6Routes = SystemRoot() + "proc/net/ipv6_route";
    // <interface>/flags and <interface>/operstate
    std::string interfaces = SystemRoot() + "sys/class/net";

    // The kernel's, or those under PD_NETWORK_ROOT when it is set.
    static Sources Device() { return {}; }
};

// Reads the tables and the interfaces; false when nothing can be read.
bool IsReachable(const Sources& sources = Sources::Device());

// Whether an interface, by its flags (hexadecimal, as in /sys/class/net/<name>/flags) and its
// operational state, is up and not loopback. An interface whose link is down does not count.
bool InterfaceUsable(std::string_view flags, std::string_view operstate);

// The judgement on the tables' text: the IPv4 table (a header line, then one route a line:
// Iface Destination Gateway Flags ...; Flags in hexadecimal) and the IPv6 one (no header:
// destination, its length, source, its length, next hop, metric, use counts, flags, interface).
// usable says whether the named interface is up and not loopback.
bool HasRoute(std::string_view ipv4Table, std::string_view ipv6Table,
              const std::function<bool(const std::string&)>& usable);

}  // namespace NetworkReachability
