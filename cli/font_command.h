#pragma once

#include "cli/file_command.h"

namespace lexorin::cli {

/// `font FILE`: prints each of the game's own fonts, one block per font:
/// `font <n>: <Class>.<method>(<parameter types>)`, `alphabet: <text, escaped as strings
/// escapes texts>`, `image: <entry> <width>x<height>` or `image: not found`, `cells:
/// <width>x<height>` or `widths: <w1> <w2> ...`, `lines: <count>`. A font only the side file
/// declares shows `font <n>: declared`. Exits 0 when a font was found or declared, 1 when none was
/// or the file did not load (stderr says which), 2 on a usage error.
class FontCommand final : public FileCommand {
  public:
    std::string_view name() const override { return "font"; }
    std::string_view operands() const override { return "FILE"; }
    std::string_view summary() const override {
        return "List the game's own bitmap fonts: renderer, alphabet, picture, cells, lines "
               "drawn.";
    }
    int run(const Arguments& args, std::ostream& out, std::ostream& err) override;
};

}  // namespace lexorin::cli
