#include "gui/string_list_filter.h"

#include <QTimer>

#include "gui/window_text.h"
#include "translation/translation_session.h"

namespace lexorin {

StringListFilter::StringListFilter(const TranslationSession& session, QObject* parent)
    : QSortFilterProxyModel(parent), session_(session) {
    // A line must not vanish under the user's click when its translation is stored: the rows
    // change only when the filter does.
    setDynamicSortFilter(false);
    pooling_ = new QTimer(this);
    pooling_->setInterval(0);  // whenever nothing else waits
    connect(pooling_, &QTimer::timeout, this, [this] {
        // A few milliseconds at a time, so that every frame is still drawn in time.
        if (!filter_.poolMore(session_.items(), 16384))
            pooling_->stop();
    });
    // A filter beginning with "@" looks in the places that load each line, worked out class by
    // class only once such a filter asks.
    filter_.setPlacesOf([this](size_t position) {
        const FileContexts* contexts = session_.contexts();
        return contexts ? joinedPlaces(contexts->of(position)) : std::string();
    });
}

void StringListFilter::setSourceModel(QAbstractItemModel* source) {
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QSortFilterProxyModel::setSourceModel(source);
    if (!source)
        return;
    // Before the base class rebuilds its rows from the new lines.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { filter_.forgetLines(); });
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last) {
                if (first.isValid() && last.isValid())
                    filter_.linesChanged(static_cast<size_t>(first.row()),
                                         static_cast<size_t>(last.row()));
            });
}

void StringListFilter::setFilter(const QString& text, bool untranslatedOnly, bool needsReviewOnly) {
    filter_.setText(toText(text));
    filter_.setUntranslatedOnly(untranslatedOnly);
    filter_.setNeedsReviewOnly(needsReviewOnly);
    // One layout change for the whole list, which keeps the selection where it is still shown;
    // row by row removals would cost a pass over the view each.
    invalidate();
    pooling_->start();
}

int StringListFilter::lineAt(int row) const {
    const QModelIndex line = mapToSource(index(row, 0));
    return line.isValid() ? line.row() : -1;
}

int StringListFilter::rowOf(int position) const {
    if (!sourceModel() || position < 0 || position >= sourceModel()->rowCount())
        return -1;
    const QModelIndex row = mapFromSource(sourceModel()->index(position, 0));
    return row.isValid() ? row.row() : -1;
}

Qt::ItemFlags StringListFilter::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

bool StringListFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (sourceParent.isValid() || sourceRow < 0)
        return false;
    return filter_.keeps(session_.items(), static_cast<size_t>(sourceRow));
}

}  // namespace lexorin
