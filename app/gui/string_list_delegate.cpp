#include "app/gui/string_list_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include "app/gui/string_list_model.h"

namespace lexorin {

void StringListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (!(item.features & QStyleOptionViewItem::HasDisplay))
        return;  // no class open
    const QString text = item.text;

    // The style fills the line (the highlight for the selected one) and frames the focus line;
    // the text is ours: one line at the top left, no margin, in the colour of the line's state.
    item.text.clear();
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    painter->save();
    painter->setFont(item.font);
    painter->setPen(textColour(option, index.data(StringListModel::TranslatedRole).toBool()));
    painter->drawText(item.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter->restore();
}

QSize StringListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& /*index*/) const {
    return {1, QFontMetrics(option.font).height()};
}

QColor StringListDelegate::textColour(const QStyleOptionViewItem& option, bool translated) {
    const bool selected = option.state & QStyle::State_Selected;
    const bool focus = option.state & QStyle::State_HasFocus;
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Enabled
            ? (option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive)
            : QPalette::Disabled;
    if (selected && !focus)
        return Qt::white;
    if (translated)
        return kTranslatedColour;
    return option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
}

}  // namespace lexorin
