#include "patterns/PatternFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace patternfile {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

void appendCodePoint(std::string& out, uint32_t code) {
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = 0xFFFD;
    }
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

// Calls each(line, number) for every line, without its line break (LF, CRLF or CR).
template <typename Each>
void forEachLine(std::string_view text, Each each) {
    int number = 1;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        each(text.substr(start, stop - start), number++);
        if (stop == text.size()) {
            break;
        }
        start =
            stop + (text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n' ? 2 : 1);
    }
}

// A line that holds a pattern: the pattern up to the first space or tab, the rest its title.
void addPatternLine(std::string_view line, int number, Contents& out) {
    const std::size_t split = line.find_first_of(" \t");
    Entry entry;
    entry.siteswap = std::string(line.substr(0, split));
    if (split != std::string_view::npos) {
        entry.title = std::string(trim(line.substr(split)));
    }
    entry.line = number;
    out.entries.push_back(std::move(entry));
}

void readLines(std::string_view text, std::string_view notPatterns, Contents& out) {
    forEachLine(text, [&](std::string_view raw, int number) {
        const std::string_view line = trim(raw);
        if (!line.empty() && notPatterns.find(line.front()) == std::string_view::npos) {
            addPatternLine(line, number, out);
        }
    });
}

// ---- JSON: just enough to read an array and keep its strings.

class JsonReader {
  public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    bool readArray(Contents& out, std::string& why) {
        skipSpace();
        if (!consume('[')) {
            why = "it is not a JSON list";
            return false;
        }
        skipSpace();
        if (consume(']')) {
            return finish(why);
        }
        for (;;) {
            skipSpace();
            const int line = line_;
            if (peek() == '"') {
                Entry entry;
                if (!readString(entry.siteswap)) {
                    return fail(why);
                }
                entry.line = line;
                out.entries.push_back(std::move(entry));
            } else if (skipValue(0)) {
                ++out.skippedItems;
            } else {
                return fail(why);
            }
            skipSpace();
            if (consume(']')) {
                return finish(why);
            }
            if (!consume(',')) {
                return fail(why);
            }
        }
    }

  private:
    static constexpr int kMaxDepth = 64;

    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    bool consume(char c) {
        if (peek() != c || at_ >= text_.size()) {
            return false;
        }
        ++at_;
        return true;
    }
    void skipSpace() {
        while (at_ < text_.size() && isSpace(text_[at_])) {
            if (text_[at_] == '\n') {
                ++line_;
            }
            ++at_;
        }
    }
    bool fail(std::string& why) const {
        why = "it is not valid JSON (line " + std::to_string(line_) + ")";
        return false;
    }
    bool finish(std::string& why) {
        skipSpace();
        if (at_ != text_.size()) {
            why = "it holds more than one list";
            return false;
        }
        return true;
    }

    bool readHex(uint32_t& code) {
        if (at_ + 4 > text_.size()) {
            return false;
        }
        code = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text_[at_++];
            code <<= 4;
            if (c >= '0' && c <= '9') {
                code |= static_cast<uint32_t>(c - '0');
            } else if (lower(c) >= 'a' && lower(c) <= 'f') {
                code |= static_cast<uint32_t>(lower(c) - 'a' + 10);
            } else {
                return false;
            }
        }
        return true;
    }

    bool readString(std::string& out) {
        if (!consume('"')) {
            return false;
        }
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') {
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) {
                return false;
            }
            const char escaped = text_[at_++];
            switch (escaped) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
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
                    uint32_t code = 0;
                    if (!readHex(code)) {
                        return false;
                    }
                    uint32_t low = 0;
                    if (code >= 0xD800 && code < 0xDC00 && text_.substr(at_, 2) == "\\u") {
                        const std::size_t mark = at_;
                        at_ += 2;
                        if (readHex(low) && low >= 0xDC00 && low <= 0xDFFF) {
                            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                        } else {
                            at_ = mark;
                        }
                    }
                    appendCodePoint(out, code);
                    break;
                }
                default:
                    return false;
            }
        }
        return false;
    }

    bool skipDigits() {
        const std::size_t start = at_;
        while (peek() >= '0' && peek() <= '9') {
            ++at_;
        }
        return at_ > start;
    }

    bool skipLiteral() {
        for (const std::string_view word : {"true", "false", "null"}) {
            if (text_.substr(at_, word.size()) == word) {
                at_ += word.size();
                return true;
            }
        }
        consume('-');
        if (!skipDigits()) {
            return false;
        }
        if (consume('.') && !skipDigits()) {
            return false;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++at_;
            if (!consume('+')) {
                consume('-');
            }
            return skipDigits();
        }
        return true;
    }

    bool skipValue(int depth) {
        if (depth > kMaxDepth) {
            return false;
        }
        skipSpace();
        const char open = peek();
        if (open == '"') {
            std::string ignored;
            return readString(ignored);
        }
        if (open != '[' && open != '{') {
            return skipLiteral();
        }
        const char close = open == '[' ? ']' : '}';
        ++at_;
        skipSpace();
        if (consume(close)) {
            return true;
        }
        for (;;) {
            if (open == '{') {
                std::string key;
                skipSpace();
                if (!readString(key)) {
                    return false;
                }
                skipSpace();
                if (!consume(':')) {
                    return false;
                }
            }
            if (!skipValue(depth + 1)) {
                return false;
            }
            skipSpace();
            if (consume(close)) {
                return true;
            }
            if (!consume(',')) {
                return false;
            }
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
};

// ---- XML: just enough of it to find the siteswap patterns of a Juggling Lab file.

std::string decodeEntities(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t end = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
        if (end == std::string_view::npos || end - i > 10) {
            out += text[i];
            continue;
        }
        const std::string_view name = text.substr(i + 1, end - i - 1);
        if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "amp") {
            out += '&';
        } else if (name == "quot") {
            out += '"';
        } else if (name == "apos") {
            out += '\'';
        } else if (name.size() > 1 && name[0] == '#') {
            const bool hex = lower(name[1]) == 'x';
            const std::string digits(name.substr(hex ? 2 : 1));
            char* stop = nullptr;
            const unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
            if (digits.empty() || *stop != '\0') {
                out += text[i];
                continue;
            }
            appendCodePoint(out, code > 0x10FFFF ? 0xFFFD : static_cast<uint32_t>(code));
        } else {
            out += text[i];
            continue;
        }
        i = end;
    }
    return out;
}

struct Tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    bool closing = false;
    bool selfClosing = false;

    std::string attribute(std::string_view wanted) const {
        for (const auto& [key, value] : attributes) {
            if (equalsIgnoringCase(key, wanted)) {
                return value;
            }
        }
        return {};
    }
};

Tag parseTag(std::string_view inside) {
    Tag tag;
    if (!inside.empty() && inside.front() == '/') {
        tag.closing = true;
        inside.remove_prefix(1);
    }
    if (!inside.empty() && inside.back() == '/') {
        tag.selfClosing = true;
        inside.remove_suffix(1);
    }
    std::size_t i = 0;
    auto name = [&] {
        const std::size_t start = i;
        while (i < inside.size() && !isSpace(inside[i]) && inside[i] != '=') {
            ++i;
        }
        return std::string(inside.substr(start, i - start));
    };
    auto spaces = [&] {
        while (i < inside.size() && isSpace(inside[i])) {
            ++i;
        }
    };
    tag.name = name();
    for (;;) {
        spaces();
        if (i >= inside.size()) {
            break;
        }
        std::string key = name();
        spaces();
        std::string value;
        if (i < inside.size() && inside[i] == '=') {
            ++i;
            spaces();
            const char quote = i < inside.size() ? inside[i] : '\0';
            if (quote == '"' || quote == '\'') {
                const std::size_t end = inside.find(quote, i + 1);
                const std::size_t stop = end == std::string_view::npos ? inside.size() : end;
                value = decodeEntities(inside.substr(i + 1, stop - i - 1));
                i = stop + 1;
            } else {
                value = name();
            }
        }
        if (key.empty()) {
            ++i;  // a stray character: step over it
            continue;
        }
        tag.attributes.emplace_back(std::move(key), std::move(value));
    }
    return tag;
}

// The value of `pattern=` in a Juggling Lab setting string such as "pattern=3;dwell=0.5".
bool patternSetting(std::string_view settings, std::string& value) {
    std::size_t start = 0;
    while (start <= settings.size()) {
        const std::size_t end = std::min(settings.find(';', start), settings.size());
        const std::string_view item = trim(settings.substr(start, end - start));
        const std::size_t equals = item.find('=');
        if (equals != std::string_view::npos &&
            equalsIgnoringCase(trim(item.substr(0, equals)), "pattern")) {
            value = std::string(trim(item.substr(equals + 1)));
            return true;
        }
        start = end + 1;
    }
    return false;
}

void readJugglingLab(std::string_view text, Contents& out) {
    // The element whose text is gathered, with what the entry will need from its tag.
    struct Open {
        std::string name;
        std::string title;
        int line = 0;
        std::string text;
    };
    bool gathering = false;
    Open open;
    bool inTitle = false;
    std::string titleText;
    std::string patternTitle;                    // the <title> of the enclosing <pattern>
    std::vector<std::size_t> untitledInPattern;  // <basepattern> entries waiting for it
    int line = 1;
    std::size_t i = 0;

    auto advanceTo = [&](std::size_t to) {
        line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(i),
                                            text.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
        i = to;
    };
    auto gatherText = [&](std::string_view piece) {
        if (gathering) {
            open.text += piece;
        }
        if (inTitle) {
            titleText += piece;
        }
    };

    while (i < text.size()) {
        const std::size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            break;
        }
        gatherText(decodeEntities(text.substr(i, lt - i)));
        advanceTo(lt);
        const std::string_view rest = text.substr(lt);
        if (rest.substr(0, 4) == "<!--") {
            const std::size_t end = text.find("-->", lt + 4);
            advanceTo(end == std::string_view::npos ? text.size() : end + 3);
            continue;
        }
        if (rest.substr(0, 9) == "<![CDATA[") {
            const std::size_t end = text.find("]]>", lt + 9);
            const std::size_t stop = end == std::string_view::npos ? text.size() : end;
            gatherText(text.substr(lt + 9, stop - lt - 9));
            advanceTo(end == std::string_view::npos ? text.size() : end + 3);
            continue;
        }
        const std::size_t gt = text.find('>', lt);
        if (gt == std::string_view::npos) {
            break;
        }
        const int tagLine = line;
        advanceTo(gt + 1);
        if (rest.size() > 1 && (rest[1] == '?' || rest[1] == '!')) {
            continue;  // declarations and doctype
        }
        const Tag tag = parseTag(trim(text.substr(lt + 1, gt - lt - 1)));
        if (tag.closing) {
            if (gathering && equalsIgnoringCase(tag.name, open.name)) {
                gathering = false;
                std::string siteswap;
                if (patternSetting(open.text, siteswap)) {
                    if (open.name == "basepattern" && open.title.empty()) {
                        untitledInPattern.push_back(out.entries.size());
                    }
                    out.entries.push_back(Entry{siteswap, open.title, open.line});
                }
            } else if (equalsIgnoringCase(tag.name, "title")) {
                inTitle = false;
                patternTitle = std::string(trim(titleText));
            } else if (equalsIgnoringCase(tag.name, "pattern")) {
                for (const std::size_t index : untitledInPattern) {
                    out.entries[index].title = patternTitle;
                }
                untitledInPattern.clear();
                patternTitle.clear();
            }
            continue;
        }
        if (equalsIgnoringCase(tag.name, "title") && !tag.selfClosing) {
            inTitle = true;
            titleText.clear();
        }
        const bool isLine = equalsIgnoringCase(tag.name, "line");
        const bool isBase = equalsIgnoringCase(tag.name, "basepattern");
        if ((isLine || isBase) && !gathering &&
            equalsIgnoringCase(trim(tag.attribute("notation")), "siteswap")) {
            open = Open{isBase ? "basepattern" : "line",
                        isLine ? std::string(trim(tag.attribute("display"))) : std::string(),
                        tagLine, std::string()};
            gathering = !tag.selfClosing;
            if (tag.selfClosing) {
                // Some writers give the settings as an attribute instead of the text.
                std::string siteswap;
                if (patternSetting(tag.attribute("pattern"), siteswap)) {
                    out.entries.push_back(Entry{siteswap, open.title, open.line});
                }
            }
        }
    }
}

std::string_view extensionOf(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::size_t dot = fileName.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return {};
    }
    return fileName.substr(dot + 1);
}

}  // namespace

bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8Length(text, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string toUtf8(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    if (isUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        appendCodePoint(out, static_cast<unsigned char>(c));
    }
    return out;
}

Format formatFor(std::string_view fileName, std::string_view bytes) {
    const std::string_view extension = extensionOf(fileName);
    if (equalsIgnoringCase(extension, "jm")) {
        return Format::JuggleMaster;
    }
    if (equalsIgnoringCase(extension, "jml") || equalsIgnoringCase(extension, "xml")) {
        return Format::JugglingLab;
    }
    if (equalsIgnoringCase(extension, "juggle")) {
        return Format::ListFile;
    }
    const std::string head = toUtf8(bytes.substr(0, 64));
    const std::string_view start = trim(head);
    if (!start.empty() && start.front() == '<') {
        return Format::JugglingLab;
    }
    // A list is recognised only when it reads as one: "[33]3" is a line of plain text.
    if (!start.empty() && start.front() == '[') {
        Contents contents;
        std::string why;
        if (read(bytes, Format::ListFile, contents, why)) {
            return Format::ListFile;
        }
    }
    return Format::PlainText;
}

const char* formatName(Format format) {
    switch (format) {
        case Format::JuggleMaster:
            return "JuggleMaster";
        case Format::JugglingLab:
            return "Juggling Lab";
        case Format::ListFile:
            return "siteswap list";
        case Format::PlainText:
            return "plain text";
    }
    return "plain text";
}

bool read(std::string_view bytes, Format format, Contents& out, std::string& why) {
    out = Contents{};
    out.format = format;
    const std::string text = toUtf8(bytes);
    switch (format) {
        case Format::JuggleMaster:
            // Comments, settings, styles and their hand positions, group headings.
            readLines(text, ";#/%{*", out);
            return true;
        case Format::PlainText:
            readLines(text, "#;", out);
            return true;
        case Format::JugglingLab:
            readJugglingLab(text, out);
            return true;
        case Format::ListFile:
            if (trim(text).empty()) {
                why = "it is empty";
                return false;
            }
            if (!JsonReader(text).readArray(out, why)) {
                out.entries.clear();
                out.skippedItems = 0;
                return false;
            }
            return true;
    }
    return true;
}

bool readFile(const std::string& path, Contents& out, std::string& why) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        why = "it is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "it cannot be opened";
        return false;
    }
    const std::string contents{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    if (in.bad()) {
        why = "it cannot be read";
        return false;
    }
    return read(contents, formatFor(path, contents), out, why);
}

std::string writePlainText(const std::vector<std::string>& siteswaps) {
    std::string out;
    for (const std::string& siteswap : siteswaps) {
        out += siteswap;
        out += '\n';
    }
    return out;
}

}  // namespace patternfile
