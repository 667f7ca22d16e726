#pragma once

#include "cli/command.h"

namespace lexorin::cli {

/// `strings [--uses] FILE`: lists the texts offered for translation, one line each:
/// `<position>\t<cpIndex>\t<text>`, the text in UTF-8 with backslash, CR, LF, TAB and U+0000
/// written as `\\`, `\r`, `\n`, `\t` and `\0`. With --uses a fourth column names what else
/// uses the text's entry (e.g. `method name, referenced member name`), empty when nothing does.
/// With --context a further column names the places that load the text, such as
/// `Menu.paint(Graphics)@12; Menu.<clinit>()@3` (after the --uses column when both are given).
/// For an archive each line starts with the class entry's path and a tab.
class StringsCommand final : public Command {
  public:
    std::string_view name() const override { return "strings"; }
    std::string_view usage() const override {
        return "[--uses] [--context] FILE    list the texts to translate: position, "
               "constant-pool index, text (--uses: and the names sharing it; --context: and the "
               "places loading it)";
    }
    std::vector<Option> options() const override {
        return {{"--uses", false}, {"--context", false}};
    }
    int run(const Arguments& args, std::ostream& out, std::ostream& err) override;
};

}  // namespace lexorin::cli
