/*
 * Decides which font draws each line of the open file and checks translations against that font's
 * alphabet. Settings and per-line choices are read from the side file's sections; the fonts are
 * searched for at the first call of fonts() and merged with the declared ones. A line's choice is
 * kept by its position in the whole list, while the side file numbers lines from the start of
 * their unit, so reading adds the unit's first position and writing subtracts it.
 */
#include "translation/file_fonts.h"

#include <charconv>

#include "exchange/po_exchange.h"
#include "platform/ansi_code_page.h"
#include "platform/profile_ini.h"
#include "text/line_text.h"
#include "text/side_file.h"
#include "translation/file_contexts.h"
#include "translation/translation_file.h"

namespace lexorin {

void FileFonts::setSettings(FontSettings settings) {
    settings_ = std::move(settings);
    // Makes the next fonts() call merge the declared alphabets again, starting from the fonts
    // already found, without another search.
    declaredApplied_ = false;
}

void FileFonts::readSideFile(const ProfileIni& ini, const std::vector<SideFileSection>& sections) {
    setSettings(readFontSettings(ini));
    chosen_.clear();
    // One pass over each section; of a key given twice the first counts, as readString takes it.
    std::vector<bool> seen;
    for (size_t index = 0; index < sections.size() && index < units_.size(); ++index) {
        const TranslationUnit& unit = *units_[index];
        seen.assign(unit.count, false);
        ini.forEachKey(sections[index].name, [&](std::string_view key, std::string_view value) {
            if (!key.ends_with(".font"))
                return;
            size_t line = 0;
            // Cuts the five characters of ".font": "12.font" leaves "12". A key of ".font" alone
            // leaves nothing, which from_chars reports as an error.
            const std::string_view digits = key.substr(0, key.size() - 5);
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), line);
            if (error != std::errc() || end != digits.data() + digits.size() ||
                line >= unit.count || seen[line])
                return;
            // Marked before the value is read, so a first key with an unreadable value still shuts
            // out a later one for the same line, which then keeps its default font.
            seen[line] = true;
            size_t font = 0;
            if (value == "phone") {
                chosen_[unit.first + line] = kPhoneFont;
            } else if (const auto [at, bad] =
                           std::from_chars(value.data(), value.data() + value.size(), font);
                       bad == std::errc() && at == value.data() + value.size() && font > 0) {
                // The number is not compared with the fonts there are, so users of fontOf must
                // check it against fonts().size() before indexing.
                chosen_[unit.first + line] = font;
            }
        });
    }
}

const std::vector<GameFont>& FileFonts::fonts() const {
    if (!found_) {
        found_ = true;
        if (archive_) {
            found = findGameFonts(*archive_);
        } else {
            // Without an archive each class file is searched in turn, and the result of the last
            // one stays.
            for (const auto& unit : units_) {
                if (unit->classFile())
                    found = findGameFonts(*unit->classFile());
            }
        }
    }
    if (!declaredApplied_) {
        declaredApplied_ = true;
        fonts_ = found;
        for (const auto& [number, alphabet] : settings_.alphabets) {
            // Fills the gap up to a declared number, at most 64 beyond the fonts found. With two
            // found, an alphabet for font 4 adds fonts 3 and 4, font 3 with no alphabet of its
            // own; one for font 67 is over the limit of 66 and is ignored.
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
    if (auto chosen = chosen_.find(position); chosen != chosen_.end())
        return chosen->second;
    return defaultFontOf(position);
}

void FileFonts::chooseFont(size_t position, size_t font) {
    // Erasing rather than storing the default lets the line follow its default if that later
    // changes.
    if (font == defaultFontOf(position))
        chosen_.erase(position);
    else
        chosen_[position] = font;
}

void FileFonts::writeChoices(ProfileIni& ini, const std::vector<SideFileSection>& sections) const {
    for (size_t index = 0; index < sections.size() && index < units_.size(); ++index) {
        const TranslationUnit& unit = *units_[index];
        const std::string& section = sections[index].name;
        // Old keys go first, so a choice since dropped does not come back at the next reading.
        for (const std::string& key : ini.keysOf(section)) {
            if (key.ends_with(".font"))
                ini.removeKey(section, key);
        }
        // The map is ordered by position, so one unit's choices lie side by side: for a unit
        // starting at 10 with 5 lines this visits 10 to 14 and writes position 12 as "2.font".
        for (auto chosen = chosen_.lower_bound(unit.first);
             chosen != chosen_.end() && chosen->first < unit.first + unit.count; ++chosen) {
            ini.writeString(section, std::to_string(chosen->first - unit.first) + ".font",
                            chosen->second == kPhoneFont ? std::string("phone")
                                                         : std::to_string(chosen->second));
        }
    }
}

size_t FileFonts::defaultFontOf(size_t position) const {
    const std::vector<GameFont>& all = fonts();
    // A game without fonts draws every line with the phone's: no need to work out its uses.
    if (all.empty())
        return kPhoneFont;
    const TranslationUnit& unit = *units_[FileLines(units_).unitIndexAt(position)];
    if (unit.drawnByPhone())
        return kPhoneFont;
    if (!unit.classFile())
        return all.empty() ? kPhoneFont : 1;
    return fontOfLine(all, contexts_.of(position));
}

std::optional<CheckFinding> FileFonts::glyphs(size_t position, std::string_view translation) const {
    if (translation.empty())
        return std::nullopt;
    const size_t font = fontOf(position);
    if (font == kPhoneFont || font > fonts().size())
        return std::nullopt;
    // Letters are mapped before the comparison, since the alphabet has to hold the characters
    // drawn, not those typed.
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
    return CheckFinding(TranslationCheck::Glyphs,
                        Problem(ProblemId::GlyphsMissing, {fontName(font), names}));
}

void notePoFonts(const FileFonts& fonts, const TranslationUnit& unit, PoUnit& po) {
    if (fonts.fonts().empty())
        return;
    // Sized to the unit before the loop assigns by index; a game without fonts returns above and
    // leaves the notes as they were.
    po.notes.resize(unit.count);
    for (size_t line = 0; line < unit.count; ++line) {
        const size_t font = fonts.fontOf(unit.first + line);
        po.notes[line] =
            "Font: " + (font == kPhoneFont ? std::string("phone") : std::to_string(font));
    }
}

}  // namespace lexorin
