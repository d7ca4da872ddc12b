// The list file's JSON.
//
// [SECTION] the array, its strings and entries
// [SECTION] routine items

#include "patterns/JsonListReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "patterns/Text.h"
#include "patterns/Utf8.h"

namespace patternfile {

// [SECTION] the array, its strings and entries

Result<Contents> JsonListReader::readArray() {
    Contents out;
    skipSpace();
    if (!consume('[')) {
        return Refusal{"it is not a JSON list"};
    }
    skipSpace();
    if (consume(']')) {
        return finish(out);
    }
    for (;;) {
        skipSpace();
        const int line = line_;
        if (peek() == '"') {
            Entry entry;
            if (!readString(entry.siteswap)) {
                return invalid();
            }
            entry.line = line;
            out.entries.push_back(std::move(entry));
        } else if (peek() == '{' && readRoutine(out)) {
            // kept apart from the entries
        } else if (peek() == '{') {
            Entry entry;
            bool isEntry = false;
            if (!readEntry(entry, isEntry)) {
                return invalid();
            }
            if (isEntry) {
                entry.line = line;
                out.entries.push_back(std::move(entry));
            } else {
                ++out.skippedItems;
            }
        } else if (skipValue(0)) {
            ++out.skippedItems;
        } else {
            return invalid();
        }
        skipSpace();
        if (consume(']')) {
            return finish(out);
        }
        if (!consume(',')) {
            return invalid();
        }
    }
}

bool JsonListReader::consume(char c) {
    if (at_ >= text_.size() || text_[at_] != c) {
        return false;
    }
    ++at_;
    return true;
}

void JsonListReader::skipSpace() {
    while (at_ < text_.size() && isSpace(text_[at_])) {
        if (text_[at_] == '\n') {
            ++line_;
        }
        ++at_;
    }
}

Refusal JsonListReader::invalid() const {
    if (tooDeep_) {
        return Refusal{"it nests more than " + std::to_string(kMaxDepth) +
                       " lists or objects in its items (line " + std::to_string(line_) + ")"};
    }
    return Refusal{"it is not valid JSON (line " + std::to_string(line_) + ")"};
}

Result<Contents> JsonListReader::finish(Contents& out) {
    skipSpace();
    if (at_ != text_.size()) {
        return Refusal{"it holds more than one list"};
    }
    return std::move(out);
}

bool JsonListReader::readHex(uint32_t& code) {
    if (at_ + 4 > text_.size()) {
        return false;
    }
    code = 0;
    for (int k = 0; k < 4; ++k) {
        const char c = lower(text_[at_++]);
        code <<= 4;
        if (c >= '0' && c <= '9') {
            code |= static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            code |= static_cast<uint32_t>(c - 'a' + 10);
        } else {
            return false;
        }
    }
    return true;
}

bool JsonListReader::readString(std::string& out) {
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
            case '\\':
            case '/':
                out += escaped;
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
                // A high surrogate joins the low one after it; alone, it becomes U+FFFD.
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

bool JsonListReader::readEntry(Entry& out, bool& isEntry) {
    // {"siteswap": stored form, "text": the text it was imported as, "title", "style"}; other
    // members are left alone, and without a string "siteswap" the object is no entry.
    std::optional<std::string> stored;
    std::optional<std::string> text;
    std::optional<std::string> title;
    std::optional<std::string> style;
    const auto memberFor = [&](const std::string& key) -> std::optional<std::string>* {
        return key == "siteswap" ? &stored
               : key == "text"   ? &text
               : key == "title"  ? &title
               : key == "style"  ? &style
                                 : nullptr;
    };
    ++at_;
    skipSpace();
    if (!consume('}')) {
        for (;;) {
            std::string key;
            if (!readMemberName(key)) {
                return false;
            }
            skipSpace();
            std::optional<std::string>* member = memberFor(key);
            if (member != nullptr && peek() == '"') {
                std::string value;
                if (!readString(value)) {
                    return false;
                }
                *member = std::move(value);
            } else if (!(member != nullptr ? skipValue(1) : keepMember(out.otherMembers, 1))) {
                return false;
            } else if (member != nullptr) {
                member->reset();
            }
            skipSpace();
            if (consume('}')) {
                break;
            }
            if (!consume(',')) {
                return false;
            }
        }
    }
    isEntry = stored.has_value();
    if (!isEntry) {
        out.otherMembers.clear();
    } else {
        if (text && *text != *stored) {
            out.siteswap = std::move(*text);
            out.stored = std::move(*stored);
        } else {
            out.siteswap = std::move(*stored);
        }
        out.title = title.value_or(std::string());
        out.style = style.value_or(std::string());
    }
    return true;
}

bool JsonListReader::readMemberName(std::string& key) {
    skipSpace();
    memberStart_ = at_;
    if (!readString(key)) {
        return false;
    }
    skipSpace();
    return consume(':');
}

bool JsonListReader::skipDigits() {
    const std::size_t start = at_;
    while (peek() >= '0' && peek() <= '9') {
        ++at_;
    }
    return at_ > start;
}

bool JsonListReader::skipLiteral() {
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

bool JsonListReader::skipValue(int depth) {
    if (depth >= kMaxDepth) {
        tooDeep_ = true;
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
        std::string key;
        if (open == '{' && !readMemberName(key)) {
            return false;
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

// [SECTION] routine items

bool JsonListReader::readRoutine(Contents& out) {
    // Tried first on every object: one that is no routine is read again as an entry.
    const std::size_t mark = at_;
    const int markLine = line_;
    RoutineItem routine;
    bool named = false;
    int skipped = 0;
    const bool wellFormed = readMembers([&](const std::string& key) {
        if (key == "routine") {
            return readStringOrSkip(routine.name, &named);
        }
        if (key == "entries" && peek() == '[') {
            return readRoutineEntries(routine, skipped);
        }
        return keepMember(routine.otherMembers, 1);
    });
    if (!wellFormed || !named) {
        at_ = mark;
        line_ = markLine;
        tooDeep_ = false;
        return false;
    }
    out.skippedItems += skipped;
    out.routines.push_back(std::move(routine));
    return true;
}

bool JsonListReader::readRoutineEntries(RoutineItem& routine, int& skipped) {
    routine.entries.clear();
    ++at_;
    skipSpace();
    if (consume(']')) {
        return true;
    }
    for (;;) {
        skipSpace();
        RoutineItem::Entry entry;
        bool isEntry = false;
        if (peek() == '{') {
            if (!readRoutineEntry(entry, isEntry)) {
                return false;
            }
        } else if (!skipValue(2)) {
            return false;
        }
        if (isEntry) {
            routine.entries.push_back(std::move(entry));
        } else {
            ++skipped;
        }
        skipSpace();
        if (consume(']')) {
            return true;
        }
        if (!consume(',')) {
            return false;
        }
    }
}

bool JsonListReader::readRoutineEntry(RoutineItem::Entry& entry, bool& isEntry) {
    return readMembers([&](const std::string& key) {
        if (key == "siteswap") {
            return readStringOrSkip(entry.siteswap, &isEntry);
        }
        if (key == "title") {
            return readStringOrSkip(entry.title);
        }
        if (key == "style") {
            return readStringOrSkip(entry.style);
        }
        if (key == "loops") {
            return readLoops(entry.loops);
        }
        return keepMember(entry.otherMembers, 3);
    });
}

bool JsonListReader::readMembers(const std::function<bool(const std::string& key)>& member) {
    ++at_;
    skipSpace();
    if (consume('}')) {
        return true;
    }
    for (;;) {
        std::string key;
        if (!readMemberName(key)) {
            return false;
        }
        skipSpace();
        if (!member(key)) {
            return false;
        }
        skipSpace();
        if (consume('}')) {
            return true;
        }
        if (!consume(',')) {
            return false;
        }
    }
}

bool JsonListReader::keepMember(std::string& into, int depth) {
    const std::size_t start = memberStart_;
    if (!skipValue(depth)) {
        return false;
    }
    if (!into.empty()) {
        into += ", ";
    }
    into += text_.substr(start, at_ - start);
    return true;
}

bool JsonListReader::readStringOrSkip(std::string& out, bool* wasString) {
    if (peek() != '"') {
        return skipValue(3);
    }
    std::string value;
    if (!readString(value)) {
        return false;
    }
    out = std::move(value);
    if (wasString != nullptr) {
        *wasString = true;
    }
    return true;
}

bool JsonListReader::readLoops(int32_t& loops) {
    const std::size_t start = at_;
    if (peek() != '-' && (peek() < '0' || peek() > '9')) {
        return skipValue(3);
    }
    if (!skipLiteral()) {
        return false;
    }
    const std::string number(text_.substr(start, at_ - start));
    const double value = std::round(std::strtod(number.c_str(), nullptr));
    loops = static_cast<int32_t>(std::clamp(value, static_cast<double>(RoutineItem::kMinLoops),
                                            static_cast<double>(RoutineItem::kMaxLoops)));
    return true;
}

}  // namespace patternfile
