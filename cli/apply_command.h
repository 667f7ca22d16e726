#pragma once

#include "cli/command.h"

namespace lexorin::cli {

/// `apply FILE.class... [-o OUT.class]`: what Open then Save do, with no window. Each class gets
/// the translations of its side file and is written over itself, or to OUT.
class ApplyCommand final : public Command {
  public:
    std::string_view name() const override { return "apply"; }
    std::string_view usage() const override {
        return "FILE.class... [-o OUT.class]   store the translations of each side file into its "
               "class";
    }
    std::vector<Option> options() const override { return {{"-o", true}}; }
    int run(const Arguments& args, std::ostream& out, std::ostream& err) override;
};

}  // namespace lexorin::cli
