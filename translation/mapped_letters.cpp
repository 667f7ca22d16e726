/*
 * Puts the mapped text in the lines' records when constructed and the typed text back when
 * destroyed, with typed_ carrying what was replaced from one to the other.
 */
#include "translation/mapped_letters.h"

#include "translation/file_fonts.h"
#include "translation/translation_file.h"

namespace lexorin {

MappedTranslations::MappedTranslations(const FileFonts& fonts, FileLines& lines) : lines_(lines) {
    // No map, nothing to do: the fonts need not even be found.
    if (fonts.settings().letters.empty())
        return;
    for (size_t position = 0; position < lines.count(); ++position) {
        std::string& translation = lines.record(position).translation;
        if (translation.empty() || fonts.fontOf(position) == kPhoneFont)
            continue;
        std::string mapped = mappedText(fonts.settings(), translation);
        // A line the map leaves alone stays out of typed_, so the destructor does not touch it.
        if (mapped == translation)
            continue;
        // The typed text is moved away before the next statement overwrites the record.
        typed_.emplace_back(position, std::move(translation));
        translation = std::move(mapped);
    }
}

MappedTranslations::~MappedTranslations() {
    for (auto& [position, typed] : typed_)
        lines_.record(position).translation = std::move(typed);
}

}  // namespace lexorin
