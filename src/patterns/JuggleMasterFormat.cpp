#include "patterns/JuggleMasterFormat.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "patterns/PatternLines.h"
#include "patterns/PeerNotation.h"
#include "patterns/PeerStyle.h"
#include "patterns/Text.h"

namespace patternfile {

namespace {

// The hand style in force on each line: a "%Name" line starts a style, the "{...}" lines
// after it define it, and it holds until the next "%" line. A "%Name" without lines recalls
// one defined before, or a built-in one.
std::map<int, std::string> stylesByLine(std::string_view text) {
    std::map<int, std::string> styles;
    std::map<std::string, std::string> defined;
    std::string name;
    std::vector<std::string> lines;
    std::string current;
    forEachLine(text, [&](std::string_view raw, int number) {
        const std::string_view line = trim(raw);
        if (!line.empty() && line.front() == '%') {
            name = std::string(trim(line.substr(1)));
            lines.clear();
            const auto known = defined.find(name);
            current = known != defined.end() ? known->second : PeerStyle::builtIn(name);
        } else if (!line.empty() && line.front() == '{' && !name.empty()) {
            lines.emplace_back(line);
            current = PeerStyle::fromJuggleMaster(name, lines);
            defined[name] = current;
        }
        if (!current.empty()) {
            styles[number] = current;
        }
    });
    return styles;
}

}  // namespace

bool JuggleMasterFormat::claimsExtension(std::string_view extension) const {
    return equalsIgnoringCase(extension, "jm");
}

Result<Contents> JuggleMasterFormat::read(std::string_view text) const {
    Contents contents;
    contents.format = format();
    // ; comments, # settings, % styles, { their hand positions, / headings, * markers.
    readPatternLines(text, ";#/%{*", contents);
    // Dwell (#DR) and height (#HR) settings are left out: the beat and the 'q' marks set them.
    const std::map<int, std::string> styles = stylesByLine(text);
    for (Entry& entry : contents.entries) {
        if (const auto style = styles.find(entry.line); style != styles.end()) {
            entry.style = style->second;
        }
        // A passing line is kept as written, to be refused as one.
        if (PeerNotation::forOneJuggler(entry.siteswap)) {
            std::string stored = PeerNotation::fromJuggleMaster(entry.siteswap);
            if (stored != entry.siteswap) {
                entry.stored = std::move(stored);
            }
        }
    }
    return contents;
}

}  // namespace patternfile
