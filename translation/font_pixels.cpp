// The open file's fonts in pixels: their pictures decoded from the archive, lines measured and
// drawn as the game draws them, the length check in pixels and the width check.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "archive/font_drawing.h"
#include "archive/game_archive.h"
#include "text/line_text.h"
#include "translation/file_fonts.h"

namespace lexorin {

namespace {

/// A picture entry is inflated only this far; a font strip is a few kilobytes.
constexpr size_t kLargestPictureEntry = 16u * 1024 * 1024;

/// Inserts `finding` before the first finding of a later check.
void insertInOrder(std::vector<CheckFinding>& findings, CheckFinding finding) {
    // Findings of the same check stay ahead of the new one, and with no later check it goes to the
    // end.
    auto at = std::ranges::find_if(
        findings, [&](const CheckFinding& other) { return other.check > finding.check; });
    findings.insert(at, std::move(finding));
}

}  // namespace

int FileFonts::screenWidthInName(std::string_view name) {
    // The stem drops the folder and the last extension: "games/game_176x208.jar" becomes
    // "game_176x208".
    const std::string stem = std::filesystem::path(std::string(name)).stem().string();
    // The lookahead refuses a height running on into more digits, so "_176x20800" does not match
    // at all. At most four digits are taken for the width, which keeps std::stoi within range.
    static const std::regex kSize("_([0-9]{2,4})x([0-9]{2,4})(?![0-9])");
    int width = 0;
    for (auto match = std::sregex_iterator(stem.begin(), stem.end(), kSize);
         match != std::sregex_iterator(); ++match) {
        const int found = std::stoi((*match)[1].str());
        // A later acceptable size replaces an earlier one: "_176x208_240x320" gives 240 if
        // kWidestScreen allows it. A width of zero or above the limit leaves the previous one
        // standing.
        if (found > 0 && found <= kWidestScreen)
            width = found;
    }
    return width;
}

int FileFonts::screenWidth() const {
    if (settings_.screenWidth > 0)
        return settings_.screenWidth;
    for (const std::string& name : names_) {
        if (const int width = screenWidthInName(name); width > 0)
            return width;
    }
    return 0;
}

const RgbaImage* FileFonts::picture(size_t font) const {
    if (font == kPhoneFont || font > fonts().size())
        return nullptr;
    const GameFont& game = fonts()[font - 1];
    if (!archive_ || game.imageEntry.empty())
        return nullptr;
    // The entry is made before decoding and kept on failure too, so a picture that does not read
    // is tried once and its reason stays. Inserting other fonts into a std::map does not move this
    // one, so pointers given out earlier stay valid.
    auto [kept, fresh] = pictures_.try_emplace(font);
    Picture& picture = kept->second;
    if (fresh) {
        std::vector<uint8_t> bytes;
        // Widened to 64 bits before multiplying, so large header values do not overflow an int. At
        // four bytes a pixel, a 96 x 8 strip counts 3072.
        const uint64_t pixels =
            static_cast<uint64_t>(game.imageWidth) * static_cast<uint64_t>(game.imageHeight) * 4;
        // Inflating and decoding count against the archive's budget, as reading its entries
        // does; the decoded size is the header's, refused over 4096 x 4096 before any is spent.
        if (game.imageWidth > kLargestPictureSide || game.imageHeight > kLargestPictureSide) {
            picture.error = "the picture is larger than " + std::to_string(kLargestPictureSide) +
                            "x" + std::to_string(kLargestPictureSide);
        } else if (!archive_->entryBytes(game.imageEntry, kLargestPictureEntry, bytes)) {
            picture.error = "the entry cannot be read";
        } else if (!archive_->spendInflation(bytes.size() + pixels)) {
            picture.error = "the archive's inflation budget is spent";
        } else {
            picture.image = readPng(bytes, picture.error);
        }
    }
    return picture.image ? &*picture.image : nullptr;
}

std::optional<Problem> FileFonts::whyNotDrawn(size_t font) const {
    const std::string number = std::to_string(font);
    if (font == kPhoneFont || font > fonts().size())
        return Problem(ProblemId::NoSuchFont, {number});
    const GameFont& game = fonts()[font - 1];
    if (!measurable(game))
        return Problem(ProblemId::FontHasNoPicture, {number});
    // picture() has to run before the error is read, as it is what fills pictures_[font].
    if (!picture(font))
        return Problem(ProblemId::FontPictureUnreadable,
                       {number, game.imageEntry, pictures_[font].error});
    return std::nullopt;
}

size_t FileFonts::drawingFontOf(size_t position) const {
    // Pictures come only from an archive: a lone class's lines are never worked out for it.
    if (!archive_ || fonts().empty())
        return 0;
    const size_t font = fontOf(position);
    if (font == kPhoneFont || font > fonts().size() || !measurable(fonts()[font - 1]) ||
        !picture(font))
        return 0;
    return font;
}

RgbaImage FileFonts::draw(size_t font, std::string_view text, bool mapped) const {
    const RgbaImage* strip = picture(font);
    // The picture is tested first: picture() refuses a number outside the list, which makes the
    // index font - 1 good here and below.
    if (!strip || !measurable(fonts()[font - 1]))
        return {};
    return drawText(fonts()[font - 1], *strip,
                    utf16FromLineText(mapped ? mappedText(settings_, text) : std::string(text)));
}

std::optional<int> FileFonts::widestLine(size_t font, std::string_view text, bool mapped) const {
    if (!picture(font) || !measurable(fonts()[font - 1]))
        return std::nullopt;
    // The namespace is needed because the member of the same name hides the free function.
    return lexorin::widestLine(
        fonts()[font - 1],
        utf16FromLineText(mapped ? mappedText(settings_, text) : std::string(text)));
}

void FileFonts::measureChecks(size_t position, std::string_view original,
                              std::string_view translation,
                              std::vector<CheckFinding>& findings) const {
    if (translation.empty())
        return;
    const size_t font = drawingFontOf(position);
    if (font == 0)
        return;
    // The original is measured unmapped and the translation through the letter map. Both can be
    // dereferenced because drawingFontOf returned a font that is measurable and has its picture,
    // the two conditions widestLine asks for.
    const int before = *widestLine(font, original, false);
    const int after = *widestLine(font, translation, true);
    // The finding in characters goes even when the pixels raise none, so the measured width alone
    // decides.
    std::erase_if(findings, [](const CheckFinding& finding) {
        return finding.check == TranslationCheck::Length;
    });
    // More than one and a half times as wide, in whole numbers: against 100 pixels, 150 passes and
    // 151 is reported as "1.5".
    if (after * 2 > before * 3) {
        char times[32];
        // An original of no width counts as one pixel here, which avoids dividing by zero: 10
        // pixels against 0 gives "10.0".
        std::snprintf(times, sizeof times, "%.1f",
                      static_cast<double>(after) / static_cast<double>(std::max(before, 1)));
        insertInOrder(findings, CheckFinding(TranslationCheck::Length,
                                             Problem(ProblemId::TimesAsWide, {times})));
    }
    // A screen width of 0 means unknown and skips the check. A line exactly as wide as the screen
    // passes: at 176, only 177 and up is reported.
    if (const int screen = screenWidth(); screen > 0 && after > screen) {
        insertInOrder(findings,
                      CheckFinding(TranslationCheck::Width,
                                   Problem(ProblemId::WiderThanScreen,
                                           {std::to_string(after), std::to_string(screen)})));
    }
}

}  // namespace lexorin
