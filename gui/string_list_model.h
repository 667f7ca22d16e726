// The session's lines as an item model for ListBox1: one row per line, in list order, so a row
// is the line's position (its key in the side file); columns the original and the translation,
// and for an archive the class each line belongs to. It reads the session, never copies.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QString>
#include <cstdint>
#include <vector>

namespace lexorin {

class ClassFile;
class TranslationSession;
struct SharedLine;

class StringListModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    /// ClassColumn is there only while an archive is open.
    enum Column { OriginalColumn, TranslationColumn, ClassColumn, ColumnCount };
    /// Whether the line has a translation (bool), in every column.
    static constexpr int TranslatedRole = Qt::UserRole + 1;
    /// What the user should know of the line's text, in the original column (QString, empty
    /// for most): what else in the class uses the text, that it is probably not for translation.
    /// In the translation column, the checks its translation fails. Its DecorationRole is the
    /// mark.
    static constexpr int NoteRole = Qt::UserRole + 2;
    /// Whether the line's translation needs review (bool), in every column.
    static constexpr int NeedsReviewRole = Qt::UserRole + 3;
    /// The colour of the mark of a translation that fails a check.
    static constexpr QColor kFindingColour{224, 64, 0};
    /// The mark of a translation that fails a check.
    static QIcon findingMark();
    /// The colour of a line needing review and of its mark: amber, dark enough to read.
    static constexpr QColor kReviewColour{184, 112, 0};
    /// The marks of the translation column, side by side in this order: needs review, has a
    /// note, fails a check. None when the line has none of them.
    static QIcon translationMarks(bool needsReview, bool hasNote, bool fails);

    StringListModel(const TranslationSession& session, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    /// DisplayRole and ToolTipRole: the column's whole text, line breaks as "\n"; the class
    /// column gives the entry's path in the archive.
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    /// Follows the session: another class, another number of lines or columns resets the view
    /// (and its selection); otherwise every line is redrawn and the selection stays.
    void refresh();
    /// Redraws one line.
    void lineChanged(int row);

  private:
    int sessionRows() const;
    int sessionColumns() const;
    QString note(size_t row) const;
    /// What the translation column tells of line `row`: that it needs review, its note, the
    /// checks its translation fails; empty when there is nothing.
    QString translationNote(size_t row) const;
    /// The checks line `row`'s translation fails, one a line; empty when it passes.
    QString findingsNote(size_t row) const;
    /// Which lines show a text the class also uses otherwise. Worked out for each class and
    /// again only when a line's entry changed (a save), since it takes a pass over the class.
    void findSharedLines();
    /// What the user is told of a shared line's other uses.
    static QString sharedNote(const SharedLine& line);
    /// Whether the lines name the entries they named when the shared lines were found.
    bool sameEntries() const;

    const TranslationSession& session_;
    // The rows the view knows of; the session's list may differ between two refreshes, so every
    // read checks the live list too.
    int rows_ = 0;
    int columns_ = ClassColumn;
    const ClassFile* shownClass_ = nullptr;
    // By line position: the other uses of its text, told to the user; empty for most.
    std::vector<QString> sharedNotes_;
    // By line position: whether its text lists a record's component names.
    std::vector<bool> recordNames_;
    // The lines' entries when sharedNotes_ was found.
    std::vector<int32_t> sharedFor_;
};

}  // namespace lexorin
