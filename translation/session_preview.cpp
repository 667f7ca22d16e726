// The session's part in the preview: a line drawn and measured in its game font, and the
// screen width the translator chooses.
#include "translation/translation_session.h"

namespace lexorin {

// Measures the `translation` passed in, not the one in the line's record, so a text not yet stored
// can be measured too.
std::optional<TranslationSession::PixelWidths> TranslationSession::pixelWidths(
    size_t position, std::string_view translation) const {
    if (!opened_ || position >= items().count())
        return std::nullopt;
    const FileFonts& fonts = file_->fonts();
    const size_t font = fonts.drawingFontOf(position);
    // Font 0 means no game font draws the line, so there is no width to give.
    if (font == 0)
        return std::nullopt;
    PixelWidths widths;
    // A width the fonts cannot give counts as 0, so the other text's width is still returned.
    widths.original = fonts.widestLine(font, items().text(position), false).value_or(0);
    widths.translation = fonts.widestLine(font, translation, true).value_or(0);
    return widths;
}

RgbaImage TranslationSession::drawOriginal(size_t position) const {
    if (!opened_ || position >= items().count())
        return {};
    const size_t font = file_->fonts().drawingFontOf(position);
    // `false` marks the text as the original; drawTranslation passes `true`.
    return font == 0 ? RgbaImage() : file_->fonts().draw(font, items().text(position), false);
}

RgbaImage TranslationSession::drawTranslation(size_t position, std::string_view translation) const {
    if (!opened_ || position >= items().count())
        return {};
    const size_t font = file_->fonts().drawingFontOf(position);
    return font == 0 ? RgbaImage() : file_->fonts().draw(font, translation, true);
}

int TranslationSession::screenWidth() const {
    return opened_ ? file_->fonts().screenWidth() : 0;
}

void TranslationSession::setScreenWidth(int width) {
    // 0 and kWidestScreen itself are accepted. A width equal to the stored setting returns before
    // anything is marked changed.
    if (!opened_ || width < 0 || width > kWidestScreen ||
        file_->fonts().settings().screenWidth == width)
        return;
    // carryFontSettings replaces the whole font section, so a copy is changed to keep the other
    // settings.
    FontSettings settings = file_->fonts().settings();
    settings.screenWidth = width;
    // This also drops the kept checks and has the settings written with the side file.
    file_->carryFontSettings(std::move(settings));
    encodingChanged_ = true;
    window_.repaintList();
}

}  // namespace lexorin
