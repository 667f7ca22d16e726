#pragma once

#include "cli/file_command.h"

namespace lexorin::cli {

/// `import-po FILE.po FILE`: stores the translations of a PO file into the side file of a class,
/// each in the line its message names or in the lines with its original.
class ImportPoCommand final : public FileCommand {
  public:
    std::string_view name() const override { return "import-po"; }
    std::string_view operands() const override { return "FILE.po FILE"; }
    std::string_view summary() const override {
        return "Store the translations of a PO file into the side file of FILE.";
    }
    int run(const Arguments& args, std::ostream& out, std::ostream& err) override;
};

}  // namespace lexorin::cli
