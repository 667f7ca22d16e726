// `font FILE --render TEXT -o OUT.png [--font N]`: a text drawn in the game's own font, written
// as a PNG through the same replacing file as every save.
#include <charconv>

#include "archive/png_image.h"
#include "cli/font_command.h"
#include "cli/printable.h"
#include "platform/error.h"
#include "platform/output_file.h"
#include "text/line_text.h"
#include "translation/translation_file.h"

namespace lexorin::cli {

namespace {

/// TEXT as a line text, each `\n` a line break (CR LF, as a typed translation holds it).
std::optional<std::string> renderedText(std::string_view given) {
    std::string text;
    for (size_t at = 0; at < given.size(); ++at) {
        if (given[at] == '\\' && at + 1 < given.size() && given[at + 1] == 'n') {
            text += "\r\n";
            ++at;
        } else {
            text += given[at];
        }
    }
    return lineTextFromUtf8(text);
}

}  // namespace

int FontCommand::render(const Arguments& args, std::ostream& err) {
    const std::vector<std::string> texts = args.values("--render");
    const std::vector<std::string> outputs = args.values("-o");
    const std::vector<std::string> numbers = args.values("--font");
    if (args.operands.size() != 1)
        return usageError(err, args.operands.empty() ? "no file given" : "one file only");
    if (texts.size() != 1)
        return usageError(
            err, texts.empty() ? "-o and --font go with --render TEXT" : "--render once only");
    if (outputs.size() != 1)
        return usageError(err, outputs.empty() ? "--render needs -o OUT.png" : "-o once only");
    if (numbers.size() > 1)
        return usageError(err, "--font once only");
    size_t font = 1;
    if (!numbers.empty()) {
        const std::string& number = numbers.front();
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), font);
        if (error != std::errc() || end != number.data() + number.size() || font == 0)
            return usageError(err, "--font takes a font's number, as font lists them");
    }
    const std::optional<std::string> text = renderedText(texts.front());
    if (!text)
        return usageError(err, "TEXT is not valid UTF-8");

    const std::string& path = args.operands.front();
    std::unique_ptr<TranslationFile> file = openOrReport(path, err);
    if (!file)
        return 1;
    // The side file's letter map and alphabets apply, as they do in the game.
    if (!readSideFile(*file, err))
        return 1;
    const FileFonts& fonts = file->fonts();
    if (std::optional<Problem> why = fonts.whyNotDrawn(font)) {
        err << printable(path) << ": " << printable(englishText(*why)) << '\n';
        return 1;
    }
    const std::vector<uint8_t> png = writePng(fonts.draw(font, *text, true));
    const std::string& output = outputs.front();
    std::unique_ptr<OutputFile> written = createReplacingFile(output);
    if (written && !png.empty())
        written->write(png.data(), png.size());
    if (!written || png.empty() || !written->commit()) {
        const int error = written ? written->error() : errno;
        err << printable(englishText(unableToWrite(output, error))) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace lexorin::cli
