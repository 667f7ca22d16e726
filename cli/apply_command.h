#pragma once

#include "cli/command.h"

namespace lexorin::cli {

/// `apply FILE.class|GAME.jar... [-o OUT] [--strip-signature] [--only-reviewed]`: what Open then
/// Save do, with no window. Each class or archive gets the translations of its side file and is
/// written over itself, or to OUT; an archive's .jad gets the new size. With --only-reviewed the
/// lines needing review keep their originals (the summary counts them, "3 left for review").
class ApplyCommand final : public Command {
  public:
    std::string_view name() const override { return "apply"; }
    std::string_view usage() const override {
        return "FILE.class|GAME.jar... [-o OUT] [--strip-signature] [--only-reviewed]   store "
               "the translations of each side file into its class or archive";
    }
    std::vector<Option> options() const override {
        return {{"-o", true}, {"--strip-signature", false}, {"--only-reviewed", false}};
    }
    int run(const Arguments& args, std::ostream& out, std::ostream& err) override;
};

}  // namespace lexorin::cli
