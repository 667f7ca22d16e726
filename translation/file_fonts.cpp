#include "translation/file_fonts.h"

#include "platform/ansi_code_page.h"
#include "text/line_text.h"
#include "translation/file_contexts.h"
#include "translation/translation_file.h"

namespace lexorin {

void FileFonts::setSettings(FontSettings settings) {
    settings_ = std::move(settings);
    declaredApplied_ = false;
}

const std::vector<GameFont>& FileFonts::fonts() const {
    if (!found_) {
        found_ = true;
        if (archive_) {
            found = findGameFonts(*archive_);
        } else {
            for (const TranslationUnit& unit : units_) {
                if (unit.classFile)
                    found = findGameFonts(*unit.classFile);
            }
        }
    }
    if (!declaredApplied_) {
        declaredApplied_ = true;
        fonts_ = found;
        for (const auto& [number, alphabet] : settings_.alphabets) {
            while (fonts_.size() < number && number <= found.size() + 64) {
                GameFont declared;
                declared.number = fonts_.size() + 1;
                fonts_.push_back(std::move(declared));
            }
            if (number <= fonts_.size())
                fonts_[number - 1].alphabet = utf16FromLineText(alphabet);
        }
    }
    return fonts_;
}

size_t FileFonts::fontOf(size_t position) const {
    const std::vector<GameFont>& all = fonts();
    const TranslationUnit& unit = units_[FileLines(units_).unitIndexAt(position)];
    if (!unit.classFile)
        return all.empty() ? kPhoneFont : 1;
    return fontOfLine(all, contexts_.of(position));
}

std::optional<CheckFinding> FileFonts::glyphs(size_t position, std::string_view translation) const {
    if (translation.empty())
        return std::nullopt;
    const size_t font = fontOf(position);
    if (font == kPhoneFont || font > fonts().size())
        return std::nullopt;
    const std::u16string missing =
        missingGlyphs(fonts()[font - 1].alphabet, mappedText(settings_, translation));
    if (missing.empty())
        return std::nullopt;
    std::string names;
    for (char16_t c : missing) {
        if (!names.empty())
            names += ' ';
        appendUtf8(names, c);
    }
    return CheckFinding{TranslationCheck::Glyphs, fontName(font) + " cannot draw " + names};
}

}  // namespace lexorin
