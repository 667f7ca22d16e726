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
    std::string_view usage() const override {
        return "FILE.class|GAME.jar... [-o OUT] [--strip-signature] [--only-reviewed]   store "
               "the translations of each side file into its class or archive";
    }
    std::vector<Option> options() const override {
        return {{"-o", true}, {"--strip-signature", false}, {"--only-reviewed", false}};
    }
    int run(const Arguments& args, std::ostream& out, std::ostream& err) override;

  private:
    /// The file with the translations of its side file, written over itself or to `output`
    /// (then, for an archive, its .jad). False when anything failed.
    static bool applyTo(const std::string& path, const std::optional<std::string>& output,
                        bool stripSignature, bool onlyReviewed, std::ostream& out,
                        std::ostream& err);
};

}  // namespace lexorin::cli
