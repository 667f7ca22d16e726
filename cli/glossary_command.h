#pragma once

#include "cli/command.h"

namespace lexorin::cli {

/// `glossary import|export|add|remove|list`: the glossary kept in the translation memory's
/// database (memory/glossary.h). Exit 0, 1 when a file cannot be read or written or the
/// database cannot be used, 2 on a usage error.
class GlossaryCommand final : public Command {
  public:
    std::string_view name() const override { return "glossary"; }
    std::string_view operands() const override {
        return "import FILE... | export -o FILE | add SOURCE TARGET | remove SOURCE [TARGET] | "
               "list";
    }
    std::string_view summary() const override {
        return "Import, export, add, remove or list the glossary's agreed terms.";
    }
    std::vector<Option> options() const override {
        return {{"-o", true, "FILE.tbx|FILE.csv|FILE.txt", "(export) the file to write"},
                {"--note", true, "TEXT", "(add) the term's note"}};
    }
    int run(const Arguments& args, std::ostream& out, std::ostream& err) override;
};

}  // namespace lexorin::cli
