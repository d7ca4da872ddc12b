#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/Result.h"
#include "patterns/Contents.h"

namespace patternfile {

// Just enough JSON to read one array and keep its strings, its objects that name a
// "siteswap" (an entry with the text it came as, its title and its style) and its routines
// ({"routine": name, "entries": [{"siteswap", "loops", "title", "style"}...]}): the other
// items are checked, counted and left out. The whole text must be that one array.
class JsonListReader {
  public:
    explicit JsonListReader(std::string_view text) : text_(text) {}

    // The entries in order, each with the line it starts on; refused when the text is not
    // one well-formed JSON array, or an item nests more than kMaxDepth arrays and objects.
    Result<Contents> readArray();

    static constexpr int kMaxDepth = 64;

  private:
    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    bool consume(char c);
    void skipSpace();
    Refusal invalid() const;
    // The list read, when nothing but space follows it.
    Result<Contents> finish(Contents& out);

    bool readHex(uint32_t& code);
    bool readString(std::string& out);
    // An object item: false when it is not well-formed JSON; `isEntry` when it is an entry.
    bool readEntry(Entry& out, bool& isEntry);
    // A routine item, added to `out`; false, with nothing read, for any other item.
    bool readRoutine(Contents& out);
    bool readRoutineEntries(RoutineItem& routine, int& skipped);
    bool readRoutineEntry(RoutineItem::Entry& entry, bool& isEntry);
    // Reads an object's members, `member` reading each value (false: not well-formed).
    bool readMembers(const std::function<bool(const std::string& key)>& member);
    // A string value into `out`; any other value is skipped and leaves `out` as it was.
    bool readStringOrSkip(std::string& out, bool* wasString = nullptr);
    // A number value as loops, clamped to the loops a routine allows; another value
    // is skipped and leaves `loops` as it was.
    bool readLoops(int32_t& loops);
    // An object member's name and the colon after it.
    bool readMemberName(std::string& key);
    bool skipDigits();
    bool skipLiteral();
    bool skipValue(int depth);
    // Skips the value of the member read last, keeping the whole member as written in `into`.
    bool keepMember(std::string& into, int depth);

    std::string_view text_;
    std::size_t at_ = 0;
    bool tooDeep_ = false;
    int line_ = 1;
    std::size_t memberStart_ = 0;  // where the member read last begins: its name's quote
};

}  // namespace patternfile
