#include "game/menus/NetworkReachability.h"

#include <fstream>
#include <sstream>
#include <string>

namespace NetworkReachability {

namespace {
constexpr unsigned long kRouteUp = 0x1;
}

bool HasRoute(std::string_view routeTable) {
    std::istringstream lines{std::string(routeTable)};
    std::string line;
    std::getline(lines, line);  // the column names
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (!(fields >> iface >> destination >> gateway >> flags) || iface == "lo") {
            continue;
        }
        try {
            if ((std::stoul(flags, nullptr, 16) & kRouteUp) != 0) {
                return true;
            }
        } catch (const std::exception&) {
            // A line we cannot read is no route.
        }
    }
    return false;
}

bool IsReachable() {
    std::ifstream file("/proc/net/route");
    if (!file) {
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return HasRoute(text.str());
}

}  // namespace NetworkReachability
