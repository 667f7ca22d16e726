#include "gui/column_fitting.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeView>
#include <algorithm>

#include "gui/string_list_model.h"
#include "gui/window_settings.h"
#include "translation/translation_session.h"

namespace lexorin {

ColumnFitting::ColumnFitting(QTreeView* list, const TranslationSession& session,
                             WindowSettings& settings)
    : list_(list), session_(session), settings_(settings) {
    connect(list_->header(), &QHeaderView::sectionResized, this,
            [this](int column, int, int newWidth) { columnResized(column, newWidth); });
    list_->viewport()->installEventFilter(this);
}

ColumnFitting::~ColumnFitting() {
    // The list outlives this part of the window; its last events and signals must not reach it.
    list_->viewport()->removeEventFilter(this);
    disconnect(list_->header(), nullptr, this, nullptr);
}

void ColumnFitting::fileChanged() {
    measureClassColumn();
    fit();
}

bool ColumnFitting::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::Resize)
        fit();
    return QObject::eventFilter(watched, event);
}

void ColumnFitting::measureClassColumn() {
    classContentWidth_ = 0;
    if (!session_.opened() || !session_.namesEntries())
        return;
    // One name per class, not per line: a few thousand at most.
    const QFontMetrics metrics(list_->font());
    for (const TranslationUnit& unit : session_.units()) {
        classContentWidth_ = std::max(
            classContentWidth_, metrics.horizontalAdvance(QString::fromStdString(unit.entryName)));
    }
    // The delegate's margins either side, and a little air before the view's edge.
    classContentWidth_ += 2 * 3 + metrics.averageCharWidth();
}

void ColumnFitting::fit() {
    QHeaderView* header = list_->header();
    const int width = list_->viewport()->width();
    const int columns = header->count();
    if (width <= 0 || columns < StringListModel::ClassColumn)
        return;
    fitting_ = true;
    int classWidth = 0;
    if (columns > StringListModel::ClassColumn) {
        const int set = settings_.values.classWidth;
        const int wanted = set > 0 ? set : classContentWidth_;
        classWidth = std::max(header->minimumSectionSize(), std::min(wanted, width / 3));
        header->resizeSection(StringListModel::ClassColumn, classWidth);
    }
    const int rest = std::max(0, width - classWidth);
    const int minimum = header->minimumSectionSize();
    const int original = std::clamp(static_cast<int>(rest * settings_.values.originalShare),
                                    minimum, std::max(minimum, rest - minimum));
    header->resizeSection(StringListModel::OriginalColumn, original);
    header->resizeSection(StringListModel::TranslationColumn, std::max(minimum, rest - original));
    fitting_ = false;
}

void ColumnFitting::columnResized(int column, int newWidth) {
    // Only a drag of the header's handles is the user's; the view sizes new sections itself.
    if (fitting_ || QApplication::mouseButtons() == Qt::NoButton)
        return;
    QHeaderView* header = list_->header();
    const int width = list_->viewport()->width();
    const bool hasClass = header->count() > StringListModel::ClassColumn;
    const int classWidth = hasClass ? header->sectionSize(StringListModel::ClassColumn) : 0;
    const int rest = width - classWidth;
    if (width <= 0 || rest <= 0)
        return;
    if (column == StringListModel::OriginalColumn) {
        settings_.values.originalShare = std::clamp(static_cast<double>(newWidth) / rest, 0.1, 0.9);
    } else if (column == StringListModel::TranslationColumn && hasClass) {
        // The handle between Translation and Class: Class gets what Translation gave up.
        const int original = header->sectionSize(StringListModel::OriginalColumn);
        settings_.values.classWidth =
            std::max(header->minimumSectionSize(), width - original - newWidth);
    } else if (column == StringListModel::ClassColumn) {
        settings_.values.classWidth = newWidth;
    }
    // Later, when the header is done with the drag.
    QMetaObject::invokeMethod(
        this, [this] { fit(); }, Qt::QueuedConnection);
}

}  // namespace lexorin
