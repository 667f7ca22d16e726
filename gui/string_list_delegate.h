// Draws the lines of ListBox1: translated lines green (amber while they need review), the selected
// line white while the list does not have the focus; line breaks and outer blanks as marks, long
// texts elided with the whole text in a tooltip; a marked line's marks before its text and its
// note in the tooltip. Keeps no state.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class QFontMetrics;

namespace lexorin {

class StringListDelegate final : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    /// The marked text (see markedText): what a line shows of its text, before elision.
    QString displayText(const QVariant& value, const QLocale& locale) const override;
    /// One fixed height for every line: the height of the list's font and a little air.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// The whole text as a tooltip where the line shows less of it, and the line's note.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    /// The colour of a line's text for the line's state (selected, focus) and translation.
    static QColor textColour(const QStyleOptionViewItem& option, bool translated,
                             bool needsReview = false);
    /// A text as one line of the list: each line break (CR LF, LF) as "↵", a CR alone as
    /// loneCrMark(), a tab as "⇥", blanks at either end as "·".
    static QString markedText(const QString& text);
    /// How a CR that is no part of a CR LF shows: "␍", or "⇤" where the font lacks "␍".
    static QChar loneCrMark();
    /// What a cell of `width` pixels shows of `text`: the marked text, elided at the right.
    static QString shownText(const QString& text, const QFontMetrics& metrics, int width);
    /// A marked text elided at the right to `width` pixels.
    static QString elided(const QString& marked, const QFontMetrics& metrics, int width);
    /// The room for the text in a cell of `rect`.
    static QRect textRect(const QRect& rect);

    static constexpr QColor kTranslatedColour{0, 128, 0};
};

}  // namespace lexorin
