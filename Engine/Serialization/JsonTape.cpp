/*
 * Checks a JSON text in one recursive pass and lays its values out as a flat node list, then
 * decodes strings and rebuilds trees from that list on demand. Build hands the text to a Builder,
 * whose one cursor moves forward through the text while each value appends its node, a container
 * before its contents. Any refusal stops the whole pass and leaves a partial list, so the nodes
 * may be read only after Build returned true. String and Tree repeat none of the checks and rely
 * on that pass.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Engine/Serialization/JsonInput.h"

namespace Engine::detail {
namespace {

using Type = JsonTape::Type;
using Node = JsonTape::Node;

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The four hex digits at `p` (which has at least four bytes), or -1.
int Hex4(const char* p) {
    // The digits are taken from high to low, so 20AC gives 0x20AC; one bad digit spoils the whole
    // group.
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = Hex(p[i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Appends one code point as one to four bytes: the lead byte carries the top bits and each later
// byte six more. For example 0x20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

class Builder {
public:
    // The start of the text is kept apart from the cursor because string offsets count from it,
    // including a skipped byte order mark.
    Builder(std::string_view text, std::vector<Node>& nodes)
        : p(text.data()), begin(text.data()), end(text.data() + text.size()), nodes(nodes) {}

    bool Document() {
        // A byte order mark is allowed before the value, as the library allows it.
        if (end - p >= 3 && p[0] == '\xEF' && p[1] == '\xBB' && p[2] == '\xBF') p += 3;
        if (!Value(0)) return false;
        SkipSpace();
        // Only spaces may follow the value, so a text such as "1 2" is refused here.
        return p == end;
    }

private:
    static constexpr int kMaxDepth = JsonText::kMaxDepth;
    // Members an object's keys are compared one by one against; larger objects are checked when closed.
    static constexpr std::uint32_t kLinearKeys = 32;

    void SkipSpace() {
        while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    }

    // Returns an index and not a reference, since later pushes may reallocate the list while a
    // container is still open.
    std::uint32_t Push(Type type) {
        nodes.emplace_back();
        nodes.back().type = type;
        nodes.back().u = 0;
        return static_cast<std::uint32_t>(nodes.size() - 1);
    }

    bool Value(int depth) {
        SkipSpace();
        if (p == end) return false;
        switch (*p) {
            case '{':
                return Object(depth);
            case '[':
                return Array(depth);
            case '"':
                return String(false);
            case 't':
                return Literal("true", Type::True);
            case 'f':
                return Literal("false", Type::False);
            case 'n':
                return Literal("null", Type::Null);
            default:
                // Number also refuses whatever cannot start a value. That is how the bracket after
                // a trailing comma, as in [1,], ends in failure.
                return Number();
        }
    }

    bool Literal(std::string_view word, Type type) {
        if (static_cast<std::size_t>(end - p) < word.size() || std::string_view(p, word.size()) != word)
            return false;
        p += word.size();
        Push(type);
        // Without this check "truex" would pass as true with a stray x behind it.
        return Ends();
    }

    // A scalar ends at a separator, a bracket, space or the end of the text.
    bool Ends() const {
        return p == end || *p == ',' || *p == ']' || *p == '}' || *p == ' ' || *p == '\n' || *p == '\r' ||
               *p == '\t';
    }

    bool Array(int depth) {
        // The outermost value has depth 0, so exactly kMaxDepth containers may be nested. The
        // bound also limits the recursion on the call stack.
        if (depth >= kMaxDepth) return false;
        ++p;
        // The node goes in before the cells so that the first cell sits at the next index; its
        // count and end are filled in once the closing bracket is found.
        const std::uint32_t at = Push(Type::Array);
        std::uint32_t cells = 0;
        SkipSpace();
        if (p != end && *p == ']') {
            ++p;
        } else {
            for (;;) {
                if (!Value(depth + 1)) return false;
                ++cells;
                SkipSpace();
                if (p == end) return false;
                if (*p == ',') {
                    ++p;
                    continue;
                }
                if (*p != ']') return false;
                ++p;
                break;
            }
        }
        nodes[at].count = cells;
        // The end index lets After step over a whole container at once. For [1,[2]] the nodes are
        // array, 1, array, 2: both arrays end at 4 and the outer one counts 2 cells, not 3.
        nodes[at].end = nodes.size();
        return true;
    }

    bool Object(int depth) {
        if (depth >= kMaxDepth) return false;
        ++p;
        const std::uint32_t at = Push(Type::Object);
        // Keys of all open objects share one list. This object owns the part from here on, and a
        // nested object adds its own behind it and removes them when it closes.
        const std::size_t firstKey = keys.size();
        std::uint32_t members = 0;
        SkipSpace();
        if (p != end && *p == '}') {
            ++p;
        } else {
            for (;;) {
                SkipSpace();
                if (p == end || *p != '"' || !String(true)) return false;
                // String has just pushed the key, so it is the last node. The view points into the
                // text and stays valid when the node list grows.
                const std::string_view key = JsonTapeKey(nodes.back());
                // A repeated name reads differently from the library's tree (the last value, at the first
                // place): such texts take the tree.
                if (members < kLinearKeys)
                    for (std::size_t k = firstKey; k < keys.size(); ++k)
                        if (keys[k] == key) return false;
                keys.push_back(key);
                SkipSpace();
                if (p == end || *p != ':') return false;
                ++p;
                if (!Value(depth + 1)) return false;
                ++members;
                SkipSpace();
                if (p == end) return false;
                if (*p == ',') {
                    ++p;
                    continue;
                }
                if (*p != '}') return false;
                ++p;
                break;
            }
        }
        // With 32 members or fewer every key was already compared as it came in. From the 33rd on
        // the comparison is skipped, so the whole set is sorted here and equal names end up side
        // by side. Sorting may disturb the order because these keys are dropped right after, while
        // the nodes keep the text order.
        if (members > kLinearKeys) {
            std::sort(keys.begin() + static_cast<std::ptrdiff_t>(firstKey), keys.end());
            if (std::adjacent_find(keys.begin() + static_cast<std::ptrdiff_t>(firstKey), keys.end()) !=
                keys.end())
                return false;
        }
        // The enclosing object's keys must be last again before it reads its next member.
        keys.resize(firstKey);
        nodes[at].count = members;
        nodes[at].end = nodes.size();
        return true;
    }

    std::string_view JsonTapeKey(const Node& n) const { return {begin + n.offset, n.count}; }

    // A string as the library checks it: no raw control characters, known escapes only, \u escapes with
    // their surrogates paired, well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
    // Keys must hold no escapes.
    bool String(bool key) {
        ++p;
        const char* start = p;
        bool escaped = false;
        for (;;) {
            if (p == end) return false;
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"') break;
            if (c < 0x20) return false;
            if (c == '\\') {
                if (key) return false;
                escaped = true;
                // Escape moves past the whole sequence, so an escaped quote is never taken for the
                // closing one.
                if (!Escape()) return false;
                continue;
            }
            if (c < 0x80) {
                ++p;
                continue;
            }
            if (!Utf8(c)) return false;
        }
        // The length counts raw bytes between the quotes, with escapes still undecoded: a\n
        // written as an escape counts 3, though it decodes to 2 characters.
        const std::size_t length = static_cast<std::size_t>(p - start);
        ++p;
        const std::uint32_t at = Push(Type::String);
        nodes[at].escaped = escaped;
        nodes[at].count = static_cast<std::uint32_t>(length);
        nodes[at].offset = static_cast<std::uint64_t>(start - begin);
        // A key is followed by a colon, which Ends does not accept; Object checks for it instead.
        return key || Ends();
    }

    bool Escape() {
        if (end - p < 2) return false;
        switch (p[1]) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
                p += 2;
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        if (end - p < 6) return false;
        const int code = Hex4(p + 2);
        // A low surrogate may not come first; it is accepted only as the second half of a pair
        // below.
        if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF)) return false;
        p += 6;
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (end - p < 6 || p[0] != '\\' || p[1] != 'u') return false;
            const int low = Hex4(p + 2);
            // Hex4's -1 for bad digits falls below the range too, so this one test covers both
            // cases.
            if (low < 0xDC00 || low > 0xDFFF) return false;
            p += 6;
        }
        return true;
    }

    bool Utf8(unsigned char lead) {
        // Tests the byte i places after the lead, and fails when the text ends before it, so a
        // cut-off sequence is never read past the end.
        auto in = [&](std::ptrdiff_t i, unsigned char lo, unsigned char hi) {
            if (end - p <= i) return false;
            const auto b = static_cast<unsigned char>(p[i]);
            return b >= lo && b <= hi;
        };
        int length = 0;
        bool ok = false;
        // The second byte's range carries the special cases: from A0 after E0 and from 90 after F0
        // rules out overlong forms, up to 9F after ED rules out surrogates, and up to 8F after F4
        // stops at U+10FFFF. Leads 80 to C1 and F5 to FF match no branch and fail.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, ok = in(1, 0x80, 0xBF);
        } else if (lead == 0xE0) {
            length = 3, ok = in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF);
        } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
            length = 3, ok = in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF);
        } else if (lead == 0xED) {
            length = 3, ok = in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF);
        } else if (lead == 0xF0) {
            length = 4, ok = in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF);
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            length = 4, ok = in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF);
        } else if (lead == 0xF4) {
            length = 4, ok = in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF);
        }
        if (!ok) return false;
        p += length;
        return true;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, held as the library holds it: a whole number as an
    // unsigned (no sign) or signed integer while it fits 64 bits, anything else as a float.
    bool Number() {
        const char* start = p;
        const bool negative = *p == '-';
        if (negative) ++p;
        if (p == end || *p < '0' || *p > '9') return false;
        std::uint64_t magnitude = 0;
        bool overflow = false;
        // A leading zero stands alone: in "01" the cursor stops at the 1 and the Ends check below
        // refuses the text.
        if (*p == '0') {
            ++p;
        } else {
            while (p != end && *p >= '0' && *p <= '9') {
                const auto digit = static_cast<std::uint64_t>(*p - '0');
                // Tested before multiplying, as the product would wrap unnoticed. After
                // 1844674407370955161 a digit 5 still fits and a 6 overflows. The scan goes on
                // regardless, because the digits may still be read as a float.
                if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) overflow = true;
                magnitude = magnitude * 10 + digit;
                ++p;
            }
        }
        bool whole = true;
        if (p != end && *p == '.') {
            whole = false;
            ++p;
            if (p == end || *p < '0' || *p > '9') return false;
            while (p != end && *p >= '0' && *p <= '9') ++p;
        }
        if (p != end && (*p == 'e' || *p == 'E')) {
            whole = false;
            ++p;
            if (p != end && (*p == '+' || *p == '-')) ++p;
            if (p == end || *p < '0' || *p > '9') return false;
            while (p != end && *p >= '0' && *p <= '9') ++p;
        }
        if (!Ends()) return false;
        if (whole && !overflow) {
            if (!negative) {
                Push(Type::Unsigned);
                nodes.back().u = magnitude;
                return true;
            }
            // The signed range reaches one further below zero than above it, so
            // -9223372036854775808 is still an integer while -9223372036854775809 becomes a float.
            if (magnitude <= std::uint64_t(1) << 63) {
                Push(Type::Signed);
                // Subtracting in unsigned arithmetic avoids negating the lowest value as a signed
                // number, which would overflow.
                nodes.back().i = static_cast<std::int64_t>(0 - magnitude);
                return true;
            }
        }
        float value = 0;
        if (!Float(start, p, value)) return false;
        Push(Type::Float);
        nodes.back().f = value;
        return true;
    }

    // The float the library reads (strtof's correctly rounded value); a number too large for a float is
    // an error there.
    static bool Float(const char* first, const char* last, float& value) {
        const auto [ptr, ec] = std::from_chars(first, last, value);
        const bool plain = ec == std::errc() && ptr == last && (value == 0.f || std::isnormal(value)) &&
                           std::fabs(value) < 1e38f;
        if (!plain) {
            // Below the normal range or near its top: strtof decides, as it does for the library.
            char buffer[128];
            const auto length = static_cast<std::size_t>(last - first);
            // strtof needs a terminated string and the text has no terminator after the number,
            // hence the copy. A number of 128 characters or more does not fit and is refused,
            // which sends the text to the tree.
            if (length >= sizeof buffer) return false;
            std::copy(first, last, buffer);
            buffer[length] = '\0';
            value = std::strtof(buffer, nullptr);
        }
        // 1e39 comes back from strtof as infinity and is refused, while 1e-50 comes back as zero
        // and is accepted.
        return std::isfinite(value);
    }

    const char* p;
    const char* begin;
    const char* end;
    std::vector<Node>& nodes;
    std::vector<std::string_view> keys;  // of the objects being read, innermost last
};

}  // namespace

bool JsonTape::Build(std::string_view source) {
    // Only a view is kept, so the caller's text must outlive the tape and all reads from it.
    text = source;
    nodes.clear();
    // Node indices, counts and string lengths are 32 bits wide. Each node takes at least one byte
    // of text, so this bound keeps them all in range.
    if (source.size() >= std::numeric_limits<std::uint32_t>::max()) return false;
    nodes.reserve(source.size() / 6 + 4);
    Builder builder(source, nodes);
    return builder.Document();
}

void JsonTape::String(const Node& n, std::string& out) const {
    const std::string_view raw = Raw(n);
    if (!n.escaped) {
        out.assign(raw.data(), raw.size());
        return;
    }
    out.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        // A backslash is always followed by another character here, since Escape accepted the
        // sequence during the build.
        const char e = raw[++i];
        switch (e) {
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                auto code = static_cast<std::uint32_t>(Hex4(raw.data() + i + 1));
                // At this point i is on the last digit of the first half, so the backslash and u
                // of the second half are at i + 1 and i + 2 and its digits start at i + 3. D83D
                // and DE00 combine to 0x10000 + 0xF400 + 0x200 = 0x1F600.
                i += 4;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    const auto low = static_cast<std::uint32_t>(Hex4(raw.data() + i + 3));
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    // Stops on the last digit of the pair; the loop's own step then moves to the
                    // next character.
                    i += 6;
                }
                AppendUtf8(out, code);
                break;
            }
            default:  // '"', '\\' and '/'
                out += e;
                break;
        }
    }
}

Json JsonTape::Tree(std::uint32_t index) const {
    const Node& n = nodes[index];
    switch (n.type) {
        case Type::Null:
            return Json();
        case Type::False:
            return Json(false);
        case Type::True:
            return Json(true);
        case Type::Signed:
            return Json(n.i);
        case Type::Unsigned:
            return Json(n.u);
        case Type::Float:
            return Json(n.f);
        case Type::String: {
            std::string s;
            String(n, s);
            return Json(std::move(s));
        }
        case Type::Array: {
            Json cells = Json::array();
            // The next cell is found through After, because a cell that is itself a container
            // spans several nodes.
            for (std::uint32_t i = 0, at = index + 1; i < n.count; ++i, at = After(at))
                cells.push_back(Tree(at));
            return cells;
        }
        case Type::Object: {
            Json members = Json::object();
            // A key takes one node with its value right behind it, so the next key comes after the
            // value's end. Raw bytes serve as the name because keys with escapes were refused.
            for (std::uint32_t i = 0, at = index + 1; i < n.count; ++i, at = After(at + 1))
                members[std::string(Raw(nodes[at]))] = Tree(at + 1);
            return members;
        }
    }
    return Json();
}

const char* TapeInput::KindName() const {
    // Both bool tags share one name, as do both integer tags, so a message does not depend on the
    // value or its sign.
    switch (type()) {
        case Type::Null:
            return "null";
        case Type::Object:
            return "an object";
        case Type::Array:
            return "an array";
        case Type::String:
            return "a string";
        case Type::False:
        case Type::True:
            return "a bool";
        case Type::Signed:
        case Type::Unsigned:
            return "an integer";
        case Type::Float:
            return "a number";
    }
    return "an unexpected value";
}

}  // namespace Engine::detail
