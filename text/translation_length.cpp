#include "text/translation_length.h"

#include "text/translatable_strings.h"

namespace lexorin {

bool TranslationLength::tooLongForClass() const {
    return translationBytes > kMaxUtf8Bytes;
}

size_t characterCount(std::string_view ansi) {
    size_t count = ansi.size();
    for (size_t at = ansi.find("\r\n"); at != std::string_view::npos;
         at = ansi.find("\r\n", at + 2)) {
        --count;
    }
    return count;
}

TranslationLength measureTranslation(std::string_view original, size_t originalBytes,
                                     std::string_view translation) {
    TranslationLength length;
    length.originalChars = characterCount(original);
    length.translationChars = characterCount(translation);
    length.originalBytes = originalBytes;
    length.translationBytes = encodeClassUtf8(translation).size();
    return length;
}

}  // namespace lexorin
