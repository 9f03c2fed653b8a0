// quillarven-xm: renders, describes and plays XM modules with the show's own player.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <span>
#include <string>

#include "platform/console.h"
#include "platform/signals.h"
#include "tool_command.h"

namespace {

constexpr const char* toolHelp =
    "Renders, describes and plays XM modules with the show's own module player.\n"
    "'quillarven-xm COMMAND --help' describes one command.\n"
    "  --help      print this help\n"
    "  --version   print the version\n";

int printVersion() {
    std::printf("quillarven-xm %s\n", QUILLARVEN_VERSION);
    return 0;
}

int runCommand(const ToolCommand& command, std::span<char* const> words) {
    ToolArguments arguments;
    std::string error;
    if (!arguments.parse(words, command.options, error)) {
        return reportUsageError(std::string(command.name) + ": " + error);
    }
    if (arguments.helpRequested()) {
        std::cout << "usage: quillarven-xm " << command.name << " " << command.synopsis << "\n"
                  << command.help;
        return 0;
    }
    if (arguments.versionRequested()) {
        return printVersion();
    }
    return command.run(arguments);
}

int run(int argc, char** argv) {
    const std::string name = argc > 1 ? argv[1] : "";
    if (name == "--help" || name == "-h") {
        std::cout << usageText() << toolHelp;
        return 0;
    }
    if (name == "--version") {
        return printVersion();
    }
    const auto commands = toolCommands();
    const auto found =
        std::find_if(commands.begin(), commands.end(),
                     [&](const ToolCommand* command) { return name == command->name; });
    if (found == commands.end()) {
        return reportUsageError(name.empty() ? "no command given" : "unknown command " + name);
    }
    return runCommand(**found, std::span<char* const>(argv + 2, argv + argc));
}

}  // namespace

int main(int argc, char** argv) {
    platform::attachConsole();
    platform::installSignalHandlers();
    return platform::finishConsole(run(argc, argv));
}
