// The selected line drawn in the game's own font, under the translation box: its original and its
// translation as typed (after the letter map), at the zoom the translator chooses (1x to 4x, kept
// in the settings), with a mark at the screen's width. Lines drawn with the phone's font, or with
// a font whose picture is not known, show nothing there. The pixels are drawn below the window
// (archive/font_drawing.h); a QImage only shows them.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "archive/png_image.h"

class QComboBox;
class QLabel;

namespace lexorin {

class TranslationSession;
class WindowSettings;

/// One line of pixels, zoomed without smoothing, with the screen's width marked.
class DrawnLine final : public QWidget {
    Q_OBJECT

  public:
    explicit DrawnLine(QWidget* parent = nullptr);
    void show(RgbaImage image, int zoom, int screenWidth);
    const RgbaImage& image() const { return image_; }
    int zoom() const { return zoom_; }
    /// Where the screen's mark is drawn, in the widget's pixels; -1 when there is none.
    int markX() const { return screenWidth_ > 0 ? screenWidth_ * zoom_ : -1; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    RgbaImage image_;
    int zoom_ = 1;
    int screenWidth_ = 0;
};

class FontPreview final : public QWidget {
    Q_OBJECT

  public:
    /// `changed` is called once the translator chose another screen width (a change to save,
    /// which the checks follow).
    FontPreview(TranslationSession& session, WindowSettings& settings,
                std::function<void()> changed, QWidget* parent = nullptr);

    /// Shows line `line` (-1: none) with `translation` as typed; hidden when the line is not
    /// drawn with a game font whose picture is known.
    void showLine(int line, const std::string& translation);

    QComboBox* zoomChoice() const { return zoom_; }
    QComboBox* screenChoice() const { return screen_; }
    DrawnLine* original() const { return original_; }
    DrawnLine* translation() const { return translation_; }

  private:
    void zoomChosen(int index);
    void screenChosen();
    void redraw();

    TranslationSession& session_;
    WindowSettings& settings_;
    std::function<void()> changed_;
    QLabel* caption_ = nullptr;
    QComboBox* zoom_ = nullptr;
    QComboBox* screen_ = nullptr;
    DrawnLine* original_ = nullptr;
    DrawnLine* translation_ = nullptr;
    int line_ = -1;
    std::string text_;
    /// What the original was drawn from: the text and the font.
    std::string originalDrawn_;
    size_t fontDrawn_ = 0;
};

}  // namespace lexorin
