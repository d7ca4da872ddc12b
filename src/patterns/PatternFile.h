#pragma once

#include <string>
#include <string_view>
#include <vector>

// Pattern files that jugglers share, read into the siteswap strings they hold. Reading only
// finds the patterns; whether each one is a valid siteswap is the notation's question.
namespace patternfile {

enum class Format {
    JuggleMaster,  // .jm: a pattern at the start of a line, a title after it
    JugglingLab,   // .jml: XML; siteswap `pattern=` values of <line> and <basepattern>
    ListFile,      // .juggle: this program's own list, a JSON array of strings
    PlainText,     // one pattern a line, a title after it
};

struct Entry {
    std::string siteswap;  // UTF-8, as the file gives it
    std::string title;     // empty when the file gives none
    int line = 0;          // where the pattern stands in the file, counted from 1
};

struct Contents {
    Format format = Format::PlainText;
    std::vector<Entry> entries;
    int skippedItems = 0;  // list file items that are not strings
};

// The format a file is in: from its name's extension, else from what it starts with.
Format formatFor(std::string_view fileName, std::string_view bytes);
const char* formatName(Format format);

// Reads the bytes of a file in the given format. False, with why, only when a list file is
// not a JSON array; the text formats always read, whatever they hold.
bool read(std::string_view bytes, Format format, Contents& out, std::string& why);

// Opens and reads a file. False, with why, when it cannot be opened or read.
bool readFile(const std::string& path, Contents& out, std::string& why);

// Whether the bytes are well-formed UTF-8.
bool isUtf8(std::string_view bytes);

// The text as UTF-8: a byte-order mark dropped, text that is not UTF-8 taken as Latin-1.
std::string toUtf8(std::string_view bytes);

// Plain text, one siteswap a line, as `read` reads it back.
std::string writePlainText(const std::vector<std::string>& siteswaps);

}  // namespace patternfile
