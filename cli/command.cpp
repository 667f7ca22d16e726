#include "cli/command.h"

#include "cli/apply_command.h"
#include "cli/check_command.h"
#include "cli/export_po_command.h"
#include "cli/import_po_command.h"
#include "cli/strings_command.h"

namespace lexorin::cli {

std::vector<std::unique_ptr<Command>> allCommands() {
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(std::make_unique<CheckCommand>());
    commands.push_back(std::make_unique<StringsCommand>());
    commands.push_back(std::make_unique<ApplyCommand>());
    commands.push_back(std::make_unique<ExportPoCommand>());
    commands.push_back(std::make_unique<ImportPoCommand>());
    return commands;
}

namespace {

void printUsage(std::ostream& stream) {
    stream << "Usage: lexorin-cli COMMAND ARGS...\n\nCommands:\n";
    for (const auto& command : allCommands()) {
        stream << "  " << command->name() << ' ' << command->usage() << '\n';
    }
}

}  // namespace

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && (args[0] == "-h" || args[0] == "--help" || args[0] == "help")) {
        printUsage(out);
        return 0;
    }
    if (!args.empty()) {
        for (const auto& command : allCommands()) {
            if (command->name() == args[0]) {
                return command->run({args.begin() + 1, args.end()}, out, err);
            }
        }
        err << "lexorin-cli: unknown command '" << args[0] << "'\n";
    }
    printUsage(err);
    return kUsageError;
}

}  // namespace lexorin::cli
