#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "patterns/Contents.h"
#include "patterns/Entry.h"
#include "patterns/Format.h"
#include "patterns/Utf8.h"

// Pattern files that jugglers share, read into the siteswap strings they hold. Reading only
// finds the patterns; whether each one is a valid siteswap is the notation's question.
// Each format has its own reader (PatternFormat); these functions choose among them.
namespace patternfile {

// The format a file is in: from its name's extension, else from what it starts with.
Format formatFor(std::string_view fileName, std::string_view bytes);
const char* formatName(Format format);

// Reads the bytes of a file in the given format, as UTF-8 (or Latin-1 when they are not).
// Refused only when a list file is not a JSON array; the text formats always read,
// whatever they hold.
Result<Contents> read(std::string_view bytes, Format format);

// The largest pattern file read: far more than any list a person keeps.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

// The whole of a regular file, refused as readFile refuses one.
Result<std::string> readFileBytes(const std::string& path);

// Opens and reads a file, its format guessed. Refused when it is not a regular file (a
// folder, a device, a pipe: nothing that could block or never end), is larger than
// kMaxFileBytes, or cannot be opened or read.
Result<Contents> readFile(const std::string& path);

// Plain text, one siteswap a line, as `read` reads it back; refused for a siteswap that plain
// text cannot hold (PlainTextFormat::holds).
Result<std::string> writePlainText(const std::vector<std::string>& siteswaps);

// A list file of the siteswaps, in order, as `read` reads it back.
std::string writeListFile(const std::vector<std::string>& siteswaps);

}  // namespace patternfile
