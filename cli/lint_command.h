#pragma once

#include "cli/command.h"

namespace lexorin::cli {

/// `lint FILE...`: checks the translations that each file's side file holds, as the window's
/// Check Translations does, and prints one line per finding:
/// `<file>[!<entry>]:<position>: <check>: <message>`, the position as `strings` prints it.
/// Exits 1 when it found anything or a file (or a class of an archive) did not load, 0 when
/// clean.
class LintCommand final : public Command {
  public:
    std::string_view name() const override { return "lint"; }
    std::string_view usage() const override {
        return "FILE...    check each translation of the side file beside FILE: placeholders, "
               "blanks, line breaks, ending punctuation, length, lines left unchanged, glyphs the "
               "game's font lacks";
    }
    int run(const Arguments& args, std::ostream& out, std::ostream& err) override;
};

}  // namespace lexorin::cli
