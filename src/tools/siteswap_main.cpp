// siteswap: the juggling core for scripts. Every number and string it prints comes from
// the library; the tool only parses arguments and formats JSON lines.

#include <iostream>
#include <string>
#include <vector>

#include "BridgeCommand.h"
#include "GenerateCommand.h"
#include "InfoCommand.h"
#include "PointsCommand.h"
#include "PrivateRuntimeDir.h"
#include "RoutineCommand.h"
#include "StylesCommand.h"
#include "ToolLines.h"
#ifdef JUGGLE_WITH_RENDER
#include "export/DiagramCommand.h"
#include "export/PartFileCleanup.h"
#include "export/RenderCommand.h"
#endif

namespace {

const char* const kUsage =
    "usage: siteswap info S... | info -\n"
    "       siteswap list FILE   (.jm, .jml, .juggle or plain text)\n"
    "       siteswap points S --at T [--at T ...] [--style STYLE]\n"
    "       siteswap transition FROM TO --at T [--points T ...] [--style STYLE]\n"
    "       siteswap bridge FROM TO [--beat K] [--count N]\n"
    "       siteswap routine P:N [P:N ...] | --routine-file F | F  [--points-every D]\n"
    "       siteswap generate BALLS PERIOD [--sequences] [--max H] [--ground|--excited] [--prime]\n"
    "                [--include T...] [--exclude T...] [--limit N] [--count] [--sync]\n"
    "                [--multiplex K]\n"
    "       siteswap styles   (the built-in hand styles; STYLE is a name or lines)\n"
    "       siteswap render S -o FILE.gif|.png|.svg [--size WxH] [--zoom fit|U] [--speed D]\n"
    "                [--fps N] [--at T] [--then S2 [--switch-at T] [--juggled]] [--style STYLE]\n"
    "                [--juggler]\n"
    "       siteswap render --routine P:N [P:N ...] | --routine-file F  -o FILE.gif [...]\n"
    "       siteswap diagram S -o FILE.svg|.png [--beats N] [--then S2 [--juggled]] [--style "
    "STYLE]\n";

int usage(const std::string& message) {
    std::cerr << "siteswap: " << message << "\n" << kUsage;
    return kExitUsage;
}

// The ladder diagram draws through the same painters as the animation.
int runDiagram(const std::vector<std::string>& args) {
#ifdef JUGGLE_WITH_RENDER
    return runDiagramCommand(args);
#else
    (void)args;
    return usage("this build has no drawing (configured without the GUI layers)");
#endif
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        return usage("no command");
    }
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "-h" || command == "--help" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    if (command == "--version") {
        std::cout << "siteswap " << JUGGLE_VERSION << '\n';
        return 0;
    }
    const PrivateRuntimeDir runtime(command == "render" || command == "diagram");
    if (command == "info") {
        return runInfoCommand(args, usage);
    }
    if (command == "list") {
        return runListCommand(args, usage);
    }
    if (command == "points") {
        return runPointsCommand(args, usage);
    }
    if (command == "transition") {
        return runTransitionCommand(args, usage);
    }
    if (command == "bridge") {
        return runBridgeCommand(args, usage);
    }
    if (command == "styles") {
        return runStylesCommand(args, usage);
    }
    if (command == "routine") {
        return runRoutineCommand(args, usage);
    }
    if (command == "generate") {
        return runGenerateCommand(args, usage);
    }
#ifdef JUGGLE_WITH_RENDER
    if (command == "render" || command == "diagram") {
        // Ctrl+C or kill while a file is written leaves no half-written file behind.
        PartFileCleanup::install();
    }
#endif
    if (command == "render") {
#ifdef JUGGLE_WITH_RENDER
        return runRenderCommand(args);
#else
        return usage("this build has no rendering (configured without the GUI layers)");
#endif
    }
    if (command == "diagram") {
        return runDiagram(args);
    }
    return usage("unknown command '" + command + "'");
}
