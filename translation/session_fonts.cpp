// The session's part in the game's fonts: the letter map and alphabets the translator sets, and
// each line's font.
#include "translation/translation_session.h"

namespace lexorin {

void TranslationSession::setFontSettings(FontSettings settings) {
    if (!opened_)
        return;
    std::optional<Problem> shared = sharedTargetsProblem(settings);
    file_->carryFontSettings(std::move(settings));
    encodingChanged_ = true;
    window_.repaintList();
    if (shared)
        window_.showStatus(*shared);
}

void TranslationSession::setLineFont(size_t position, size_t font) {
    if (!opened_ || position >= items().count() || file_->fonts().fontOf(position) == font)
        return;
    file_->chooseFont(position, font);
    encodingChanged_ = true;
    window_.repaintList();
}

}  // namespace lexorin
