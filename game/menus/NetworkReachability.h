#pragma once
// Whether the device can reach a network at all: some interface other than loopback carries a
// route that is up. This is the check the versus button needs before it searches for an
// opponent; it says nothing about whether a particular server answers.

#include <string_view>

namespace NetworkReachability {

// Reads the kernel's routing table (/proc/net/route); false when it cannot be read.
bool IsReachable();
// The same judgement on the table's text: a header line, then one route a line, fields
// separated by white space (Iface Destination Gateway Flags ...; Flags in hexadecimal, bit 0
// meaning up).
bool HasRoute(std::string_view routeTable);

}  // namespace NetworkReachability
