#pragma once

#include "cli/file_command.h"

namespace lexorin::cli {

/// `strings [--uses] FILE`: lists the texts offered for translation, one line each:
/// `<position>\t<cpIndex>\t<text>`, the text in UTF-8 with its control characters spelled out
/// (printable). With --uses a fourth column names what else uses the text's entry (e.g.
/// `method name, referenced member name`, `bootstrap argument of ObjectMethods.bootstrap`) and
/// the attributes of the class that could not be read (unknown attribute `SourceID`), empty when
/// there is nothing. With --context a further column names the places that load the text, such
/// as `Menu.paint(Graphics)@12; Menu.<clinit>()@3` (after the --uses column when both are given).
/// For an archive each line starts with the class entry's path and a tab. With --original the
/// text column shows, for each line whose class holds what a save wrote there, the original its
/// side file remembers. An archive's text resources are listed too, in archive order, with "-"
/// for the constant-pool index; with --resources-only they alone are. `--format json` prints the
/// same rows as one JSON array of objects (strings_rows.h).
class StringsCommand final : public FileCommand {
  public:
    std::string_view name() const override { return "strings"; }
    std::string_view operands() const override { return "FILE"; }
    std::string_view summary() const override {
        return "List the texts to translate: position, constant-pool index, text.";
    }
    std::vector<Option> options() const override {
        return {{"--uses", false, {}, "add what else in the class uses each text"},
                {"--context", false, {}, "add the places that load each text"},
                {"--original", false, {}, "show the originals the side file remembers"},
                {"--resources-only", false, {}, "list only an archive's text resources"},
                {"--format", true, "tsv|json", "tab-separated lines (the default) or JSON"}};
    }
    int run(const Arguments& args, std::ostream& out, std::ostream& err) override;
};

}  // namespace lexorin::cli
