#pragma once

#include "cli/command.h"

namespace lexorin::cli {

/// `check FILE...`: loads each class, writes the model out in memory and compares the bytes.
class CheckCommand final : public Command {
  public:
    std::string_view name() const override { return "check"; }
    std::string_view usage() const override {
        return "FILE...   load each class, write it back in memory, compare with the file";
    }
    int run(const Arguments& args, std::ostream& out, std::ostream& err) override;
};

}  // namespace lexorin::cli
