#pragma once

#include "cli/file_command.h"

namespace lexorin {
class TranslationMemory;
}

namespace lexorin::cli {

/// `memory add|search|import|export|stats`: the translation memory (memory/) from the command
/// line. Exit 0, 1 when the memory cannot be read or written or a file did not load, 2 on a
/// usage error.
class MemoryCommand final : public FileCommand {
  public:
    std::string_view name() const override { return "memory"; }
    std::string_view operands() const override {
        return "add FILE... | search TEXT | import FILE.tmx|FILE.po... | export | stats";
    }
    std::string_view summary() const override {
        return "Store, search, import, export or count the translation memory's entries.";
    }
    std::vector<Option> options() const override {
        return {
            {"-o", true, "FILE.tmx", "(export) the TMX file to write"},
            {"--min", true, "N", "(search) the lowest score listed, 1 to 100 (70)"},
            {"--contains", false, {}, "(search) also every entry either side of which holds TEXT"}};
    }
    int run(const Arguments& args, std::ostream& out, std::ostream& err) override;

  private:
    static int add(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);
};

/// Whether a command only reads the memory: then a database that is not there is said, rather
/// than made (a mistyped --memory would otherwise report an empty memory, and leave its folders).
enum class MemoryUse { Read, Write };

/// The program's memory, or none after saying why on `err`.
TranslationMemory* openProgramMemory(std::ostream& err, MemoryUse use);

/// Reads the value of `--min` (1 to 100; `fallback` when not given) into `minScore`; false with a
/// problem for the usage error otherwise.
bool readMinScore(const Arguments& args, int fallback, int& minScore, std::string& problem);

}  // namespace lexorin::cli
