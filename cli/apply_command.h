#pragma once

#include <optional>

#include "cli/file_command.h"

namespace lexorin::cli {

/// `apply FILE.class|GAME.jar... [-o OUT] [--strip-signature] [--only-reviewed]`: what Open then
/// Save do, with no window. Each class or archive gets the translations of its side file and is
/// written over itself, or to OUT; an archive's .jad gets the new size. With --only-reviewed the
/// lines needing review keep their originals (the summary counts them, "3 left for review").
/// What apply says it did: "1 translation applied", "3 translations applied, 2 originals put
/// back", with " in 2 entries" (classes and resources that changed) for an archive.
std::string appliedSummary(size_t translations, size_t putBack, std::optional<size_t> entries);

class ApplyCommand final : public FileCommand {
  public:
    std::string_view name() const override { return "apply"; }
    std::string_view operands() const override { return "FILE.class|GAME.jar|GAME.jad..."; }
    std::string_view summary() const override {
        return "Store the translations of each side file into its class or archive.";
    }
    std::vector<Option> options() const override {
        return {{"-o", true, "OUT", "write to OUT, not over the file (one file only)"},
                {"--strip-signature", false, {}, "write a signed archive without its signature"},
                {"--strict",
                 false,
                 {},
                 "write nothing while a translation fails placeholders or unwritable"},
                {"--only-reviewed",
                 false,
                 {},
                 "leave out the translations that need review (their lines keep the originals)"}};
    }
    int run(const Arguments& args, std::ostream& out, std::ostream& err) override;

  private:
    /// The file with the translations of its side file, written over itself or to `output`
    /// (then, for an archive, its .jad). False when anything failed.
    struct ApplyChoices {
        bool stripSignature = false;
        /// Refuse to write a file while a translation fails placeholders or unwritable.
        bool strict = false;
        /// Leave the translations that need review out of the file.
        bool onlyReviewed = false;
    };
    static bool applyTo(const std::string& path, const std::optional<std::string>& output,
                        const ApplyChoices& choices, std::ostream& out, std::ostream& err);
};

}  // namespace lexorin::cli
