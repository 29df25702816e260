/*
 * Turns a label's string into coloured runs, and helps to place and shorten it. ParseRuns does the
 * main work: Runs gives it the label's colour and multiplies the tint in afterwards, while
 * PlainText keeps only the characters. A tag that cannot be read stays in the result as ordinary
 * text.
 */
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// Merges neighbouring pieces of one colour and drops empty ones, so an empty tag pair leaves no
// run behind.
void Append(std::vector<TextRun>& runs, std::string_view piece, Colour colour) {
    if (piece.empty()) {
        return;
    }
    if (!runs.empty() && runs.back().color == colour) {
        runs.back().text.append(piece);
        return;
    }
    runs.push_back({std::string(piece), colour});
}

// "<color=#rrggbb>" at the start of rest: its length and colour, or 0 when it is no tag.
std::size_t OpenTag(std::string_view rest, Colour& colour) {
    if (rest.substr(0, kOpen.size()) != kOpen) {
        return 0;
    }
    const std::size_t end = rest.find('>');
    if (end == std::string_view::npos) {
        return 0;
    }
    std::string_view value = rest.substr(kOpen.size(), end - kOpen.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return Colour::Parse(value, colour) ? end + 1 : 0;
}

}  // namespace

std::vector<TextRun> Text::ParseRuns(std::string_view text, Colour base, bool rich) {
    std::vector<TextRun> runs;
    if (!rich) {
        Append(runs, text, base);
        return runs;
    }
    // The base colour is never popped, because a closing tag counts only with another colour above
    // it. So back() is valid throughout, and a stray closing tag is shown as text.
    std::vector<Colour> stack{base};
    std::size_t literalStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        Colour colour;
        std::size_t tagLength = OpenTag(rest, colour);
        const bool closes =
            tagLength == 0 && stack.size() > 1 && rest.substr(0, kClose.size()) == kClose;
        if (closes) {
            tagLength = kClose.size();
        }
        if (tagLength == 0) {
            ++i;  // not markup: the '<' is shown as written
            continue;
        }
        // Must run before the stack changes, as this text still has the old colour. In
        // "a<color=#ff0000>b</color>" the first tag is 15 long, so literalStart moves from 0 to
        // 16, the "b".
        Append(runs, text.substr(literalStart, i - literalStart), stack.back());
        if (closes) {
            stack.pop_back();
        } else {
            // Tagged text fades along with the rest of the label.
            colour.a *= base.a;
            stack.push_back(colour);
        }
        i += tagLength;
        literalStart = i;
    }
    Append(runs, text.substr(literalStart), stack.back());
    return runs;
}

std::vector<TextRun> Text::Runs() const {
    std::vector<TextRun> runs = ParseRuns(text, color, richText);
    for (TextRun& run : runs) {
        run.color = Multiply(run.color, tint());
    }
    return runs;
}

std::string Text::PlainText() const {
    std::string out;
    for (const TextRun& run : ParseRuns(text, Colour{}, richText)) {
        out += run.text;
    }
    return out;
}

Vec2 Text::AlignmentPivot() const {
    // Needs the alignment values to run row by row, three to a row: index 5 gives x 1, y 0.5.
    const int index = static_cast<int>(alignment);
    return {0.5f * static_cast<float>(index % 3), 0.5f * static_cast<float>(index / 3)};
}

std::string Text::Elide(std::string_view text, float width,
                        const std::function<float(std::string_view)>& measure) {
    if (measure(text) <= width) {
        return std::string(text);
    }
    static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
    // Tries the longest cut first, measuring it with the ellipsis attached. If even the ellipsis
    // alone is too wide it is returned anyway, so the result can exceed width.
    std::size_t end = text.size();
    while (end > 0) {
        // Back over one character: its continuation bytes, then its lead byte.
        do {
            --end;
        } while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
        std::string cut(text.substr(0, end));
        cut += kEllipsis;
        if (measure(cut) <= width) {
            return cut;
        }
    }
    return std::string(kEllipsis);
}

}  // namespace engine
