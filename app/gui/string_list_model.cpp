#include "app/gui/string_list_model.h"

#include "app/gui/ansi_text.h"
#include "app/translation_session.h"

namespace lexorin {

StringListModel::StringListModel(const TranslationSession& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {}

int StringListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int StringListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant StringListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_ || index.row() >= sessionRows() ||
        index.column() >= sessionColumns())
        return {};
    const auto row = static_cast<size_t>(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            switch (index.column()) {
                case OriginalColumn:
                    return fromAnsiLines(session_.items().text(row));
                case TranslationColumn:
                    return fromAnsiLines(session_.items().record(row).translation);
                default:
                    return QString::fromStdString(session_.unitAt(row).entryName);
            }
        case TranslatedRole:
            return !session_.items().record(row).translation.empty();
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
        case ClassColumn:
            return QStringLiteral("Class");
        default:
            return {};
    }
}

void StringListModel::refresh() {
    const int rows = sessionRows();
    const int columns = sessionColumns();
    const ClassFile* shownClass = session_.opened() ? session_.classFile() : nullptr;
    if (rows != rows_ || columns != columns_ || shownClass != shownClass_) {
        beginResetModel();
        rows_ = rows;
        columns_ = columns;
        shownClass_ = shownClass;
        endResetModel();
    } else if (rows_ > 0) {
        emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
    }
}

void StringListModel::lineChanged(int row) {
    if (row >= 0 && row < rows_)
        emit dataChanged(index(row, 0), index(row, columns_ - 1));
}

int StringListModel::sessionColumns() const {
    return session_.opened() && session_.fileKind() == FileKind::Archive ? ColumnCount
                                                                         : ClassColumn;
}

int StringListModel::sessionRows() const {
    // While no class is open the list draws no lines.
    return session_.opened() ? static_cast<int>(session_.items().count()) : 0;
}

}  // namespace lexorin
