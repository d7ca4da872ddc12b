#include "patterns/RoutineFile.h"

#include <sys/stat.h>

#include <algorithm>

#include "patterns/PatternFile.h"
#include "patterns/Text.h"

namespace patternfile {

namespace {

// One entry from its pattern and loops text; `where` opens every refusal.
Result<RoutineEntry> entryOf(std::string_view pattern, std::string_view loops,
                             const std::string& where, const RoutineFile::Check& check) {
    const bool digits =
        !loops.empty() && loops.size() <= 2 &&
        std::all_of(loops.begin(), loops.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int32_t count = digits ? std::stoi(std::string(loops)) : 0;
    if (count < 1 || count > RoutineEntry::kMostLoops) {
        return Refusal{where + "the loops are a whole number from 1 to " +
                       std::to_string(RoutineEntry::kMostLoops) + ", not '" + std::string(loops) +
                       "'"};
    }
    RoutineEntry entry;
    entry.siteswap = std::string(pattern);
    entry.loops = count;
    if (Result<> valid = check(entry.siteswap); !valid) {
        return Refusal{where + entry.siteswap + ": " + valid.why()};
    }
    return entry;
}

Result<> roomFor(const std::vector<RoutineEntry>& entries) {
    if (entries.size() >= RoutineFile::kMostEntries) {
        return Refusal{"a routine holds at most " + std::to_string(RoutineFile::kMostEntries) +
                       " patterns"};
    }
    return {};
}

}  // namespace

Result<std::vector<RoutineEntry>> RoutineFile::parse(std::string_view text, const Check& check) {
    std::vector<RoutineEntry> entries;
    Result<> failed;
    forEachLine(text, [&](std::string_view line, int number) {
        if (!failed) {
            return;
        }
        const std::string where = "line " + std::to_string(number) + ": ";
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) {
            return;
        }
        std::size_t split = line.size();
        while (split > 0 && !isSpace(line[split - 1])) {
            --split;
        }
        const std::string_view pattern = trim(line.substr(0, split));
        if (pattern.empty()) {
            failed =
                Refusal{where + "'" + std::string(line) + "' needs a pattern and then its loops"};
            return;
        }
        failed = roomFor(entries);
        if (!failed) {
            return;
        }
        Result<RoutineEntry> entry = entryOf(pattern, line.substr(split), where, check);
        if (!entry) {
            failed = Refusal{entry.why()};
            return;
        }
        entries.push_back(std::move(entry).value());
    });
    if (!failed) {
        return Refusal{failed.why()};
    }
    if (entries.empty()) {
        return Refusal{"the routine holds no pattern"};
    }
    return entries;
}

Result<std::vector<RoutineEntry>> RoutineFile::load(const std::string& path, const Check& check) {
    Result<std::string> bytes = readFileBytes(path);
    if (!bytes) {
        return Refusal{path + ": " + bytes.why()};
    }
    Result<std::vector<RoutineEntry>> read = parse(bytes.value(), check);
    if (!read) {
        return Refusal{path + ": " + read.why()};
    }
    return read;
}

Result<std::vector<RoutineEntry>> RoutineFile::fromWords(const std::vector<std::string>& words,
                                                         const Check& check) {
    struct stat status {};
    if (words.size() == 1 && ::stat(words[0].c_str(), &status) == 0) {
        return load(words[0], check);
    }
    std::vector<RoutineEntry> entries;
    for (const std::string& word : words) {
        const std::size_t colon = word.rfind(':');
        if (colon == std::string::npos || colon == 0) {
            return Refusal{"'" + word + "' is not PATTERN:LOOPS"};
        }
        if (Result<> room = roomFor(entries); !room) {
            return Refusal{room.why()};
        }
        Result<RoutineEntry> entry = entryOf(std::string_view(word).substr(0, colon),
                                             std::string_view(word).substr(colon + 1), "", check);
        if (!entry) {
            return Refusal{entry.why()};
        }
        entries.push_back(std::move(entry).value());
    }
    if (entries.empty()) {
        return Refusal{"the routine holds no pattern"};
    }
    return entries;
}

}  // namespace patternfile

namespace patternfile {

Result<std::vector<RoutineEntry>> RoutineFile::fromArguments(const std::vector<std::string>& words,
                                                             const std::optional<std::string>& file,
                                                             const Check& check) {
    return file ? load(*file, check) : fromWords(words, check);
}

}  // namespace patternfile
