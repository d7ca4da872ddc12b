#pragma once

#include <string>
#include <vector>

#include "patterns/PatternFormat.h"
#include "patterns/RoutineItem.h"

namespace patternfile {

// This program's own list (.juggle; the list panel's ~/Documents/SiteSwapList.juggle): a
// JSON array of strings, of objects {"siteswap": "e{27}a", "text": "era", "title": "Era",
// "style": "Mills Mess"} (only the members that are set) for entries imported from a file
// that wrote them otherwise, or that carry a title or a hand style, and of routine items
// {"routine": name, "entries": [{"siteswap", "loops", "title", "style"}...]}. Read
// leniently: items that are none of these are counted and left out. What is not one JSON
// array is refused, so that the caller can keep the file aside. This is the one place that
// says what a list file is, for reading and for writing.
class ListFileFormat final : public PatternFormat {
  public:
    Format format() const override { return Format::ListFile; }
    const char* name() const override { return "siteswap list"; }
    bool claimsExtension(std::string_view extension) const override;
    // Only when it reads as a list: "[33]3" is a line of plain text.
    bool recognises(std::string_view text) const override;
    Result<Contents> read(std::string_view text) const override;

    // The list as `read` reads it back: UTF-8, one string a line.
    static std::string write(const std::vector<std::string>& siteswaps);
    // Each entry as its stored form; an object only for one that keeps another text, a title
    // or a style.
    static std::string write(const std::vector<Entry>& entries);
    // The entries, then the routines as routine items.
    static std::string write(const std::vector<Entry>& entries,
                             const std::vector<RoutineItem>& routines);
};

}  // namespace patternfile
