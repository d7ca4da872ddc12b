#pragma once

#include <string>

namespace patternfile {

// One pattern a file holds. Whether it is a valid siteswap is the notation's question.
struct Entry {
    std::string siteswap;  // UTF-8, as the file gives it: the text to show
    std::string title;     // empty when the file gives none
    int line = 0;          // where the pattern stands in the file, counted from 1
    // The same pattern as this program reads it, when the file's program reads letters
    // otherwise ("e{27}a" for JuggleMaster's "era"); empty when it is `siteswap` itself.
    std::string stored;
    // How the hands move (HandStyle's text form); empty for the default style.
    std::string style;
    // Members of its list file object that this program does not know, as the file wrote
    // them (`"key": value`, joined by ", "): written back unchanged, so nothing is lost.
    std::string otherMembers = {};

    // What to keep in the list and read: the stored form, or the text as the file gives it.
    const std::string& storedForm() const { return stored.empty() ? siteswap : stored; }
};

}  // namespace patternfile
