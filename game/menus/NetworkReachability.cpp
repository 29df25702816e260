/*
 * Decides from the kernel's text tables whether some route leads out of the machine. IsReachable
 * reads both routing tables and passes their text to HasRoute, which tries the IPv4 rows and then
 * the IPv6 ones. A row whose flags pass RouteCounts is put to the usable callback, which reads
 * that interface's own files and leaves the verdict to InterfaceUsable. Nothing is kept between
 * calls, so a later call sees a changed network.
 */
#include "game/menus/NetworkReachability.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/FileText.h"
#include "engine/core/Log.h"

namespace NetworkReachability {

// An empty variable counts as unset, which also keeps back() off an empty string. "/tmp/net"
// becomes "/tmp/net/", so Sources can append its relative paths directly.
std::string SystemRoot() {
    const char* root = std::getenv("PD_NETWORK_ROOT");
    if (root == nullptr || *root == '\0') {
        return "/";
    }
    std::string folder = root;
    return folder.back() == '/' ? folder : folder + "/";
}

namespace {

// Route flags (both tables) and interface flags, as the kernel numbers them.
constexpr unsigned long kRouteUp = 0x1;
constexpr unsigned long kRouteReject = 0x200;
constexpr unsigned long kInterfaceUp = 0x1;
constexpr unsigned long kInterfaceLoopback = 0x8;

// The whole text must be a number: "0003" gives 3 and "0x1003" gives 4099, but "3z" is refused
// because only one of its two characters is used. Empty and overflowing text make stoul throw and
// come back as nullopt too.
std::optional<unsigned long> Hex(const std::string& text) {
    try {
        std::size_t used = 0;
        const unsigned long value = std::stoul(text, &used, 16);
        if (used == text.size()) {
            return value;
        }
    } catch (const std::exception&) {
        // Not a number: the caller counts it as nothing.
    }
    return std::nullopt;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::string text, error;
    if (!engine::ReadFileText(path, engine::kDataFileMaxBytes, text, error)) {
        return std::nullopt;
    }
    return text;
}

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

bool RouteCounts(const std::string& flagsText, const std::string& iface,
                 const std::function<bool(const std::string&)>& usable) {
    const std::optional<unsigned long> flags = Hex(flagsText);
    // Flags "0003" go on to the interface check, while "0201" is up but a reject route and fails.
    // usable stands last so that interface files are read only for rows whose flags pass.
    return flags && (*flags & kRouteUp) != 0 && (*flags & kRouteReject) == 0 && usable(iface);
}

bool HasIpv4Route(std::string_view table, const std::function<bool(const std::string&)>& usable) {
    std::istringstream lines{std::string(table)};
    std::string line;
    std::getline(lines, line);  // the column names
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        // A row with fewer than four fields is skipped; the columns after the flags are not
        // needed.
        if (fields >> iface >> destination >> gateway >> flags &&
            RouteCounts(flags, iface, usable)) {
            return true;
        }
    }
    return false;
}

bool HasIpv6Route(std::string_view table, const std::function<bool(const std::string&)>& usable) {
    std::istringstream lines{std::string(table)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f(10);
        bool whole = true;
        for (std::string& field : f) {
            // After one failed read whole stays false, so a row short of ten fields is dropped.
            whole = whole && static_cast<bool>(fields >> field);
        }
        if (!whole || f[0].size() != 32) {
            continue;
        }
        // Link-local (fe80::/10) and multicast (ff00::/8) routes stand on every interface that
        // is up, network or not: they are no way out.
        const std::string head = f[0].substr(0, 3);
        // A /10 prefix fixes only the top two bits of the third hex digit, which leaves 8, 9, a
        // and b.
        if (head == "fe8" || head == "fe9" || head == "fea" || head == "feb" ||
            f[0].rfind("ff", 0) == 0) {
            continue;
        }
        if (RouteCounts(f[8], f[9], usable)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool InterfaceUsable(std::string_view flagsText, std::string_view operstate) {
    // The files end in a newline, which Hex would refuse as a leftover, hence the cut to the first
    // line. 0x1003 passes the test below; 0x9 is up but loopback and fails.
    const std::optional<unsigned long> flags = Hex(FirstLine(std::string(flagsText)));
    if (!flags || (*flags & kInterfaceUp) == 0 || (*flags & kInterfaceLoopback) != 0) {
        return false;
    }
    // "unknown" is what drivers without carrier reporting say; those count as up.
    const std::string state = FirstLine(std::string(operstate));
    return state != "down" && state != "lowerlayerdown" && state != "notpresent" &&
           state != "dormant";
}

bool HasRoute(std::string_view ipv4Table, std::string_view ipv6Table,
              const std::function<bool(const std::string&)>& usable) {
    return HasIpv4Route(ipv4Table, usable) || HasIpv6Route(ipv6Table, usable);
}

bool IsReachable(const Sources& sources) {
    const std::optional<std::string> ipv4 = ReadFile(sources.ipv4Routes);
    const std::optional<std::string> ipv6 = ReadFile(sources.ipv6Routes);
    // One missing table is no failure: it is read below as empty text, which holds no route.
    if (!ipv4 && !ipv6) {
        engine::Log::Debug("network: no routing table can be read; counted as offline");
        return false;
    }
    const std::filesystem::path interfaces(sources.interfaces);
    const auto usable = [&interfaces](const std::string& name) {
        // A name that would leave the folder is no interface of this machine.
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
            return false;
        }
        const std::optional<std::string> flags = ReadFile(interfaces / name / "flags");
        const std::optional<std::string> state = ReadFile(interfaces / name / "operstate");
        // Without flags the interface is refused, but a missing operstate is taken as "unknown",
        // which passes.
        return flags && InterfaceUsable(*flags, state.value_or("unknown"));
    };
    return HasRoute(ipv4.value_or(""), ipv6.value_or(""), usable);
}

}  // namespace NetworkReachability
