/*
 * Turns the words of a command line into one command's run and an exit code. runCommandLine takes
 * the leading memory options and hands the rest to runCommand, which finds the command by name,
 * sorts its words with parseWords against the options it declares, then prints help, reports a
 * usage error or runs it. Usage and help texts are built from the same name(), options() and
 * summary() that drive the parsing, so they follow a command's declarations. The choice of
 * translation memory is state shared by the whole process and is put back when the command line
 * ends.
 */
#include "cli/command.h"

#include <algorithm>
#include <optional>

#include "memory/memory_location.h"

#include "cli/apply_command.h"
#include "cli/check_command.h"
#include "cli/export_po_command.h"
#include "cli/font_command.h"
#include "cli/glossary_command.h"
#include "cli/import_po_command.h"
#include "cli/lint_command.h"
#include "cli/memory_command.h"
#include "cli/migrate_command.h"
#include "cli/pretranslate_command.h"
#include "cli/printable.h"
#include "cli/strings_command.h"

namespace lexorin::cli {

// Builds new command objects at every call. Their order here is the order of the list in the
// general usage, and a command missing here can be neither run nor listed.
std::vector<std::unique_ptr<Command>> allCommands() {
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(std::make_unique<CheckCommand>());
    commands.push_back(std::make_unique<StringsCommand>());
    commands.push_back(std::make_unique<ApplyCommand>());
    commands.push_back(std::make_unique<ExportPoCommand>());
    commands.push_back(std::make_unique<ImportPoCommand>());
    commands.push_back(std::make_unique<LintCommand>());
    commands.push_back(std::make_unique<MemoryCommand>());
    commands.push_back(std::make_unique<PretranslateCommand>());
    commands.push_back(std::make_unique<FontCommand>());
    commands.push_back(std::make_unique<MigrateCommand>());
    commands.push_back(std::make_unique<GlossaryCommand>());
    return commands;
}

std::string_view version() {
    return LEXORIN_VERSION;
}

// Keeps repeated options as separate entries, so a command can notice them: "-o a -o b" gives two
// values, which export-po refuses.
std::vector<std::string> Arguments::values(std::string_view option) const {
    std::vector<std::string> found;
    for (const auto& [name, value] : options) {
        if (name == option)
            found.push_back(value);
    }
    return found;
}

// Puts every option in brackets before the operands; for export-po the result is "lexorin-cli
// export-po [-o OUT.po] FILE".
std::string Command::usageLine() const {
    std::string line = "lexorin-cli " + std::string(name());
    for (const Option& option : options()) {
        line += " [" + std::string(option.name);
        if (option.takesValue)
            line += " " + std::string(option.value.empty() ? "VALUE" : option.value);
        line += "]";
    }
    return line + " " + std::string(operands());
}

std::string Command::help() const {
    std::string text = "Usage: " + usageLine() + "\n" + std::string(summary()) + "\n";
    std::vector<std::pair<std::string, std::string_view>> rows;
    for (const Option& option : options()) {
        std::string shown(option.name);
        if (option.takesValue)
            shown += " " + std::string(option.value.empty() ? "VALUE" : option.value);
        // The help is kept as a view, and the vector from options() is gone once this loop ends.
        // The text behind Option::help must therefore outlive it, as a string literal does.
        rows.emplace_back(std::move(shown), option.help);
    }
    rows.emplace_back("--", "end of options: a file whose name begins with \"-\" goes after it");
    rows.emplace_back("-h, --help", "print this help");
    // The widest left column sets the padding, plus three spaces. For export-po that is "-h,
    // --help" with 10 characters, so "-o OUT.po" with 9 gets four spaces. The width is never less
    // than a row's size, so the unsigned subtraction cannot wrap.
    size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    text += "\nOptions:\n";
    for (const auto& [shown, line] : rows)
        text +=
            "  " + shown + std::string(width - shown.size() + 3, ' ') + std::string(line) + "\n";
    return text;
}

// Returns the exit code so that a command can report and leave in one statement.
int Command::usageError(std::ostream& err, std::string_view problem) const {
    if (!problem.empty())
        err << "lexorin-cli " << name() << ": " << problem << '\n';
    err << "Usage: " << usageLine() << '\n';
    return kUsageError;
}

bool noteSideFileEncoding(std::ostream& err, const std::string& sidePath,
                          const SideFileRead& read) {
    // An unusable side file is the one case that gives false; having been read as UTF-8 is worth a
    // note but does not stop the command.
    if (read.problem != 0) {
        err << printable(englishText(unusableSideFileMessage(sidePath, read.problem))) << '\n';
        return false;
    }
    if (read.encoding == SideFileEncoding::Utf8)
        err << printable(sidePath)
            << ": read as UTF-8; it is written in Windows-1251 when next saved\n";
    return true;
}

namespace {

bool isHelp(std::string_view word) {
    return word == "-h" || word == "--help";
}

void printUsage(std::ostream& stream) {
    stream << "Usage: lexorin-cli [--memory PATH | --no-memory] COMMAND [OPTION...] [--] ARGS...\n"
              "       lexorin-cli COMMAND --help\n"
              "       lexorin-cli --help | --version\n\nCommands:\n";
    size_t width = 0;
    for (const auto& command : allCommands())
        width = std::max(width, command->name().size());
    for (const auto& command : allCommands()) {
        stream << "  " << command->name() << std::string(width - command->name().size() + 3, ' ')
               << command->summary() << '\n';
    }
    stream << "\n\"lexorin-cli COMMAND --help\" gives a command's usage and options.\n";
    stream << "--memory PATH uses the translation memory at PATH for this command, --no-memory\n"
              "none; otherwise it is $LEXORIN_MEMORY, or $XDG_DATA_HOME/Lexorin/memory.db.\n";
    stream << "\n\"--\" ends the options: a file whose name begins with \"-\" goes after it,\n"
              "as in \"lexorin-cli check -- -x.class\".\n";
}

// What a command's words say: its arguments, or that its help was asked for, or a problem.
struct ParsedWords {
    Arguments arguments;
    bool help = false;
    std::string problem;
};

// Goes through the words from left to right and stops at the first request for help or the first
// problem, so whichever comes first wins: "--help -x" shows the help, while an unknown "-x" before
// "--help" is an error.
ParsedWords parseWords(const Command& command, const std::vector<std::string>& words) {
    ParsedWords parsed;
    const std::vector<Option> options = command.options();
    bool optionsEnded = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Tested before the other cases so that everything after "--" is an operand, a second "--"
        // included. The size test lets an empty word and a lone "-" through as operands.
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            parsed.arguments.operands.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (isHelp(word)) {
            parsed.help = true;
            return parsed;
        } else {
            // The whole word must equal an option's name: "-oOUT" is not split into "-o" and its
            // value, but is unknown.
            auto option = std::ranges::find(options, word, &Option::name);
            if (option == options.end()) {
                parsed.problem = "unknown option '" + printable(word) + "'";
                return parsed;
            }
            std::string value;
            if (option->takesValue) {
                if (i + 1 == words.size()) {
                    parsed.problem = word + " needs a value";
                    return parsed;
                }
                // Takes the next word unexamined, so in "-o --help" the value is "--help". The
                // reference `word` still names the option after the index moves on.
                value = words[++i];
            }
            parsed.arguments.options.emplace_back(word, std::move(value));
        }
    }
    return parsed;
}

}  // namespace

namespace {

// The memory each command line starts with is the default one; --memory and --no-memory hold
// for that command line alone.
struct MemoryChoice {
    MemoryChoice() { ProgramMemory::restoreDefaults(); }
    // Runs on every way out of runCommandLine, so a later command line in the same process does
    // not inherit this one's choice.
    ~MemoryChoice() { ProgramMemory::restoreDefaults(); }
};

// Declared ahead because runCommandLine calls it before its definition.
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace

int runCommandLine(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    MemoryChoice choice;
    size_t first = 0;
    // Memory options count here only before the command's name; the first other word ends the
    // loop. With "--memory a.db check x.class", `first` goes from 0 to 2 and "check x.class" is
    // passed on. A "--memory" after the name is left to the command's own options.
    while (first < words.size()) {
        if (words[first] == "--no-memory") {
            ProgramMemory::setEnabled(false);
            ++first;
        } else if (words[first] == "--memory") {
            if (first + 1 == words.size()) {
                err << "lexorin-cli: --memory needs a value\n";
                printUsage(err);
                return kUsageError;
            }
            ProgramMemory::usePath(words[first + 1]);
            first += 2;
        } else {
            break;
        }
    }
    return runCommand({words.begin() + static_cast<std::ptrdiff_t>(first), words.end()}, out, err);
}

namespace {

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Handled before the lookup, since "help" is not a command of its own. Usage that was asked
    // for goes to `out` with exit code 0; after a mistake it goes to `err` with kUsageError.
    if (!args.empty() && (isHelp(args[0]) || args[0] == "help")) {
        printUsage(out);
        return 0;
    }
    if (!args.empty() && args[0] == "--version") {
        out << "lexorin-cli " << version() << '\n';
        return 0;
    }
    if (!args.empty()) {
        for (const auto& command : allCommands()) {
            if (command->name() != args[0])
                continue;
            ParsedWords parsed = parseWords(*command, {args.begin() + 1, args.end()});
            if (parsed.help) {
                out << command->help();
                return 0;
            }
            if (!parsed.problem.empty())
                return command->usageError(err, parsed.problem);
            return command->run(parsed.arguments, out, err);
        }
        err << "lexorin-cli: unknown command '" << printable(args[0]) << "'\n";
    }
    // Reached with no words at all, or after an unknown command has been named on `err`.
    printUsage(err);
    return kUsageError;
}

}  // namespace

}  // namespace lexorin::cli
