/*
 * Turns the argument list into an Options value and, as a separate step, checks the disk paths
 * named in it. Parse walks the arguments once, fills a private copy of the defaults and tests the
 * rules between options only after the walk, because options may come in any order. The caller's
 * Options is written only when everything passed; otherwise Parse returns false with a sentence in
 * error. CheckPaths touches the file system and is meant for Options that Parse has accepted. The
 * small parsers at the top return false on bad text and leave the wording of the message to Parse.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "game/state/Catalog.h"

namespace {

// The new player's stand-in's styles (app/PersonBot); named here so that the command line
// stands on its own (the fuzzer builds it alone).
bool IsPersonStyle(const std::string& text) {
    // An exact, case-sensitive match. Parse asks twice: to accept the name after --bot, and to
    // refuse it together with --two-player. A style added here must also go into the error texts
    // and the usage, which spell the names out.
    return text == "idle" || text == "rusher" || text == "casual";
}

// Takes plain decimal digits only: from_chars skips no spaces, takes no plus sign, and for an
// unsigned type no minus either. A number past 64 bits comes back as an error in ec instead of
// wrapping round.
bool ParseUnsigned(const std::string& text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be used up: "12x" stops at the x, so ptr differs from end and the text
    // is refused. By then out already holds 12, so callers must not use it after a false.
    return ec == std::errc() && ptr == end && !text.empty();
}

// Accepts fractions and exponents, such as "2.5" or "1e3", above 0 and up to 86400, which is one
// day. Like ParseUnsigned it may have written out before it returns false.
bool ParseSeconds(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        // stod stops quietly at the first character it can't use, so "5s" gives 5 with used at 1,
        // and the size test refuses it. It also reads "inf" and "nan", which isfinite keeps out.
        return used == text.size() && std::isfinite(out) && out > 0 && out <= 24 * 3600;
    } catch (...) {
        // stod throws both for text that is no number and for one too large for a double; either
        // becomes an ordinary false, so a typing slip ends in a message and not in an exception.
        return false;
    }
}

// "0,2,3,8": one to four different kinds 0..8.
bool ParsePowers(const std::string& text, std::vector<int>& out) {
    // The kinds gather in a local list, so out keeps its old contents when a later entry proves
    // bad.
    std::vector<int> kinds;
    std::size_t start = 0;
    // The test is <= and not < so that an empty last piece is still looked at. With "0," start
    // becomes 2, equal to the size; the piece is empty and ParseUnsigned refuses it. An empty list
    // fails the same way.
    while (start <= text.size()) {
        // With no comma left, find gives npos and min turns it into the end of the text. For "0,2"
        // the first piece ends at 1 and the second at 3; start then becomes 4 and the loop ends.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::uint64_t kind = 0;
        if (!ParseUnsigned(text.substr(start, comma - start), kind) || kind > 8) {
            return false;
        }
        // Duplicates are refused, not dropped: "3,3" fails as a whole. The list has a handful of
        // entries at most, so a plain search is enough.
        for (const int k : kinds) {
            if (k == static_cast<int>(kind)) {
                return false;
            }
        }
        kinds.push_back(static_cast<int>(kind));
        start = comma + 1;
    }
    if (kinds.empty() || kinds.size() > 4) {
        return false;
    }
    // Replaces the list rather than adding to it, so a second --powers overrides the first.
    out = std::move(kinds);
    return true;
}

}  // namespace

// A repeated option overrides its earlier value, and the first mistake ends the parse. --help and
// --version only set a flag: the arguments after them are still checked, so an unknown option
// beside --help is still an error.
bool CommandLine::Parse(const std::vector<std::string>& args, Options& out, std::string& error) {
    // Starts from the defaults in Options. Each early return below drops this copy, so half-read
    // settings don't reach the caller.
    Options o;
    bool botPair = false;  // --bot named a skill for each side
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the argument after the current option, or sets error and returns false. Each
        // option that takes a value calls it before reading v, and returns at once on false
        // because the message is already set.
        auto value = [&](std::string& v) {
            // rfind with position 0 can match only at the start, so this is a prefix test.
            // "--screenshot --frames 5" is thus reported as a missing value instead of naming the
            // file "--frames". A single dash passes, so "-5" reaches the option's own check.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            // Moving i on makes the loop skip the value. The reference a was bound before the
            // step, so it still names the option in later messages.
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--frames") {
            std::uint64_t n = 0;
            if (!value(v)) {
                return false;
            }
            // Zero is refused, so when frames is set there is a last frame for --screenshot to
            // save.
            if (!ParseUnsigned(v, n) || n == 0 || n > 10'000'000) {
                error = "--frames wants a whole number of frames above 0, not '" + v + "'";
                return false;
            }
            o.frames = n;
        } else if (a == "--matches") {
            std::uint64_t n = 0;
            if (!value(v)) {
                return false;
            }
            if (!ParseUnsigned(v, n) || n == 0 || n > 1000) {
                error = "--matches wants a whole number of matches from 1 to 1000, not '" + v + "'";
                return false;
            }
            // The limit of 1000 above keeps the narrowing to int exact; the other casts in this
            // chain rely on their range checks in the same way.
            o.matches = static_cast<int>(n);
        } else if (a == "--window-size") {
            if (!value(v)) {
                return false;
            }
            const std::size_t x = v.find('x');
            std::uint64_t width = 0, height = 0;
            // The npos test must stay: without an x, x + 1 wraps to 0 and both halves would be the
            // whole text, so "1280" would pass as 1280x1280. A second x, as in "1280x720x2", fails
            // because the height piece is then "720x2".
            if (x == std::string::npos || !ParseUnsigned(v.substr(0, x), width) ||
                !ParseUnsigned(v.substr(x + 1), height) || width < 320 || width > 7680 ||
                height < 240 || height > 4320) {
                error =
                    "--window-size wants WIDTHxHEIGHT from 320x240 to 7680x4320, not '" + v + "'";
                return false;
            }
            o.windowWidth = static_cast<int>(width);
            o.windowHeight = static_cast<int>(height);
        } else if (a == "--bot") {
            if (!value(v)) {
                return false;
            }
            const auto known = [](const std::string& skill) {
                return skill == "novice" || skill == "average" || skill == "expert" ||
                       IsPersonStyle(skill);
            };
            // "novice,expert": one skill for each side of a two-player match.
            const std::size_t comma = v.find(',');
            const std::string first = v.substr(0, comma);
            const std::string second = comma == std::string::npos ? first : v.substr(comma + 1);
            // For "novice,expert" first is "novice" and second "expert"; for a lone "novice" both
            // are the same. "novice," leaves second empty and "novice,expert,average" leaves
            // "expert,average", neither a known skill, so both are refused.
            if (!known(first) || !known(second)) {
                error =
                    "--bot wants novice, average or expert, or a new player's style idle, "
                    "rusher or casual (or two skills, comma-separated, with --two-player), "
                    "not '" +
                    v + "'";
                return false;
            }
            o.bot = first;
            o.bot2 = second;
            // Assigned, not just set to true, so a later --bot with one skill cancels an earlier
            // pair.
            botPair = comma != std::string::npos;
        } else if (a == "--two-player") {
            o.twoPlayer = true;
        } else if (a == "--level" || a == "--difficulty-steps") {
            std::uint64_t n = 0;
            if (!value(v)) {
                return false;
            }
            // One branch serves both options, which share the range; 0 is allowed here, unlike for
            // --frames and --matches. The message takes its option name from a.
            if (!ParseUnsigned(v, n) || n > 1000) {
                error = a + " wants a whole number from 0 to 1000, not '" + v + "'";
                return false;
            }
            if (a == "--level") {
                o.level = static_cast<int>(n);
            } else {
                o.difficultySteps = static_cast<int>(n);
            }
        } else if (a == "--stadium") {
            std::uint64_t n = 0;
            if (!value(v)) {
                return false;
            }
            // The limit follows Catalog::kStadiums, here and in the message, but the usage text
            // has its range typed in.
            if (!ParseUnsigned(v, n) || n >= static_cast<std::uint64_t>(Catalog::kStadiums)) {
                error =
                    engine::Str("--stadium wants 0 to ", Catalog::kStadiums - 1, ", not '", v, "'");
                return false;
            }
            o.stadium = static_cast<int>(n);
        } else if (a == "--frame-stats") {
            o.frameStats = true;
        } else if (a == "--diagnostics") {
            o.diagnostics = true;
        } else if (a == "--timeline") {
            o.timelineWanted = true;
        } else if (a == "--screenshot") {
            if (!value(v)) {
                return false;
            }
            o.screenshot = v;
        } else if (a == "--screens") {
            if (!value(v)) {
                return false;
            }
            o.screensDir = v;
            // Asking for the screens implies a window, so --headless together with --screens is
            // refused by the first check after the loop.
            o.window = true;
        } else if (a == "--quality") {
            if (!value(v)) {
                return false;
            }
            if (!engine::ParseRenderQuality(v, o.quality)) {
                error = "--quality wants VERYLOW, LOW or MEDIUM, not '" + v + "'";
                return false;
            }
            // Records that the level was asked for, since a quality equal to the default can't be
            // told from one not given.
            o.qualityGiven = true;
        } else if (a == "--ads") {
            if (!value(v)) {
                return false;
            }
            if (v != "house" && v != "none") {
                error = "--ads wants house or none, not '" + v + "'";
                return false;
            }
            o.ads = v;
        } else if (a == "--remote-config" || a == "--analytics-url") {
            if (!value(v)) {
                return false;
            }
            // Only the scheme is tested, in lower case; whether the rest is a usable address isn't
            // known here.
            if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0 &&
                v.rfind("file://", 0) != 0) {
                error = a + " wants an http://, https:// or file:// address, not '" + v + "'";
                return false;
            }
            (a == "--remote-config" ? o.remoteConfig : o.analyticsUrl) = v;
        } else if (a == "--device-profile") {
            if (!value(v)) {
                return false;
            }
            o.deviceProfile = v;
        } else if (a == "--analytics-report") {
            o.analyticsReport = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--scene") {
            if (!value(v)) {
                return false;
            }
            o.scene = v;
            o.sceneGiven = true;
        } else if (a == "--mode") {
            if (!value(v)) {
                return false;
            }
            if (!GameModeManager::Parse(v.c_str(), o.mode)) {
                error = "unknown mode '" + v + "'";
                return false;
            }
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) {
                return false;
            }
            if (!ParseSeconds(v, s)) {
                error = "--seconds wants a number of seconds above 0, not '" + v + "'";
                return false;
            }
            o.seconds = s;
        } else if (a == "--splash") {
            if (!value(v)) {
                return false;
            }
            char* end = nullptr;
            const double s = std::strtod(v.c_str(), &end);
            // ParseSeconds isn't used because it refuses 0, which is a valid splash time. Empty
            // text needs its own test: strtod would return 0 with end on the terminator, just as
            // for a real "0". Writing the range as a negated condition also refuses NaN, for which
            // both comparisons are false.
            if (v.empty() || *end != '\0' || !(s >= 0 && s <= 10)) {
                error = "--splash wants 0 to 10 seconds, not '" + v + "'";
                return false;
            }
            o.splashSeconds = s;
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!value(v)) {
                return false;
            }
            if (!ParseUnsigned(v, s)) {
                error =
                    "--seed wants a whole number from 0 to 18446744073709551615, not '" + v + "'";
                return false;
            }
            o.seed = s;
        } else if (a == "--powers") {
            if (!value(v)) {
                return false;
            }
            if (!ParsePowers(v, o.powers)) {
                error =
                    "--powers wants up to four different power kinds 0..8 separated by "
                    "commas, not '" +
                    v + "'";
                return false;
            }
        } else if (a == "--data-dir") {
            if (!value(v)) {
                return false;
            }
            o.dataDir = v;
        } else if (a == "--random-input") {
            o.randomInput = true;
        } else if (a == "--content-dir") {
            if (!value(v)) {
                return false;
            }
            o.contentDir = v;
        } else if (a == "--log-level") {
            if (!value(v)) {
                return false;
            }
            if (v == "debug") {
                o.logLevel = engine::LogLevel::Debug;
            } else if (v == "warning") {
                o.logLevel = engine::LogLevel::Warning;
            } else if (v == "error") {
                o.logLevel = engine::LogLevel::Error;
            } else {
                error = "--log-level wants debug, warning or error, not '" + v + "'";
                return false;
            }
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // The rules between options start here, once every argument has been read; inside the loop the
    // outcome would depend on the order typed.
    if (o.headless && o.window) {
        error = "--headless and --window exclude each other";
        return false;
    }
    // frames is an optional, so this asks whether it was given, not what its value is.
    if (o.headless && (o.frames || !o.screenshot.empty() || !o.screensDir.empty())) {
        error = "--frames, --screenshot and --screens need a window";
        return false;
    }
    // Without this, a pair given for a one-sided match would have its second skill silently
    // ignored.
    if (botPair && !o.twoPlayer) {
        error = "--bot with two skills needs --two-player";
        return false;
    }
    // Both names are tested because a single --bot value fills bot and bot2 alike, while a pair
    // may hold a style on either side.
    if (o.twoPlayer && (IsPersonStyle(o.bot) || IsPersonStyle(o.bot2))) {
        error = "--bot idle, rusher and casual play one side: not with --two-player";
        return false;
    }
    // The mode starts as Match, so --two-player alone passes, and so does an explicit --mode
    // Match.
    if (o.twoPlayer && o.mode != GameModeManager::Mode::Match) {
        error = "--two-player plays a single match: no --mode but Match";
        return false;
    }
    if (o.randomInput && (!o.headless || o.autoplay)) {
        error = "--random-input needs --headless and no --autoplay";
        return false;
    }
    if (!o.screenshot.empty() && !o.frames) {
        error = "--screenshot needs --frames N (the frame to capture)";
        return false;
    }
    out = std::move(o);
    return true;
}

namespace {

// True when file can be written: it is opened for appending (created if need be, then removed
// again), so nothing existing is changed.
bool Writable(const std::filesystem::path& file, std::string& why) {
    std::error_code ec;
    // Asked first to give a clearer reason than the system's error for opening a folder. The
    // error_code form keeps the file system calls from throwing.
    if (std::filesystem::is_directory(file, ec)) {
        why = "it is a folder";
        return false;
    }
    // Must be read before fopen, since append mode creates a missing file and the two cases could
    // not be told apart afterwards.
    const bool existed = std::filesystem::exists(file, ec);
    std::FILE* f = std::fopen(file.c_str(), "ab");
    if (f == nullptr) {
        why = std::strerror(errno);
        return false;
    }
    std::fclose(f);
    if (!existed) {
        // Removes only the empty file made by this probe. A failure to remove it is ignored, as
        // the path has already proved writable.
        std::filesystem::remove(file, ec);
    }
    return true;
}

}  // namespace

// Stops at the first path that fails, with error set. Paths left empty are skipped, as they mean
// the option was not given.
bool CommandLine::CheckPaths(const Options& o, std::string& error) {
    std::string why;
    if (!o.screenshot.empty() && !Writable(o.screenshot, why)) {
        error = "--screenshot cannot write '" + o.screenshot + "': " + why;
        return false;
    }
    std::error_code ec;
    // The empty test matters: joining an empty path with catalog.json would look in the current
    // folder. A missing folder, a missing file and a failed lookup all give false and share one
    // message.
    if (!o.contentDir.empty() && !std::filesystem::is_regular_file(
                                     std::filesystem::path(o.contentDir) / "catalog.json", ec)) {
        error = "--content-dir '" + o.contentDir + "' is not a content folder (no catalog.json)";
        return false;
    }
    return true;
}

// One long literal joined from its pieces, with the defaults and ranges typed by hand. Changing a
// default in Options or a limit in Parse means changing the matching line here too.
std::string CommandLine::Usage() {
    return "usage: pitch-duel [options]\n"
           "  --headless          run without a window, on the virtual clock\n"
           "  --window            play in a window (the default when a display can be opened)\n"
           "  --quality LEVEL     VERYLOW, LOW or MEDIUM rendering (default LOW)\n"
           "  --window-size WxH   the window's size when it opens (default 1280x720)\n"
           "  --bot SKILL         the autoplay bot in a match: novice, average or expert "
           "(default);\n"
           "                      with --two-player one for each side, e.g. novice,expert;\n"
           "                      idle, rusher or casual: a new player at the keyboard\n"
           "  --two-player        two people on this machine, the second plays the opponent\n"
           "                      (with --autoplay: a bot on each side); starts at the match\n"
           "                      unless --scene says otherwise\n"
           "  --level N           store level N before the run (written to the save)\n"
           "  --stadium N         store stadium N (0 to 2) for the matches (written to the save)\n"
           "  --difficulty-steps N  raise the opponent's stored strength N steps first (saved)\n"
           "  --frames N          render N frames in the window, then exit\n"
           "  --screenshot FILE   with --frames: save the last frame as a PNG\n"
           "  --screens DIR       render every menu screen there is into DIR/<State>.png\n"
           "  --autoplay          a bot plays as a person would: through the menus' buttons\n"
           "                      (from the splash) and the HUD's controls in a match\n"
           "  --matches N         with --autoplay from the menus: play N matches, then stop\n"
           "  --scene NAME        scene to start in: Splash (default), Menus or Match\n"
           "  --mode NAME         Match, VSMode, Tutorial, Knockout or Challenges\n"
           "  --seconds N         stop after N seconds of play time\n"
           "  --splash S          the splash stays S seconds (default 1.5; 0 goes straight on)\n"
           "  --seed N            seed the random source so a run can be repeated\n"
           "  --powers LIST       stock the power card holders, e.g. 0,2,3,8 (3 cards each;\n"
           "                      written to the save, so pair it with --data-dir)\n"
           "  --data-dir DIR      keep the save file in DIR instead of the user's data folder\n"
           "  --random-input      with --headless: random taps, drags and keys (a soak run)\n"
           "  --content-dir DIR   read the game's content (catalog.json, scenes, screens) from "
           "DIR\n"
           "                      (default: PD_CONTENT_DIR, else ../share/pitch-duel from the\n"
           "                      executable's folder)\n"
           "  --ads NETWORK       house (the game's own promotions, default) or none (no ads)\n"
           "  --remote-config URL the remote settings document (http://, https:// or file://)\n"
           "  --analytics-url URL where the analytics events are uploaded (none: kept locally)\n"
           "  --device-profile FILE  play as the device a JSON profile describes\n"
           "  --analytics-report  print the stored analytics events by name and count, and exit\n"
           "  --log-level LEVEL   debug, warning or error (default warning)\n"
           "  --frame-stats       with a window: print frame times, first frame and peak memory\n"
           "  --diagnostics       with a window: open the diagnostics overlay (I toggles it)\n"
           "  --timeline          print the match timeline on stdout in a window too\n"
           "  --version           print the version and the commit it was built from\n"
           "  --help              show this text\n";
}
