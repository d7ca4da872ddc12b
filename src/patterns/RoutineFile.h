#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "transition/RoutineEntry.h"

namespace patternfile {

// A routine as text: one "pattern loops" a line (the loops last, the pattern before them,
// spaces and all), `#` starting a comment, blank lines skipped. On a command line each
// entry is one word "pattern:loops". Every refusal names the line or the word.
class RoutineFile {
  public:
    // Whether a pattern string is one the caller can play, and why not.
    using Check = std::function<Result<>(const std::string& pattern)>;

    static Result<std::vector<RoutineEntry>> parse(std::string_view text, const Check& check);
    // The file read whole (as pattern files are) and parsed; refusals name the file.
    static Result<std::vector<RoutineEntry>> load(const std::string& path, const Check& check);
    // "P:N" words, or a single word naming a routine file.
    static Result<std::vector<RoutineEntry>> fromWords(const std::vector<std::string>& words,
                                                       const Check& check);
    // A command's routine: the file when one is given, else the words.
    static Result<std::vector<RoutineEntry>> fromArguments(const std::vector<std::string>& words,
                                                           const std::optional<std::string>& file,
                                                           const Check& check);

    // Far more than a performance holds.
    static constexpr std::size_t kMostEntries = 1000;
};

}  // namespace patternfile
