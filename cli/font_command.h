#pragma once

#include "cli/file_command.h"

namespace lexorin::cli {

/// `font FILE`: prints each of the game's own fonts, one block per font:
/// `font <n>: <Class>.<method>(<parameter types>)`, `alphabet: <text, escaped as strings
/// escapes texts>`, `image: <entry> <width>x<height>` or `image: not found`, `cells:
/// <width>x<height>` or `widths: <w1> <w2> ...`, `lines: <count>`. A font only the side file
/// declares shows `font <n>: declared`. Exits 0 when a font was found or declared, 1 when none was
/// or the file did not load (stderr says which), 2 on a usage error.
///
/// `font FILE --render TEXT -o OUT.png [--font N]` draws TEXT (after the letter map; `\n` a line
/// break) with font N (1 by default) as the game draws it, 1:1 on a transparent background, into
/// OUT.png through a replacing file. Exits 0, 1 when FILE did not load, the font cannot be drawn
/// or OUT.png cannot be written, 2 on a usage error (no -o, say).
class FontCommand final : public FileCommand {
  public:
    std::string_view name() const override { return "font"; }
    std::string_view operands() const override { return "FILE"; }
    std::string_view summary() const override {
        return "List the game's own bitmap fonts: renderer, alphabet, picture, cells, lines "
               "drawn; or draw a text with one into a PNG.";
    }
    std::vector<Option> options() const override {
        return {{"--render", true, "TEXT",
                 "draw TEXT with the font as the game will ('\\n' breaks a line)"},
                {"-o", true, "OUT.png", "the picture --render writes"},
                {"--font", true, "N", "the font --render draws with, as listed (1 by default)"}};
    }
    int run(const Arguments& args, std::ostream& out, std::ostream& err) override;

  private:
    int render(const Arguments& args, std::ostream& err);
};

}  // namespace lexorin::cli
