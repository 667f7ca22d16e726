#include "gui/string_list_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "gui/string_list_model.h"

namespace lexorin {

namespace {

// Keeps the two columns' texts apart.
constexpr int kTextMargin = 3;
constexpr int kLineSpacing = 2;

bool isBlank(QChar c) {
    return c == u' ' || c == QChar::Nbsp;
}

}  // namespace

void StringListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (!(item.features & QStyleOptionViewItem::HasDisplay))
        return;                      // no class open
    const QString text = item.text;  // marked by displayText

    // The style fills the line (the highlight for the selected one), draws a marked line's mark
    // and frames the focus line; the text is ours: one line, in the colour of the line's state.
    item.text.clear();
    if (item.features & QStyleOptionViewItem::HasDecoration) {
        const int side = std::min(item.decorationSize.height(), item.rect.height() - 2);
        // Within the line, as small as its text; marks side by side keep their proportions.
        const QSize drawn = item.icon.availableSizes().value(0);
        const int width = drawn.height() > 0 ? side * drawn.width() / drawn.height() : side;
        item.decorationSize = QSize(width, side);
    }
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    // The line in the focus state is the current line of a list that has the focus, in every
    // column (the view itself marks only the current cell, if any).
    QStyleOptionViewItem state = option;
    state.state &= ~QStyle::State_HasFocus;
    const auto* view = qobject_cast<const QAbstractItemView*>(widget);
    if (view && view->hasFocus() && view->currentIndex().row() == index.row())
        state.state |= QStyle::State_HasFocus;

    // A marked line: the mark at the left, the text after it.
    QRect room = textRect(item.rect);
    if (item.features & QStyleOptionViewItem::HasDecoration) {
        const QRect mark = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &item, widget);
        room.setLeft(mark.right() + 1 + kTextMargin);
    }
    painter->save();
    painter->setFont(item.font);
    painter->setPen(textColour(state, index.data(StringListModel::TranslatedRole).toBool(),
                               index.data(StringListModel::NeedsReviewRole).toBool()));
    painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      elided(text, QFontMetrics(item.font), room.width()));
    painter->restore();
}

QString StringListDelegate::displayText(const QVariant& value, const QLocale& /*locale*/) const {
    return markedText(value.toString());
}

QSize StringListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& /*index*/) const {
    return {1, QFontMetrics(option.font).height() + kLineSpacing};
}

bool StringListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (!event || !view || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::ToolTipRole).toString();
    const QString note = index.data(StringListModel::NoteRole).toString();
    const QRect room = textRect(option.rect);
    const bool elided = !text.isEmpty() && shownText(text, QFontMetrics(option.font),
                                                     room.width()) != markedText(text);
    if (!elided && note.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    // As rich text, so that a text that looks like markup shows as it is, with its line breaks.
    QString tip;
    if (elided) {
        tip += QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() +
               QStringLiteral("</p>");
    }
    if (!note.isEmpty())
        tip += QStringLiteral("<p><i>") + note.toHtmlEscaped() + QStringLiteral("</i></p>");
    QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
    return true;
}

QColor StringListDelegate::textColour(const QStyleOptionViewItem& option, bool translated,
                                      bool needsReview) {
    const bool selected = option.state & QStyle::State_Selected;
    const bool focus = option.state & QStyle::State_HasFocus;
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Enabled
            ? (option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive)
            : QPalette::Disabled;
    if (selected && !focus)
        return Qt::white;
    if (translated && needsReview)
        return StringListModel::kReviewColour;
    if (translated)
        return kTranslatedColour;
    return option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
}

QChar StringListDelegate::loneCrMark() {
    // "␍", where the interface's font draws it; else "⇤" (back to the line's start), which fonts
    // without the control pictures (DejaVu Sans) have, rather than a box.
    static const QChar mark = QFontMetrics(QGuiApplication::font()).inFont(QChar(u'\u240D'))
                                  ? QChar(u'\u240D')
                                  : QChar(u'\u21E4');
    return mark;
}

QString StringListDelegate::markedText(const QString& text) {
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && isBlank(text[first]))
        ++first;
    while (end > first && isBlank(text[end - 1]))
        --end;

    static const QChar kBreak(u'\u21B5');  // ↵
    static const QChar kLoneCr = loneCrMark();
    static const QChar kTab(u'\u21E5');    // ⇥: a tab would draw as nothing
    static const QChar kBlank(u'\u00B7');  // ·
    QString marked;
    marked.reserve(text.size());
    marked.append(QString(first, kBlank));
    for (qsizetype i = first; i < end; ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            const bool crLf = i + 1 < end && text[i + 1] == u'\n';
            if (crLf)
                ++i;
            marked.append(crLf ? kBreak : kLoneCr);
        } else if (c == u'\t') {
            marked.append(kTab);
        } else if (c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            marked.append(kBreak);
        } else {
            marked.append(c);
        }
    }
    marked.append(QString(text.size() - end, kBlank));
    return marked;
}

QString StringListDelegate::shownText(const QString& text, const QFontMetrics& metrics, int width) {
    return elided(markedText(text), metrics, width);
}

QString StringListDelegate::elided(const QString& marked, const QFontMetrics& metrics, int width) {
    // No cell shows more than this, and laying out a whole long text for every paint is slow.
    constexpr qsizetype kMostShown = 1000;
    if (marked.size() <= kMostShown)
        return metrics.elidedText(marked, Qt::ElideRight, width);
    return metrics.elidedText(marked.left(kMostShown) + QChar(u'\u2026'), Qt::ElideRight, width);
}

QRect StringListDelegate::textRect(const QRect& rect) {
    return rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
}

}  // namespace lexorin
