#include "InfoCommand.h"

#include <iostream>

#include "patterns/PatternFile.h"
#include "patterns/PeerNotation.h"

namespace {

// A valid siteswap that cannot be laid out within the limits: what the notation says.
std::string tooLargeLine(const std::string& sequence, const SiteSwapNotation& notation) {
    JsonLine line;
    line.begin().key("siteswap").value(sequence).key("valid").value(true);
    line.key("balls").value(notation.balls);
    if (notation.period > 0) {
        line.key("period").value(notation.period);
    }
    line.key("beats").value(notation.beats);
    line.key("layout").value(false).key("layoutReason").value(notation.layout.why());
    return line.end().str();
}

std::string infoLine(const std::string& sequence, bool& valid) {
    // A line for several jugglers is never read as a solo pattern, whatever its throws.
    const Result<> solo = patternfile::PeerNotation::forOneJuggler(sequence);
    if (!solo) {
        valid = false;
        return refusalLine(sequence, solo.why());
    }
    const Result<std::shared_ptr<SiteSwap>> read = SiteSwap::read(sequence);
    if (!read) {
        const Result<SiteSwapNotation> notation = SiteSwap::checkNotation(sequence);
        if (notation) {
            return tooLargeLine(sequence, notation.value());
        }
        valid = false;
        return refusalLine(sequence, notation.why());
    }
    const std::shared_ptr<SiteSwap>& pattern = read.value();
    JsonLine line;
    line.begin().key("siteswap").value(sequence).key("valid").value(true);
    line.key("balls").value(pattern->numberOfBalls());
    line.key("period").value(pattern->period());
    line.key("spread").value(pattern->spread());
    line.key("terms").beginArray();
    if (pattern->isClassic()) {
        for (const SiteSwapTerm& term : pattern->terms()) {
            line.begin().key("value").value(term.value);
            line.key("rCount").value(term.rCount).key("qCount").value(term.qCount).end();
        }
    } else {
        // One term per hand and beat: its tosses (several in a multiplex).
        for (const SiteSwapThrow& term : pattern->throws()) {
            line.begin().key("beat").value(term.beat);
            if (term.hand >= 0) {
                line.key("hand").value(term.hand);
            }
            if (term.mirrored) {
                line.key("mirrored").value(true);
            }
            line.key("tosses").beginArray();
            for (const SiteSwapToss& toss : term.tosses) {
                line.begin().key("value").value(toss.value);
                line.key("rCount").value(toss.rCount).key("qCount").value(toss.qCount);
                line.key("crossing").value(toss.crossing).end();
            }
            line.endArray().end();
        }
    }
    line.endArray();
    writeExtent(line, *pattern);
    line.key("sync").value(pattern->isSynchronous());
    line.key("multiplex").value(pattern->isMultiplex());
    line.key("beats").value(pattern->beats());
    return line.end().str();
}

}  // namespace

int runInfoCommand(const std::vector<std::string>& args, UsageError usage) {
    if (args.empty()) {
        return usage("info needs at least one siteswap, or - to read them from standard input");
    }
    bool valid = true;
    auto report = [&](const std::string& sequence) {
        std::cout << infoLine(sequence, valid) << '\n';
    };
    if (args.size() == 1 && args[0] == "-") {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            report(line);
        }
    } else {
        for (const std::string& sequence : args) {
            report(sequence);
        }
    }
    return valid ? 0 : kExitInvalid;
}

// Readable or not, every pattern gets its line.
int runListCommand(const std::vector<std::string>& args, UsageError usage) {
    if (args.size() != 1) {
        return usage("list needs one pattern file");
    }
    const Result<patternfile::Contents> contents = patternfile::readFile(args[0]);
    if (!contents) {
        std::cerr << "siteswap: " << args[0] << ": " << contents.why() << "\n";
        return kExitUsage;
    }
    for (const patternfile::Entry& entry : contents->entries) {
        bool valid = true;
        // As this program reads it alike; the file's own letters follow when they differ.
        const std::string info = infoLine(entry.storedForm(), valid);
        JsonLine head;
        head.begin().key("siteswap").value(entry.storedForm());
        // The info line opens with the same siteswap key: the rest follows the file's fields.
        const std::string rest = info.substr(head.str().size());
        if (!entry.stored.empty()) {
            head.key("written").value(entry.siteswap);
        }
        if (!entry.title.empty()) {
            head.key("title").value(entry.title);
        }
        if (const Result<HandStyle> style = HandStyle::parse(entry.style);
            style && !entry.style.empty()) {
            head.key("style").value(style->name());
        }
        head.key("line").value(static_cast<int32_t>(entry.line));
        std::cout << head.str() << rest << '\n';
    }
    return 0;
}
