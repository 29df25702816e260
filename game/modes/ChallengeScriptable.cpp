/*
 * Reads challenge definitions from JSON text into ChallengeScriptable objects and checks them
 * against the size of the pitch. LoadAll goes through the numbered files and gives each text to
 * Parse, which reads the plain fields, then the places of each objective and the props of each
 * level through ReadPlace and ReadProp. Errors gather in the document's DataReader; the result is
 * handed over when none was recorded. A file that fails is logged and leaves its slot empty.
 */
#include "game/modes/ChallengeScriptable.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/data/DataReader.h"

using engine::DataReader;
using engine::Need;
using engine::Str;

namespace {

// The order has to match EndPoint: Parse casts the index of the name to the enum and EndPointName
// goes the other way, so "BoxHit" at index 2 is EndPoint::BoxHit. A new end point goes in the same
// place in both.
constexpr const char* kEndPointNames[] = {
    "ArriveAtPoint",          "BallIsShot",  "BoxHit",      "Goal",
    "SnatchingBall",          "SlideAndHit", "ShootTarget", "FreezeOpAndShootTarget",
    "FreezeGKAndShootTarget", "Match"};
// In the order of Prop::Kind, for the cast in ReadProp. The error text there lists the names by
// hand and has to follow a change here.
constexpr const char* kPropNames[] = {"FinishArea", "BoxPile", "RedCone",
                                      "Obstacle",   "RedArea", "Coin"};

// Room for a place on the pitch and a little beyond it (a footballer may start in a goal mouth).
constexpr float kMargin = 1.5f;

// The limits are inclusive: with halfLength 10 and a margin of 1.5, x may run from -11.5 to 11.5.
// The height has fixed limits that the margin does not widen. A NaN coordinate fails its
// comparison and so counts as outside.
bool InsidePitch(engine::Vec3 p, float halfLength, float halfWidth, float margin) {
    return std::abs(p.x) <= halfLength + margin && std::abs(p.z) <= halfWidth + margin &&
           p.y >= -0.5f && p.y <= 5;
}

// What the place and prop readers need besides their own item. It holds doc by reference, so it
// must not outlive the reader.
struct Reading {
    const DataReader& doc;
    float halfLength, halfWidth;
};

// True means that nothing is wrong, not that a place was read: an absent optional key returns true
// and leaves out as it was. A key that is present has to hold a good place, even an optional one.
bool ReadPlace(const Reading& r, const DataReader& config, const char* key, Need need,
               std::optional<ChallengeScriptable::Place>& out) {
    if (need == Need::Optional && !config.Has(key)) {
        return true;
    }
    const DataReader place = config.Object(key, Need::Required);
    ChallengeScriptable::Place p;
    if (!place.Vector("position", p.position, Need::Required) ||
        !place.Float("yaw", p.yaw, -360, 360)) {
        return false;
    }
    if (!InsidePitch(p.position, r.halfLength, r.halfWidth, kMargin)) {
        return place.Fail("position", "lies outside the pitch");
    }
    // Assigned last, so a place that failed a check does not reach the caller.
    out = p;
    return true;
}

bool ReadProp(const Reading& r, const DataReader& item, ChallengeScriptable::Prop& out) {
    std::string kind;
    if (!item.Text("kind", kind, Need::Required)) {
        return false;
    }
    bool known = false;
    for (std::size_t i = 0; i < std::size(kPropNames); ++i) {
        if (kind == kPropNames[i]) {
            out.kind = static_cast<ChallengeScriptable::Prop::Kind>(i);
            known = true;
        }
    }
    if (!known) {
        return item.Fail("kind",
                         "is not a prop (FinishArea, BoxPile, RedCone, Obstacle, "
                         "RedArea or Coin): " +
                             kind);
    }
    // Starts from the Prop defaults, so a prop without a size keeps 1 by 1 by 1. The lower bound
    // of 0.05 rules out flat and negative volumes.
    float size[3] = {out.size.x, out.size.y, out.size.z};
    if (!item.Vector("position", out.position, Need::Required) ||
        !item.Floats("size", size, 0.05f, 20) || !item.Int("rows", out.rows, 1, 5)) {
        return false;
    }
    out.size = {size[0], size[1], size[2]};
    // Every part of the prop must stand on the pitch, not only its middle.
    const float reach = std::max(out.size.x, out.size.z) / 2;
    // Both axes shrink by half the longer side: a prop of 2 by 4 has a reach of 2, so on a half
    // length of 10 its middle may lie up to 8 from the centre. The margin is 0 here, unlike for
    // the footballers' places.
    if (!InsidePitch(out.position, r.halfLength - reach, r.halfWidth - reach, 0)) {
        return item.Fail("position", "puts the prop outside the pitch");
    }
    return true;
}

}  // namespace

const char* ChallengeScriptable::EndPointName(EndPoint point) {
    // A negative value turns into a very large unsigned one, so one comparison catches both ends
    // and yields "?".
    const auto i = static_cast<std::size_t>(point);
    return i < std::size(kEndPointNames) ? kEndPointNames[i] : "?";
}

// An index outside the list is pulled to its nearest end: with 3 entries, -1 gives entry 0 and 7
// gives entry 2. The list must not be empty, or size() - 1 would wrap round; Parse sees to that by
// asking for at least one entry.
const ChallengeScriptable::ChallengeConfig& ChallengeScriptable::Config(int i) const {
    // The controller only asks for objectives the definition has (checked when it was read).
    const std::size_t at =
        std::min(static_cast<std::size_t>(std::max(i, 0)), challengeConfig.size() - 1);
    return challengeConfig[at];
}

bool ChallengeScriptable::Parse(const std::string& text, const std::string& source,
                                float halfLength, float halfWidth, ChallengeScriptable& out,
                                std::string& error) {
    error.clear();
    // Failed reads and calls to Fail are remembered by this reader, so many results below go
    // unchecked and doc.ok() is asked instead.
    const DataReader doc = DataReader::Parse(text, source);
    const Reading r{doc, halfLength, halfWidth};
    ChallengeScriptable c;
    doc.Only({"ChallengeNo", "endPoint", "hasMangerInstruc", "matchSeconds", "objective",
              "challengeConfig", "level"});
    doc.Int("ChallengeNo", c.ChallengeNo, 0, kCount - 1);
    doc.Bool("hasMangerInstruc", c.hasMangerInstruc);
    // The range starts at 10, so the default of 0, which keeps the scene's match length, comes
    // from leaving the field out.
    doc.Float("matchSeconds", c.matchSeconds, 10, 600);
    std::string point;
    if (doc.Text("endPoint", point, Need::Required)) {
        bool known = false;
        for (std::size_t i = 0; i < std::size(kEndPointNames); ++i) {
            if (point == kEndPointNames[i]) {
                c.endPoint = static_cast<EndPoint>(i);
                known = true;
            }
        }
        if (!known) {
            doc.Fail("endPoint", "is not an end point: " + point);
        }
    }
    doc.Texts("objective", c.objective, Need::Required);
    const DataReader configs = doc.List("challengeConfig", 1, 8, Need::Required);
    const DataReader levels = doc.List("level", 1, 8, Need::Required);
    // Too few objectives get a message of their own: 2 for 3 levels ends here, while 3 for 2
    // levels, or a differing number of configs, goes to the branch below. Past both checks one
    // index fits all three lists.
    if (doc.ok() && c.objective.size() < levels.size()) {
        doc.Fail("objective",
                 Str("names ", c.objective.size(), " objectives for ", levels.size(), " levels"));
    } else if (doc.ok() &&
               (c.objective.size() != levels.size() || configs.size() != levels.size())) {
        doc.Fail("challengeConfig",
                 Str("wants one entry per objective: ", configs.size(), " for ", c.objective.size(),
                     " objectives and ", levels.size(), " levels"));
    }
    for (std::size_t i = 0; doc.ok() && i < configs.size(); ++i) {
        const DataReader item = configs.Item(i);
        item.Only({"playerPosition", "opponentPosition", "ballPosition", "redArea"});
        // ReadPlace fills an optional but playerPosition is a plain Place, so it is read aside and
        // copied over once all four reads succeed; by then player holds a value.
        std::optional<Place> player;
        ChallengeConfig config;
        if (ReadPlace(r, item, "playerPosition", Need::Required, player) &&
            ReadPlace(r, item, "opponentPosition", Need::Optional, config.opponentPosition) &&
            ReadPlace(r, item, "ballPosition", Need::Optional, config.ballPosition) &&
            ReadPlace(r, item, "redArea", Need::Optional, config.redArea)) {
            config.playerPosition = *player;
        }
        // Pushed after a failed read as well; the loop then stops on doc.ok() and c is dropped as
        // a whole.
        c.challengeConfig.push_back(config);
    }
    for (std::size_t i = 0; doc.ok() && i < levels.size(); ++i) {
        const DataReader item = levels.Item(i);
        // A level may have no props at all. The cap counts entries, not bodies: a pile of 5 rows
        // is one entry but 5 + 4 + 3 + 2 + 1 = 15 boxes.
        const DataReader props = item.List("props", 0, kMaxProps);
        Level level;
        for (std::size_t p = 0; doc.ok() && p < props.size(); ++p) {
            const DataReader propItem = props.Item(p);
            propItem.Only({"kind", "position", "size", "rows"});
            Prop prop;
            if (ReadProp(r, propItem, prop)) {
                level.props.push_back(prop);
            }
        }
        c.level.push_back(level);
    }
    if (!doc.ok()) {
        error = doc.error();
        return false;
    }
    out = std::move(c);
    return true;
}

ChallengeScriptable::Set ChallengeScriptable::LoadAll(float halfLength, float halfWidth) {
    Set set;
    for (int n = 0; n < kCount; ++n) {
        // The number in the file name decides the slot; ChallengeNo inside the file plays no part.
        const std::string relative = Str("challenges/", n, ".json");
        const auto file = engine::Paths::Content(relative);
        std::string text;
        // Made anew for each file, so a definition that failed leaves nothing behind for the next
        // one.
        ChallengeScriptable c;
        std::string error;
        if (!engine::ReadFileText(file, engine::kDataFileMaxBytes, text, error)) {
            // The path is added here for a file that could not be read; Parse is given the
            // relative name as its source, so its message goes out without the path.
            engine::Log::Error(Str("challenge ", n, " left out: ", file.string(), ": ", error));
        } else if (!Parse(text, relative, halfLength, halfWidth, c, error)) {
            engine::Log::Error(Str("challenge ", n, " left out: ", error));
        } else {
            set[static_cast<std::size_t>(n)] = std::move(c);
        }
    }
    return set;
}
