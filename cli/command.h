// One class per command of lexorin-cli.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace lexorin::cli {

/// Exit code for a command line that names no command or the wrong arguments.
inline constexpr int kUsageError = 2;

class Command {
  public:
    virtual ~Command() = default;
    virtual std::string_view name() const = 0;
    /// One line: the arguments and what the command does.
    virtual std::string_view usage() const = 0;
    /// Runs with the arguments after the command's name; returns the exit code.
    virtual int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) = 0;
};

std::vector<std::unique_ptr<Command>> allCommands();

/// Runs a whole command line (without the program's name).
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lexorin::cli
