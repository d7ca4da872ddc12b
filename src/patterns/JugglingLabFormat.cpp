#include "patterns/JugglingLabFormat.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "patterns/PeerNotation.h"
#include "patterns/PeerStyle.h"
#include "patterns/Text.h"
#include "patterns/XmlTag.h"

namespace patternfile {

namespace {

// The value of a setting in a Juggling Lab setting string such as "pattern=3;dwell=0.5".
bool setting(std::string_view settings, std::string_view name, std::string& value) {
    std::size_t start = 0;
    while (start <= settings.size()) {
        const std::size_t end = std::min(settings.find(';', start), settings.size());
        const std::string_view item = trim(settings.substr(start, end - start));
        const std::size_t equals = item.find('=');
        if (equals != std::string_view::npos &&
            equalsIgnoringCase(trim(item.substr(0, equals)), name)) {
            value = std::string(trim(item.substr(equals + 1)));
            return true;
        }
        start = end + 1;
    }
    return false;
}

// The entry of a setting string that names a pattern. Juggling Lab's letters are stored as
// this program reads them alike; a pattern with a hand siteswap (for several jugglers) is
// kept with it, to be refused as passing rather than taken for a solo pattern.
bool patternEntry(std::string_view settings, const std::string& title, int line, Entry& entry) {
    std::string pattern;
    if (!setting(settings, "pattern", pattern)) {
        return false;
    }
    entry = Entry{pattern, title, line, {}, {}, {}};
    if (std::string hands; setting(settings, "hands", hands)) {
        entry.style = PeerStyle::fromJugglingLab(hands);
    }
    std::string hss;
    if (setting(settings, "hss", hss)) {
        entry.siteswap = PeerNotation::withHandSiteswap(pattern, hss);
    } else if (PeerNotation::forOneJuggler(pattern)) {
        std::string stored = PeerNotation::fromJugglingLab(pattern);
        if (stored != pattern) {
            entry.stored = std::move(stored);
        }
    }
    return true;
}

}  // namespace

bool JugglingLabFormat::claimsExtension(std::string_view extension) const {
    return equalsIgnoringCase(extension, "jml") || equalsIgnoringCase(extension, "xml");
}

bool JugglingLabFormat::recognises(std::string_view text) const {
    const std::string_view start = trim(text);
    return !start.empty() && start.front() == '<';
}

Result<Contents> JugglingLabFormat::read(std::string_view text) const {
    Contents out;
    out.format = format();
    // The element whose text is gathered, with what the entry will need from its tag.
    struct Open {
        std::string name;
        std::string title;
        int line = 0;
        std::string text;
    };
    bool gathering = false;
    Open open;
    bool inTitle = false;
    std::string titleText;
    std::string patternTitle;                    // the <title> of the enclosing <pattern>
    std::vector<std::size_t> untitledInPattern;  // <basepattern> entries waiting for it
    int line = 1;
    std::size_t i = 0;

    auto advanceTo = [&](std::size_t to) {
        line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(i),
                                            text.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
        i = to;
    };
    auto gatherText = [&](std::string_view piece) {
        if (gathering) {
            open.text += piece;
        }
        if (inTitle) {
            titleText += piece;
        }
    };

    while (i < text.size()) {
        const std::size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            break;
        }
        gatherText(decodeEntities(text.substr(i, lt - i)));
        advanceTo(lt);
        const std::string_view rest = text.substr(lt);
        if (rest.substr(0, 4) == "<!--") {
            const std::size_t end = text.find("-->", lt + 4);
            advanceTo(end == std::string_view::npos ? text.size() : end + 3);
            continue;
        }
        if (rest.substr(0, 9) == "<![CDATA[") {
            const std::size_t end = text.find("]]>", lt + 9);
            const std::size_t stop = end == std::string_view::npos ? text.size() : end;
            gatherText(text.substr(lt + 9, stop - lt - 9));
            advanceTo(end == std::string_view::npos ? text.size() : end + 3);
            continue;
        }
        const std::size_t gt = text.find('>', lt);
        if (gt == std::string_view::npos) {
            break;
        }
        const int tagLine = line;
        advanceTo(gt + 1);
        if (rest.size() > 1 && (rest[1] == '?' || rest[1] == '!')) {
            continue;  // declarations and doctype
        }
        const XmlTag tag = XmlTag::parse(trim(text.substr(lt + 1, gt - lt - 1)));
        if (tag.closing) {
            if (gathering && equalsIgnoringCase(tag.name, open.name)) {
                gathering = false;
                Entry entry;
                if (patternEntry(open.text, open.title, open.line, entry)) {
                    if (open.name == "basepattern" && open.title.empty()) {
                        untitledInPattern.push_back(out.entries.size());
                    }
                    out.entries.push_back(std::move(entry));
                }
            } else if (equalsIgnoringCase(tag.name, "title")) {
                inTitle = false;
                patternTitle = std::string(trim(titleText));
            } else if (equalsIgnoringCase(tag.name, "pattern")) {
                for (const std::size_t index : untitledInPattern) {
                    out.entries[index].title = patternTitle;
                }
                untitledInPattern.clear();
                patternTitle.clear();
            }
            continue;
        }
        if (equalsIgnoringCase(tag.name, "title") && !tag.selfClosing) {
            inTitle = true;
            titleText.clear();
        }
        const bool isLine = equalsIgnoringCase(tag.name, "line");
        const bool isBase = equalsIgnoringCase(tag.name, "basepattern");
        if ((isLine || isBase) && !gathering &&
            equalsIgnoringCase(trim(tag.attribute("notation")), "siteswap")) {
            open = Open{isBase ? "basepattern" : "line",
                        isLine ? std::string(trim(tag.attribute("display"))) : std::string(),
                        tagLine, std::string()};
            gathering = !tag.selfClosing;
            if (tag.selfClosing) {
                // Some writers give the settings as an attribute instead of the text.
                Entry entry;
                if (patternEntry(tag.attribute("pattern"), open.title, open.line, entry)) {
                    out.entries.push_back(std::move(entry));
                }
            }
        }
    }
    return out;
}

}  // namespace patternfile
