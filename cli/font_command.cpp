/*
 * Lists a file's own fonts as text blocks, or hands the run to render when --render, -o or --font
 * is given. A listing opens the file, reads its side file, then takes both the fonts and the font
 * of each line from the same FileFonts. The line counts are gathered in one pass before the first
 * block is printed. An empty font list ends in exit 1 with nothing on `out`.
 */
#include "cli/font_command.h"

#include <algorithm>

#include "classfile/string_loads.h"
#include "cli/printable.h"
#include "text/line_text.h"
#include "text/side_file.h"
#include "translation/translation_file.h"

namespace lexorin::cli {

namespace {

// A size of zero or less shows as unknown: 8 and 0 print as `8x?`.
std::string sizeText(int value) {
    return value > 0 ? std::to_string(value) : std::string("?");
}

}  // namespace

int FontCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    // `-o` or `--font` without `--render` goes there too, so that render's own checks can say what
    // is missing.
    if (!args.values("--render").empty() || !args.values("-o").empty() ||
        !args.values("--font").empty())
        return render(args, err);
    if (args.operands.size() != 1)
        return usageError(err, args.operands.empty() ? "no file given" : "one file only");
    const std::string& path = args.operands.front();
    std::unique_ptr<TranslationFile> file = openOrReport(path, err);
    if (!file)
        return 1;
    readSideFile(*file, err);
    const FileFonts& fonts = file->fonts();
    const std::vector<GameFont>& all = fonts.fonts();
    if (all.empty()) {
        err << printable(path) << ": no font of its own found\n";
        return 1;
    }
    // One slot more than there are fonts, so that a font's number, counted from 1, is its index.
    // fontOf is capped at the last slot: with two fonts the slots are 0 to 2, and a result of 5
    // counts in slot 2.
    std::vector<size_t> lines(all.size() + 1, 0);
    for (size_t position = 0; position < file->lines().count(); ++position)
        ++lines[std::min(fonts.fontOf(position), all.size())];
    for (const GameFont& font : all) {
        if (font.number > 1)
            out << '\n';
        out << "font " << font.number << ": ";
        if (font.className.empty()) {
            out << "declared\n";
        } else {
            std::string owner = font.className;
            std::replace(owner.begin(), owner.end(), '/', '.');
            out << printable(owner + '.' + font.renderer.methodName +
                             describeParameters(font.renderer.descriptor))
                << '\n';
        }
        out << "alphabet: " << printable(looseUtf8FromLineText(lineTextFromUtf16(font.alphabet)))
            << '\n';
        if (font.imageEntry.empty())
            out << "image: not found\n";
        else
            out << "image: " << printable(font.imageEntry) << ' ' << font.imageWidth << 'x'
                << font.imageHeight << '\n';
        if (!font.renderer.widths.empty()) {
            out << "widths:";
            for (int width : font.renderer.widths)
                out << ' ' << width;
            out << '\n';
        } else {
            out << "cells: " << sizeText(font.cellWidth) << 'x' << sizeText(font.cellHeight)
                << '\n';
        }
        out << "lines: " << lines[font.number] << '\n';
    }
    out.flush();
    return 0;
}

}  // namespace lexorin::cli
