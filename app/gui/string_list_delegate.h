// Draws the lines of ListBox1: translated lines green, the selected line white while the list
// does not have the focus. Keeps no state.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace lexorin {

class StringListDelegate final : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    /// One fixed height for every line: the height of the list's font.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    /// The colour of a line's text for the line's state (selected, focus) and translation.
    static QColor textColour(const QStyleOptionViewItem& option, bool translated);

    static constexpr QColor kTranslatedColour{0, 128, 0};
};

}  // namespace lexorin
