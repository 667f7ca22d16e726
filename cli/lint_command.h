#pragma once

#include "cli/file_command.h"

namespace lexorin {
class TermMatcher;
}

namespace lexorin::cli {

/// `lint [--review] FILE...`: checks the translations that each file's side file holds, as the
/// window's Check Translations does, and prints one line per finding:
/// `<file>[!<entry>]:<position>: <check>: <message>`, the position as `strings` prints it. With
/// --review each line needing review is a finding too (`review: needs review`). The glossary
/// check reads the glossary of the memory in use, unless --no-glossary. Exits 1 when it
/// found anything or a file (or a class of an archive) did not load, 0 when clean.
class LintCommand final : public FileCommand {
  public:
    std::string_view name() const override { return "lint"; }
    std::string_view operands() const override { return "FILE..."; }
    std::string_view summary() const override {
        return "Check each translation of the side file beside FILE, as Check Translations does.";
    }
    std::vector<Option> options() const override {
        return {{"--review", false, {}, "also report each line whose translation needs review"},
                {"--no-glossary", false, {}, "skip the glossary check"}};
    }
    int run(const Arguments& args, std::ostream& out, std::ostream& err) override;

  private:
    /// The findings of one file's translations, with `review` also each line needing review;
    /// false when it, or a class of it, did not load.
    static bool lintFile(const std::string& path, bool review,
                         const std::shared_ptr<const TermMatcher>& glossary, std::ostream& out,
                         std::ostream& err, bool& found);
};

}  // namespace lexorin::cli
