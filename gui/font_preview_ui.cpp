/*
 * Shows a line's original and translation as enlarged pixel images with a mark at the edge of the
 * game's screen. FontPreview::showLine decides whether there is something to draw, gets the images
 * from the session and hands them to two DrawnLine widgets, which keep and paint them. It also
 * remembers its arguments, so that redraw can repeat the call after a new zoom or screen width.
 * The zoom is kept in the settings and the width in the session; only a new width calls changed_.
 */
#include "gui/font_preview_ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "gui/window_settings.h"
#include "text/font_map.h"
#include "translation/translation_session.h"

namespace lexorin {

namespace {

// Only suggestions: the box is editable, and screenChosen takes other widths up to kWidestScreen.
constexpr int kScreenWidths[] = {128, 176, 208, 240, 320};

}  // namespace

DrawnLine::DrawnLine(QWidget* parent) : QWidget(parent) {
    // The fixed height comes from sizeHint, which follows the image and the zoom.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DrawnLine::show(RgbaImage image, int zoom, int screenWidth) {
    image_ = std::move(image);
    zoom_ = zoom;
    screenWidth_ = screenWidth;
    // The size hint depends on all three values, so the layout has to ask again; update() repaints
    // even when the size stays the same.
    updateGeometry();
    update();
}

// Room for the wider of image and screen, with one pixel of border on each side. An image of 100
// by 12 on a screen of 128 at zoom 2 asks for 258 by 26.
QSize DrawnLine::sizeHint() const {
    const int height = image_.empty() ? 8 : image_.height;
    return {std::max(image_.width, screenWidth_) * zoom_ + 2, height * zoom_ + 2};
}

// The order matters: the image goes over the darker area, so the part of a text past the edge
// stays visible, and the mark goes over the image. With markX() at 256, the screen covers columns
// 1 to 256, the mark is column 257 and the darker area starts at 258.
void DrawnLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Transparent pixels over a mid grey, so that dark and light glyphs both show.
    painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    // Past the screen's edge, darker: what the phone would not show.
    if (const int x = markX(); x >= 0)
        painter.fillRect(QRect(x + 2, 0, std::max(0, width() - x - 2), height()),
                         QColor(0x50, 0x50, 0x50));
    if (!image_.empty()) {
        // Wraps the bytes of image_ without copying them, so it must not outlive this call or a
        // change of image_.
        const QImage pixels(image_.pixels.data(), image_.width, image_.height, image_.width * 4,
                            QImage::Format_RGBA8888);
        // Keeps each enlarged pixel a sharp square instead of blending it with its neighbours.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRect(1, 1, image_.width * zoom_, image_.height * zoom_), pixels);
    }
    if (const int x = markX(); x >= 0) {
        painter.setPen(QPen(QColor(0x00, 0x60, 0xFF), 1, Qt::DashLine));
        painter.drawLine(x + 1, 0, x + 1, height());
    }
}

FontPreview::FontPreview(TranslationSession& session, WindowSettings& settings,
                         std::function<void()> changed, QWidget* parent)
    : QWidget(parent), session_(session), settings_(settings), changed_(std::move(changed)) {
    setObjectName(QStringLiteral("FontPreview"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(2);

    auto* bar = new QHBoxLayout;
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("previewCaption"));
    bar->addWidget(caption_, 1);
    bar->addSpacing(8);
    zoom_ = new QComboBox(this);
    zoom_->setObjectName(QStringLiteral("previewZoom"));
    for (int times = 1; times <= 4; ++times)
        zoom_->addItem(tr("%1×").arg(times), times);
    // Brings a stored zoom outside 1 to 4 into range: 0 selects the first item, 9 the fourth.
    // Index and zoom differ by one, which zoomChosen relies on, so the items must stay in this
    // order.
    zoom_->setCurrentIndex(std::clamp(settings_.values.previewZoom, 1, 4) - 1);
    zoom_->setFocusPolicy(Qt::ClickFocus);
    auto* zoomLabel = new QLabel(tr("&Zoom:"), this);
    zoomLabel->setBuddy(zoom_);
    bar->addWidget(zoomLabel);
    bar->addWidget(zoom_);
    screen_ = new QComboBox(this);
    screen_->setObjectName(QStringLiteral("previewScreen"));
    screen_->setEditable(true);
    screen_->setInsertPolicy(QComboBox::NoInsert);
    screen_->setFocusPolicy(Qt::ClickFocus);
    screen_->setValidator(new QIntValidator(0, kWidestScreen, screen_));
    for (int width : kScreenWidths)
        screen_->addItem(QString::number(width));
    screen_->lineEdit()->setPlaceholderText(tr("none"));
    screen_->setToolTip(
        tr("The game's screen width in pixels: the width check fails a translation wider than "
           "it; kept in the side file"));
    auto* screenLabel = new QLabel(tr("Screen &width:"), this);
    screenLabel->setBuddy(screen_);
    bar->addWidget(screenLabel);
    bar->addWidget(screen_);
    layout->addLayout(bar, 0, 0, 1, 2);

    original_ = new DrawnLine(this);
    original_->setObjectName(QStringLiteral("previewOriginal"));
    translation_ = new DrawnLine(this);
    translation_->setObjectName(QStringLiteral("previewTranslation"));
    layout->addWidget(new QLabel(tr("Original:"), this), 1, 0);
    layout->addWidget(original_, 1, 1);
    layout->addWidget(new QLabel(tr("Translation:"), this), 2, 0);
    layout->addWidget(translation_, 2, 1);
    layout->setColumnStretch(1, 1);

    // activated comes only from the user's choice, so the text showLine sets in the screen box
    // does not lead back here.
    connect(zoom_, &QComboBox::activated, this, &FontPreview::zoomChosen);
    connect(screen_, &QComboBox::activated, this, [this] { screenChosen(); });
    connect(screen_->lineEdit(), &QLineEdit::editingFinished, this, [this] { screenChosen(); });
    hide();
}

void FontPreview::showLine(int line, const std::string& translation) {
    // Stored before the check below, so that redraw repeats the latest call even when that one hid
    // the preview.
    line_ = line;
    text_ = translation;
    if (line < 0 || !session_.pixelWidths(static_cast<size_t>(line), translation)) {
        hide();
        return;
    }
    const int zoom = zoom_->currentData().toInt();
    const int screen = session_.screenWidth();
    // A text being typed is not overwritten.
    if (!screen_->lineEdit()->hasFocus())
        screen_->setEditText(screen > 0 ? QString::number(screen) : QString());
    const auto position = static_cast<size_t>(line);
    // Typing redraws only the translation; another line, font, zoom or screen the original too.
    const size_t font = session_.fonts()->drawingFontOf(position);
    const std::string& original = session_.items().text(position);
    // The line's number is not compared: two lines with the same text and font share one drawing.
    // The mark stands at screen times zoom, 256 for 128 at zoom 2, or at -1 without a screen, so
    // comparing it reveals a new width.
    if (!isVisible() || font != fontDrawn_ || original != originalDrawn_ ||
        original_->zoom() != zoom || original_->markX() != (screen > 0 ? screen * zoom : -1)) {
        original_->show(session_.drawOriginal(position), zoom, screen);
        caption_->setText(tr("Drawn in font %1").arg(font));
        fontDrawn_ = font;
        originalDrawn_ = original;
    }
    translation_->show(session_.drawTranslation(position, translation), zoom, screen);
    show();
}

void FontPreview::redraw() {
    fontDrawn_ = 0;  // the original too
    showLine(line_, text_);
}

void FontPreview::zoomChosen(int index) {
    settings_.values.previewZoom = index + 1;
    redraw();
}

void FontPreview::screenChosen() {
    bool number = false;
    const QString text = screen_->currentText().trimmed();
    // An empty text counts as 0, no screen, and leaves `number` false, which is why the next check
    // looks at the text first.
    const int width = text.isEmpty() ? 0 : text.toInt(&number);
    if (!text.isEmpty() && (!number || width <= 0 || width > kWidestScreen))
        return;
    // One choice can arrive by both signals, from the list and from the end of editing; the second
    // stops here and does not report a change again.
    if (width == session_.screenWidth())
        return;
    // Must come before redraw, since showLine reads the width back from the session.
    session_.setScreenWidth(width);
    redraw();
    // Calling an empty std::function would throw.
    if (changed_)
        changed_();
}

}  // namespace lexorin
