// The session's lines as an item model for ListBox1: one row per line, in list order, so a row
// is the line's position (its key in the side file); columns the original and the translation.
// It reads the session, never copies.
#pragma once

#include <QAbstractTableModel>

namespace lexorin {

class ClassFile;
class TranslationSession;

class StringListModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { OriginalColumn, TranslationColumn, ColumnCount };
    /// Whether the line has a translation (bool), in every column.
    static constexpr int TranslatedRole = Qt::UserRole + 1;
    /// What the user should know of the line's text, in the original column (QString, empty
    /// for most): that it is probably not for translation. Its DecorationRole is the mark.
    static constexpr int NoteRole = Qt::UserRole + 2;

    StringListModel(const TranslationSession& session, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    /// DisplayRole and ToolTipRole: the column's whole text, line breaks as "\n".
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    /// Follows the session: another class or another number of lines resets the view (and its
    /// selection); otherwise every line is redrawn and the selection stays.
    void refresh();
    /// Redraws one line.
    void lineChanged(int row);

  private:
    int sessionRows() const;
    QString note(size_t row) const;

    const TranslationSession& session_;
    // The rows the view knows of; the session's list may differ between two refreshes, so every
    // read checks the live list too.
    int rows_ = 0;
    const ClassFile* shownClass_ = nullptr;
};

}  // namespace lexorin
