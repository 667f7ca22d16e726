#pragma once

#include "cli/file_command.h"

namespace lexorin::cli {

/// `pretranslate [--min N] FILE...`: what Edit, Fill From Memory does, into each FILE's side
/// file: every untranslated line with a match of at least N (100 by default) whose best matches
/// agree gets its translation, marked for review. Prints `<file>: <n> filled (<k> fuzzy), <m>
/// left` (left: lines whose best matches disagree). Exit 0, 1 when a file did not load or the
/// memory cannot be read, 2 on a usage error.
class PretranslateCommand final : public FileCommand {
  public:
    std::string_view name() const override { return "pretranslate"; }
    std::string_view operands() const override { return "FILE..."; }
    std::string_view summary() const override {
        return "Fill the untranslated lines of each side file from the translation memory.";
    }
    std::vector<Option> options() const override {
        return {
            {"--min", true, "N", "the lowest score filled, 1 to 100 (100: exact matches only)"}};
    }
    int run(const Arguments& args, std::ostream& out, std::ostream& err) override;
};

}  // namespace lexorin::cli
