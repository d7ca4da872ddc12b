#include "patterns/ListFileFormat.h"

#include "patterns/JsonListReader.h"
#include "patterns/JsonString.h"
#include "patterns/Text.h"

namespace patternfile {

bool ListFileFormat::claimsExtension(std::string_view extension) const {
    return equalsIgnoringCase(extension, "juggle");
}

bool ListFileFormat::recognises(std::string_view text) const {
    const std::string_view start = trim(text);
    return !start.empty() && start.front() == '[' && read(text).ok();
}

Result<Contents> ListFileFormat::read(std::string_view text) const {
    if (trim(text).empty()) {
        return Refusal{"it is empty"};
    }
    Result<Contents> contents = JsonListReader(text).readArray();
    if (contents) {
        contents->format = format();
    }
    return contents;
}

namespace {

void appendOtherMembers(std::string& out, const std::string& members) {
    if (!members.empty()) {
        out += ", ";
        out += members;
    }
}

}  // namespace

std::string ListFileFormat::write(const std::vector<std::string>& siteswaps) {
    std::vector<Entry> entries(siteswaps.size());
    for (std::size_t i = 0; i < siteswaps.size(); ++i) {
        entries[i].siteswap = siteswaps[i];
    }
    return write(entries);
}

std::string ListFileFormat::write(const std::vector<Entry>& entries) {
    // Laid out as earlier versions wrote it, so that a saved list differs only where it
    // changed.
    std::string out = "[";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        out += i == 0 ? "\n    " : ",\n    ";
        const bool keepsText = !entry.stored.empty() && entry.stored != entry.siteswap;
        if (!keepsText && entry.title.empty() && entry.style.empty() &&
            entry.otherMembers.empty()) {
            appendJsonString(out, entry.storedForm());
            continue;
        }
        out += "{\"siteswap\": ";
        appendJsonString(out, entry.storedForm());
        const auto member = [&out](const char* key, const std::string& value) {
            out += ", \"";
            out += key;
            out += "\": ";
            appendJsonString(out, value);
        };
        if (keepsText) {
            member("text", entry.siteswap);
        }
        if (!entry.title.empty()) {
            member("title", entry.title);
        }
        if (!entry.style.empty()) {
            member("style", entry.style);
        }
        appendOtherMembers(out, entry.otherMembers);
        out += '}';
    }
    out += "\n]\n";
    return out;
}

namespace {

void appendRoutine(std::string& out, const RoutineItem& routine) {
    out += "{\"routine\": ";
    appendJsonString(out, routine.name);
    out += ", \"entries\": [";
    for (std::size_t i = 0; i < routine.entries.size(); ++i) {
        const RoutineItem::Entry& entry = routine.entries[i];
        out += i == 0 ? "\n        {\"siteswap\": " : ",\n        {\"siteswap\": ";
        appendJsonString(out, entry.siteswap);
        out += ", \"loops\": " + std::to_string(entry.loops);
        if (!entry.title.empty()) {
            out += ", \"title\": ";
            appendJsonString(out, entry.title);
        }
        if (!entry.style.empty()) {
            out += ", \"style\": ";
            appendJsonString(out, entry.style);
        }
        appendOtherMembers(out, entry.otherMembers);
        out += '}';
    }
    out += routine.entries.empty() ? "]" : "\n    ]";
    appendOtherMembers(out, routine.otherMembers);
    out += '}';
}

}  // namespace

std::string ListFileFormat::write(const std::vector<Entry>& entries,
                                  const std::vector<RoutineItem>& routines) {
    std::string out = write(entries);
    if (routines.empty()) {
        return out;
    }
    // The entries' array, reopened before its closing bracket.
    constexpr std::string_view kEnd = "\n]\n";
    out.resize(out.size() - kEnd.size());
    bool first = entries.empty();
    for (const RoutineItem& routine : routines) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        appendRoutine(out, routine);
    }
    out += kEnd;
    return out;
}

}  // namespace patternfile
