// Runs a lexorin-cli command line in-process and captures what it prints.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/command.h"

namespace lexorin::test {

struct CliResult {
    int code;
    std::string out;
    std::string err;
};

inline CliResult runCli(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    int code = cli::runCommandLine(args, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace lexorin::test
