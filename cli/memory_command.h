#pragma once

#include "cli/command.h"

namespace lexorin::cli {

/// `memory add|search|import|export|stats`: the translation memory (memory/) from the command
/// line. Exit 0, 1 when the memory cannot be read or written or a file did not load, 2 on a
/// usage error.
class MemoryCommand final : public Command {
  public:
    std::string_view name() const override { return "memory"; }
    std::string_view usage() const override {
        return "add FILE... | search [--min N] [--contains] TEXT | import FILE.tmx|FILE.po... | "
               "export -o FILE.tmx | stats   the translation memory";
    }
    std::vector<Option> options() const override {
        return {{"-o", true}, {"--min", true}, {"--contains", false}};
    }
    int run(const Arguments& args, std::ostream& out, std::ostream& err) override;
};

/// Reads the value of `--min` (1 to 100; `fallback` when not given) into `minScore`; false with a
/// problem for the usage error otherwise.
bool readMinScore(const Arguments& args, int fallback, int& minScore, std::string& problem);

}  // namespace lexorin::cli
