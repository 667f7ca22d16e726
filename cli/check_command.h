#pragma once

#include "cli/file_command.h"

namespace lexorin::cli {

/// `check FILE...`: loads each class, writes the model out in memory and compares the bytes.
class CheckCommand final : public FileCommand {
  public:
    std::string_view name() const override { return "check"; }
    std::string_view operands() const override { return "FILE..."; }
    std::string_view summary() const override {
        return "Load each class, write it back in memory and compare it with the file.";
    }
    int run(const Arguments& args, std::ostream& out, std::ostream& err) override;

    struct Counts {
        int same = 0;
        int differ = 0;
        int notLoaded = 0;
    };

  private:
    /// Each class of `path` loaded, written back in memory and compared with its bytes.
    static void checkFile(const std::string& path, std::ostream& out, std::ostream& err,
                          Counts& counts);
};

}  // namespace lexorin::cli
