#pragma once

#include "cli/file_command.h"

namespace lexorin::cli {

/// `migrate [-v] FROM TO`: gives the lines of another build of a game (TO) the translations of
/// the build translated so far (FROM), by their originals and how they are loaded, and writes
/// TO's side file. Prints `matched <n> (<k> to review), ambiguous <a>, kept <c>, new <m>, gone
/// <g>`; with -v also each ambiguous, new and gone line as `<kind>\t<entry>\t<position>\t<text>`.
/// Exits 1 when FROM or TO (or a class of either) did not load or TO's side file cannot be
/// written.
class MigrateCommand final : public FileCommand {
  public:
    std::string_view name() const override { return "migrate"; }
    std::string_view operands() const override { return "FROM TO"; }
    std::string_view summary() const override {
        return "Give the lines of another build TO the translations of FROM, into TO's side file.";
    }
    std::vector<Option> options() const override {
        return {{"-v", false, {}, "list each ambiguous, new and gone line"}};
    }
    int run(const Arguments& args, std::ostream& out, std::ostream& err) override;
};

}  // namespace lexorin::cli
