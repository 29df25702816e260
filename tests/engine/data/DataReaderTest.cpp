/*
 * Reads small JSON documents through DataReader and checks the stored values and the exact error
 * texts. Readers for nested objects and lists come from a root reader, and a failure anywhere
 * below is read back from that root with the full path of the field. The first failure is the one
 * kept, and later reads then return false and store nothing, so callers can chain reads and check
 * once at the end. The last test covers whole files, where the error begins with the file's path.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/data/DataReader.h"
#include "tests/support/TestSupport.h"

using engine::DataReader;
using engine::Need;

namespace {

// Somewhere for every kind of field to land.
struct Values {
    float f = 0;
    int i = 0;
    bool b = false;
    std::string text;
    engine::Vec3 v;
    engine::Colour colour;
    std::vector<engine::Colour> colours;
    std::vector<std::string> texts;
    // Starts at a value no test document holds for it, so that a store by a failed read would be
    // noticed.
    float pair[2] = {7, 7};
};

// One field read from a small document, wrong in one way: the error text is exact, so that
// every message names its field by the whole path.
TEST(DataReaderTest, EachKindOfFieldNamesItsFault) {
    // A document, one read from it, and the complete error expected. Each read is a lambda because
    // the methods differ in their arguments.
    struct Case {
        const char* document;
        std::function<void(const DataReader&)> read;
        const char* error;  // empty: reads without error
    };
    // Shared by all cases and not reset between them, which does no harm because only the error is
    // compared here, not the stored value.
    Values x;
    // Plain references, not a structured binding: the lambdas capture them, which clang 14
    // refuses for bindings.
    auto& f = x.f;
    auto& i = x.i;
    auto& b = x.b;
    auto& text = x.text;
    auto& v = x.v;
    auto& colour = x.colour;
    auto& colours = x.colours;
    auto& texts = x.texts;
    auto& pair = x.pair;
    // Bounds count as inside the range. The number found is quoted when a number is out of range
    // or not whole; a value of another type gets only what was expected.
    const Case cases[] = {
        {R"({"a": 2.5})", [&](auto& r) { r.Float("a", f, 0, 5); }, ""},
        {R"({"a": 5})", [&](auto& r) { r.Float("a", f, 0, 5); }, ""},  // bounds are inside
        {R"({"a": 5.5})", [&](auto& r) { r.Float("a", f, 0, 5); },
         "a: expected a number between 0 and 5, found 5.5"},
        {R"({"a": "2"})", [&](auto& r) { r.Float("a", f, -0.5f, 5); },
         "a: expected a number between -0.5 and 5"},
        {R"({"a": true})", [&](auto& r) { r.Float("a", f); }, "a: expected a number"},
        {R"({"a": 1e300})", [&](auto& r) { r.Float("a", f); },
         "a: expected a number, found 1e+300"},
        {R"({})", [&](auto& r) { r.Float("a", f, Need::Required); }, "a: missing"},
        {R"({"n": 8.0})", [&](auto& r) { r.Int("n", i, 0, 9); }, ""},
        {R"({"n": 8.5})", [&](auto& r) { r.Int("n", i, 0, 9); },
         "n: expected a whole number between 0 and 9, found 8.5"},
        {R"({"n": 10})", [&](auto& r) { r.Int("n", i, 0, 9); },
         "n: expected a whole number between 0 and 9, found 10"},
        {R"({"n": 1e12})", [&](auto& r) { r.Int("n", i, 0, 9); },
         "n: expected a whole number between 0 and 9, found 1000000000000"},
        {R"({"on": 1})", [&](auto& r) { r.Bool("on", b); }, "on: expected true or false"},
        {R"({"name": ""})", [&](auto& r) { r.Text("name", text); },
         "name: expected a non-empty text"},
        {R"({"name": ["x"]})", [&](auto& r) { r.Text("name", text); },
         "name: expected a non-empty text"},
        {R"({"name": "a name far too long to fit"})", [&](auto& r) { r.Text("name", text, 10); },
         "name: expected a text of at most 10 characters, found 26"},
        {R"({"p": [1, 2]})", [&](auto& r) { r.Vector("p", v); }, "p: expected [x, y, z]"},
        {R"({"p": [1, 2, 3, 4]})", [&](auto& r) { r.Vector("p", v); }, "p: expected [x, y, z]"},
        {R"({"p": [1, "2", 3]})", [&](auto& r) { r.Vector("p", v); }, "p: expected [x, y, z]"},
        {R"({"c": "#12345"})", [&](auto& r) { r.Colour("c", colour); },
         "c: expected a colour \"#rrggbb\""},
        {R"({"cs": ["#ffffff"]})", [&](auto& r) { r.Colours("cs", colours, 2); },
         "cs: expected a list of at least 2 colours"},
        {R"({"cs": ["#ffffff", 7]})", [&](auto& r) { r.Colours("cs", colours, 1); },
         "cs[1]: expected a colour \"#rrggbb\""},
        {R"({"ts": ["a", ""]})", [&](auto& r) { r.Texts("ts", texts); },
         "ts[1]: expected a non-empty text"},
        {R"({"ts": "a"})", [&](auto& r) { r.Texts("ts", texts); }, "ts: expected a list of texts"},
        {R"({"wh": [0, 5]})", [&](auto& r) { r.Floats("wh", pair, 0, 5); }, ""},
        {R"({"wh": [1, 2, 3]})", [&](auto& r) { r.Floats("wh", pair, 0, 5); },
         "wh: expected a list of 2 numbers"},
        {R"({"wh": 1})", [&](auto& r) { r.Floats("wh", pair, 0, 5); },
         "wh: expected a list of 2 numbers"},
        {R"({"wh": [1, "2"]})", [&](auto& r) { r.Floats("wh", pair, 0, 5); },
         "wh[1]: expected a number between 0 and 5"},
        {R"({"wh": [1, 6.5]})", [&](auto& r) { r.Floats("wh", pair, 0, 5); },
         "wh[1]: expected a number between 0 and 5, found 6.5"},
        // Nesting: the path is every step down.
        {R"({"a": {"b": [{"c": 1}, {"c": "x"}]}})",
         [&](auto& r) {
             // Entry 0 holds the number 1 and reads well; entry 1 holds a text and fails, which
             // gives the path a.b[1].c.
             const DataReader list = r.Object("a").List("b");
             for (std::size_t k = 0; k < list.size(); ++k) {
                 list.Item(k).Float("c", f);
             }
         },
         "a.b[1].c: expected a number"},
        {R"({"a": [1]})", [&](auto& r) { r.List("a").Item(0).Float("c", f); },
         "a[0]: expected an object"},
        {R"({"a": []})", [&](auto& r) { r.Object("a"); }, "a: expected an object"},
        {R"({"a": {}})", [&](auto& r) { r.List("a"); }, "a: expected a list"},
        {R"({"a": [{}]})", [&](auto& r) { r.List("a", 2, 2); }, "a: expected 2 entries, found 1"},
        {R"({"a": []})", [&](auto& r) { r.List("a", 1, DataReader::kAnySize); },
         "a: expected at least 1 entry, found 0"},
        {R"({"a": [{}, {}, {}]})", [&](auto& r) { r.List("a", 1, 2); },
         "a: expected between 1 and 2 entries, found 3"},
        {R"({"a": {"b": 1, "c": 2}})", [&](auto& r) { r.Object("a").Only({"b"}); },
         "a: unknown field \"c\""},
        {R"({"a": {"b": 1}})", [&](auto& r) { r.Object("a").Fail("b", "too small"); },
         "a.b: too small"},
        {R"({"a": {"b": 1}})", [&](auto& r) { r.Object("a").Fail("does not add up"); },
         "a: does not add up"},
        {R"({"a": 1})", [&](auto& r) { r.Fail("not today"); }, "document: not today"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // Every case parses afresh, because a reader that has failed once refuses everything
        // after.
        const DataReader r = DataReader::Parse(c.document);
        c.read(r);
        // Asked of the root even where the read went through nested readers, so they must all
        // report to the same place.
        EXPECT_EQ(r.error(), c.error);
        // The two must agree: ok() is true exactly when the error text is empty.
        EXPECT_EQ(r.ok(), std::string(c.error).empty());
    }
}

TEST(DataReaderTest, ValuesAreStoredOnlyWhenGoodAndDefaultsStandWhenLeftOut) {
    const DataReader r = DataReader::Parse(
        R"({"f": 1.5, "i": 3, "b": true, "t": "Leo", "v": [1, 2, 3], "c": "#ff0000",
            "cs": ["#000000", "#ffffff"], "ts": ["x", "y"], "bad": "x"})");
    Values x;
    float kept = 7;
    // The chain stops at the first read that returns false, so a single true means all eight
    // succeeded.
    EXPECT_TRUE(r.Float("f", x.f) && r.Int("i", x.i, 0, 5) && r.Bool("b", x.b) &&
                r.Text("t", x.text) && r.Vector("v", x.v) && r.Colour("c", x.colour) &&
                r.Colours("cs", x.colours, 2) && r.Texts("ts", x.texts));
    EXPECT_EQ(x.f, 1.5f);
    EXPECT_EQ(x.i, 3);
    EXPECT_TRUE(x.b);
    EXPECT_EQ(x.text, "Leo");
    EXPECT_EQ(x.v.z, 3.0f);
    // The red part ff is the largest a byte can hold and becomes 1.0.
    EXPECT_EQ(x.colour.r, 1.0f);
    EXPECT_EQ(x.colours.size(), 2u);
    EXPECT_EQ(x.texts, (std::vector<std::string>{"x", "y"}));

    // Left out: true, and the value already there stands.
    EXPECT_TRUE(r.Float("missing", kept, 0, 1));
    EXPECT_EQ(kept, 7.0f);
    // An absent optional object asks for nothing, not even its required fields.
    EXPECT_TRUE(r.Object("camera").Float("speed", kept, Need::Required));
    // An absent list has no entries, so a loop over it simply does not run.
    EXPECT_EQ(r.Object("camera").List("views").size(), 0u);
    EXPECT_TRUE(r.ok());

    // A list with one bad number stores none of it.
    const DataReader half = DataReader::Parse(R"({"wh": [1, 9]})");
    EXPECT_FALSE(half.Floats("wh", x.pair, 0, 5));
    EXPECT_EQ(x.pair[0], 7.0f);

    // The first failure is the one kept; after it nothing is read or stored.
    EXPECT_FALSE(r.Float("bad", kept));
    EXPECT_EQ(kept, 7.0f);
    // The field f is a good 1.5 and was read above; it is refused now only because r has already
    // failed.
    EXPECT_FALSE(r.Float("f", kept));
    EXPECT_EQ(kept, 7.0f);
    EXPECT_FALSE(r.Text("missing", x.text, Need::Required));
    r.Fail("later");
    // Neither the missing required text nor the explicit Fail has replaced the first message.
    EXPECT_EQ(r.error(), "bad: expected a number");
}

TEST(DataReaderTest, TheFileIsNamedAndABrokenDocumentIsTheFirstError) {
    testing_support::TempDir dir;
    // Each stream is a temporary that closes at the end of its statement, so the file is complete
    // before it is loaded.
    std::ofstream(dir / "good.json") << R"({"speed": 7})";
    // Ten characters and then the end of the text, which is why the fault is reported at column
    // 11.
    std::ofstream(dir / "torn.json") << R"({"speed": )";
    std::ofstream(dir / "list.json") << R"([1, 2])";
    std::ofstream(dir / "huge.json") << R"({"speed": 1e999})";  // beyond any double
    const std::string good = (dir / "good.json").string();

    const DataReader r = DataReader::Load(good);
    float speed = 0;
    EXPECT_FALSE(r.Float("speed", speed, 0, 5));
    EXPECT_EQ(r.error(), good + ": speed: expected a number between 0 and 5, found 7");

    // Each error is only the beginning of what follows the path, so an entry may stop before the
    // parser's own wording, as the one for huge.json does.
    const struct {
        std::string file;
        std::string error;
    } broken[] = {
        {"torn.json", ": not valid JSON: line 1, column 11"},
        {"list.json", ": document: expected an object"},
        {"missing.json", ": cannot be read"},
        {"folder.json", ": is a folder, not a data file"},
        {"huge.json", ": not valid JSON: "},
        // The parser would stop at the NUL and never see what follows it.
        {"nul-then-garbage.json", ": not valid JSON: a NUL byte at offset 12"},
        {"nul-at-end.json", ": not valid JSON: a NUL byte at offset 12"},
        {"fifo.json", ": is not a regular file"},
    };
    // The lengths are given because a plain C string would end at the NUL. The object takes 12
    // characters, offsets 0 to 11, so the NUL sits at offset 12; four more characters make 17
    // here, and the file below ends with the NUL at 13.
    std::ofstream(dir / "nul-then-garbage.json") << std::string("{\"speed\": 7}\0 {{{", 17);
    std::ofstream(dir / "nul-at-end.json") << std::string("{\"speed\": 7}\0", 13);
    // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would hang the
    // test. Load has to look at the kind of file first.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "folder.json");
    for (const auto& b : broken) {
        SCOPED_TRACE(b.file);
        const std::string path = (dir / b.file).string();
        const DataReader doc = DataReader::Load(path);
        EXPECT_FALSE(doc.ok());
        // Found at position 0 means the message starts with the path and the expected text.
        EXPECT_EQ(doc.error().rfind(path + b.error, 0), 0u) << doc.error();
        // Reads on it do nothing and change nothing.
        float kept = 3;
        EXPECT_FALSE(doc.Float("speed", kept));
        EXPECT_EQ(kept, 3.0f);
        // Even a document that failed to load hands out an empty list, so code that loops over it
        // needs no check of its own.
        EXPECT_EQ(doc.List("speed").size(), 0u);
    }

    // A document already parsed reads the same, with or without a source name.
    const nlohmann::json parsed = nlohmann::json::parse(R"({"speed": "fast"})");
    EXPECT_FALSE(DataReader(parsed).Float("speed", speed));
    // The error is asked of the reader that Object returned, not of the root, and carries the
    // source name as well.
    EXPECT_EQ(DataReader(parsed, "tuning").Object("speed").error(),
              "tuning: speed: expected an object");
    // The same complaint as for list.json, without a name in front because none was given.
    EXPECT_EQ(DataReader(nlohmann::json::array()).error(), "document: expected an object");
}

}  // namespace
