/*
 * Serves the session's lines to a Qt view as a two-column table and tells the view when they
 * change. Reads go straight to the session, while rows_ and shownClass_ remember what the view was
 * last told. After the session changes, refresh() compares the two and either resets the view or
 * announces changed data; lineChanged() does the latter for a single row. Until refresh() has run,
 * new lines stay invisible.
 */
#include "app/gui/string_list_model.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <string_view>

#include "app/gui/ansi_text.h"
#include "app/text_kind.h"
#include "app/translation_session.h"

namespace lexorin {

StringListModel::StringListModel(const TranslationSession& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {}

int StringListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children, so only the root reports
    // rows.
    return parent.isValid() ? 0 : rows_;
}

int StringListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StringListModel::data(const QModelIndex& index, int role) const {
    // Both limits are needed: rows_ is what the view was told, and the session may hold fewer
    // lines by now, for instance none after a close that refresh() has not yet followed.
    if (!index.isValid() || index.row() >= rows_ || index.row() >= sessionRows())
        return {};
    const auto row = static_cast<size_t>(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return fromAnsiLines(index.column() == OriginalColumn
                                     ? session_.items().text(row)
                                     : session_.items().record(row).translation);
        case TranslatedRole:
            return !session_.items().record(row).translation.empty();
        case NoteRole:
            return index.column() == OriginalColumn ? note(row) : QString();
        case Qt::DecorationRole:
            if (index.column() != OriginalColumn || note(row).isEmpty())
                return {};
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
        default:
            return {};
    }
}

QVariant StringListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
        case OriginalColumn:
            return QStringLiteral("Original");
        case TranslationColumn:
            return QStringLiteral("Translation");
        default:
            return {};
    }
}

void StringListModel::refresh() {
    const int rows = sessionRows();
    const ClassFile* shownClass = session_.opened() ? session_.classFile() : nullptr;
    // Comparing the class as well as the count catches a newly opened class that happens to have
    // as many lines as the last one.
    if (rows != rows_ || shownClass != shownClass_) {
        // rows_ may change only between the begin and end calls, or the view would keep indexes to
        // rows that are gone.
        beginResetModel();
        rows_ = rows;
        shownClass_ = shownClass;
        endResetModel();
    } else if (rows_ > 0) {
        // Skipped for an empty list, where rows_ - 1 would name row -1.
        emit dataChanged(index(0, 0), index(rows_ - 1, ColumnCount - 1));
    }
}

void StringListModel::lineChanged(int row) {
    if (row >= 0 && row < rows_)
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

QString StringListModel::note(size_t row) const {
    const std::string_view kind = describeTextKind(guessTextKind(session_.items().text(row)));
    return QString::fromUtf8(kind.data(), static_cast<qsizetype>(kind.size()));
}

int StringListModel::sessionRows() const {
    // While no class is open the list draws no lines.
    return session_.opened() ? static_cast<int>(session_.items().count()) : 0;
}

}  // namespace lexorin
