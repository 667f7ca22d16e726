#pragma once

#include "cli/file_command.h"

namespace lexorin::cli {

/// `export-po FILE [-o OUT.po]`: writes the lines of a class, with the translations of its side
/// file, as a PO file for other translation tools; beside FILE with the extension ".po" unless
/// OUT is given.
class ExportPoCommand final : public FileCommand {
  public:
    std::string_view name() const override { return "export-po"; }
    std::string_view operands() const override { return "FILE"; }
    std::string_view summary() const override {
        return "Write the texts and their translations as a PO file.";
    }
    std::vector<Option> options() const override {
        return {{"-o", true, "OUT.po", "write OUT.po, not FILE's name with .po"}};
    }
    int run(const Arguments& args, std::ostream& out, std::ostream& err) override;
};

}  // namespace lexorin::cli
