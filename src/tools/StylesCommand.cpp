#include "StylesCommand.h"

#include <iostream>

#include "notation/HandStyle.h"

int runStylesCommand(const std::vector<std::string>& args, UsageError usage) {
    if (!args.empty()) {
        return usage("styles takes no arguments");
    }
    for (const HandStyle& style : HandStyle::builtIns()) {
        JsonLine line;
        line.begin().key("name").value(style.name()).key("text").value(style.text());
        line.key("lines").beginArray();
        for (const HandStyleLine& l : style.lines()) {
            line.begin().key("catch").value(l.catchAt).key("throw").value(l.throwAt).end();
        }
        std::cout << line.endArray().end().str() << '\n';
    }
    return 0;
}
