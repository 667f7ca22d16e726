/*
 * Measures a translation and its original, counting characters with graphemeCount and taking bytes
 * from the size of the line text.
 */
#include "text/translation_length.h"

#include "text/line_text.h"
#include "text/translatable_strings.h"

namespace lexorin {

bool TranslationLength::tooLongForClass() const {
    // Strictly greater, since exactly kMaxUtf8Bytes bytes still fit.
    return translationBytes > kMaxUtf8Bytes;
}

TranslationLength measureTranslation(std::string_view original, std::string_view translation) {
    TranslationLength length;
    length.originalChars = graphemeCount(original);
    length.translationChars = graphemeCount(translation);
    length.originalBytes = original.size();
    length.translationBytes = translation.size();
    return length;
}

}  // namespace lexorin
