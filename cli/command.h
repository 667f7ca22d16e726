// One class per command of lexorin-cli.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/side_file.h"

namespace lexorin::cli {

/// Exit code for a command line that names no command or the wrong arguments.
inline constexpr int kUsageError = 2;

/// An option a command takes, such as `-o OUT.class`.
struct Option {
    std::string_view name;
    /// The word after the option is its value, whatever it looks like.
    bool takesValue = false;
    /// What the value is, as the usage names it ("OUT"); empty for an option without one.
    std::string_view value = {};
    /// One line for the command's --help.
    std::string_view help = {};
};

/// A command's words sorted out by `runCommandLine`. A word that begins with "-" (but is not "-"
/// alone) is an option until a "--", which ends the options: every word after it is an operand,
/// so a file whose name begins with "-" can be named there.
struct Arguments {
    /// The options given, in order, each with its value ("" for an option without one).
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> operands;

    /// The values given to `option`, in order; one entry per time it was given.
    std::vector<std::string> values(std::string_view option) const;
};

class Command {
  public:
    virtual ~Command() = default;
    virtual std::string_view name() const = 0;
    /// The operands, as the usage names them: "FILE...".
    virtual std::string_view operands() const = 0;
    /// What the command does, one short sentence.
    virtual std::string_view summary() const = 0;
    /// The options the command understands; any other option is a usage error.
    virtual std::vector<Option> options() const { return {}; }
    /// Runs with the arguments after the command's name; returns the exit code.
    virtual int run(const Arguments& args, std::ostream& out, std::ostream& err) = 0;

    /// "lexorin-cli <name> [<option> <value>]... <operands>".
    std::string usageLine() const;
    /// The usage line, the summary and one line per option.
    std::string help() const;

    /// Reports a wrong command line ("lexorin-cli <name>: <problem>" unless `problem` is empty,
    /// then the usage line) and returns kUsageError.
    int usageError(std::ostream& err, std::string_view problem) const;
};

/// Says on `err` that the side file at `sidePath` was read as UTF-8, when it was: the next write
/// keeps it in Windows-1251.
void noteSideFileEncoding(std::ostream& err, const std::string& sidePath,
                          SideFileEncoding encoding);

std::vector<std::unique_ptr<Command>> allCommands();

/// Runs a whole command line (without the program's name).
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// The version `--version` prints.
std::string_view version();

}  // namespace lexorin::cli
