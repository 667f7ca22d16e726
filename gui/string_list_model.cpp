/*
 * Answers the views' questions about rows, columns and cells by reading the session at the moment
 * of asking. The row count, column count and class the views were last told of are held apart from
 * the live session, and refresh brings them in step, by a reset when one of them differs and by a
 * redraw otherwise. Notes on shared texts are too dear to work out per cell, so refresh has them
 * gathered beforehand, and the cell reads join them with what the session knows of the line.
 * Nothing here watches the session, so its changes reach the views only through refresh or
 * lineChanged.
 */
#include "gui/string_list_model.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <string_view>

#include "text/shared_lines.h"

#include "gui/problem_texts.h"
#include "gui/window_text.h"
#include "text/receiver_marks.h"
#include "text/text_kind.h"
#include "translation/translation_session.h"

namespace lexorin {

StringListModel::StringListModel(const TranslationSession& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {}

// Gives the count last announced, not the live one, since a view must not see the count move
// outside a reset. A valid parent is a cell, and cells have no children.
int StringListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int StringListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant StringListModel::data(const QModelIndex& index, int role) const {
    // Between a session change and the next refresh the view may ask for lines that are gone: with
    // rows_ at 10 and 4 lines left in the session, row 6 gives an empty value instead of reading
    // past the list.
    if (!index.isValid() || index.row() >= rows_ || index.row() >= sessionRows() ||
        index.column() >= sessionColumns())
        return {};
    const auto row = static_cast<size_t>(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            switch (index.column()) {
                case OriginalColumn:
                    return fromTextLines(session_.items().text(row));
                case TranslationColumn:
                    return fromTextLines(session_.items().record(row).translation);
                default:
                    // Only ClassColumn gets here, and only while the session names entries: the
                    // column check above turns it away otherwise.
                    return QString::fromStdString(session_.unitAt(row).entryName);
            }
        case TranslatedRole:
            return !session_.items().record(row).translation.empty();
        case NeedsReviewRole:
            return session_.items().record(row).needsReview &&
                   !session_.items().record(row).translation.empty();
        case NoteRole:
            if (index.column() == TranslationColumn)
                return translationNote(row);
            return index.column() == OriginalColumn ? note(row) : QString();
        case Qt::DecorationRole:
            if (index.column() == TranslationColumn) {
                // The type is qualified because a plain "data" would find this method.
                const lexorin::data& record = session_.items().record(row);
                const QIcon marks =
                    translationMarks(record.needsReview && !record.translation.empty(),
                                     !record.note.empty(), !session_.findings(row).empty());
                // An invalid value, unlike an empty icon, surely leaves the decoration out, so the
                // delegate gives the text the whole width.
                return marks.isNull() ? QVariant() : QVariant(marks);
            }
            if (index.column() != OriginalColumn)
                return {};
            // Asked before note(), which includes the shared note too: a text with other uses gets
            // the warning sign, and one with only a hint about its kind gets the information sign.
            if (row < sharedNotes_.size() && !sharedNotes_[row].isEmpty())
                return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
            if (!note(row).isEmpty())
                return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
            return {};
        default:
            return {};
    }
}

QVariant StringListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
        case OriginalColumn:
            return tr("Original");
        case TranslationColumn:
            return tr("Translation");
        case ClassColumn:
            return tr("Class");
        default:
            return {};
    }
}

void StringListModel::refresh() {
    const int rows = sessionRows();
    const int columns = sessionColumns();
    const ClassFile* shownClass = session_.opened() ? session_.classFile() : nullptr;
    // The class is compared by address only, never read through this pointer. It catches a change
    // to another class that happens to have as many lines and columns.
    if (rows != rows_ || columns != columns_ || shownClass != shownClass_) {
        beginResetModel();
        rows_ = rows;
        columns_ = columns;
        shownClass_ = shownClass;
        findSharedLines();
        endResetModel();
    } else if (rows_ > 0) {
        // A save may have given a line's text an entry of its own; nothing else changes names.
        if (!sameEntries())
            findSharedLines();
        // The last column is always valid here, as columns_ is never below 2.
        emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
    }
}

// Covers the whole row because the translated and review states colour the text in every column.
// Shared notes are not worked out again here; that is left to refresh.
void StringListModel::lineChanged(int row) {
    if (row >= 0 && row < rows_)
        emit dataChanged(index(row, 0), index(row, columns_ - 1));
}

int StringListModel::sessionColumns() const {
    // The enumerators serve as counts: ClassColumn is 2, the columns before it, and ColumnCount is
    // 3.
    return session_.opened() && session_.namesEntries() ? ColumnCount : ClassColumn;
}

QString StringListModel::note(size_t row) const {
    QStringList notes;
    // The lists reach only as far as the last shared line, so a row beyond their end simply has no
    // shared note.
    if (row < sharedNotes_.size() && !sharedNotes_[row].isEmpty())
        notes << sharedNotes_[row];
    const bool recordNames = row < recordNames_.size() && recordNames_[row];
    // The call receiving the text tells for certain; its looks only guess. Drawing the list
    // works out no class: the mark shows once the class's uses are worked out (a line of it
    // selected).
    const FileContexts* contexts = session_.contexts();
    const ReceiverMark mark =
        contexts && contexts->workedOut(row) ? contexts->of(row).mark : ReceiverMark::None;
    const std::optional<ProblemId> kind =
        mark != ReceiverMark::None
            ? receiverMarkProblem(mark)
            : textKindProblem(recordNames ? TextKind::RecordComponentNames
                                          : guessTextKind(session_.items().text(row)));
    if (kind)
        notes << problemText(Problem(*kind));
    return notes.join(u'\n');
}

QString StringListModel::translationNote(size_t row) const {
    const lexorin::data& record = session_.items().record(row);
    QStringList notes;
    if (record.needsReview && !record.translation.empty())
        notes << tr("This translation needs review.");
    if (!record.note.empty())
        notes << tr("Note: %1").arg(fromText(record.note));
    const QString findings = findingsNote(row);
    if (!findings.isEmpty())
        notes << findings;
    return notes.join(u'\n');
}

QString StringListModel::findingsNote(size_t row) const {
    const std::vector<CheckFinding>& findings = session_.findings(row);
    if (findings.empty())
        return {};
    QStringList lines{tr("The translation fails these checks:")};
    for (const CheckFinding& finding : findings) {
        const std::string_view name = checkName(finding.check);
        // A string_view need not end in a null character, so its length is passed along.
        lines << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
                     QStringLiteral(": ") + problemText(finding.problem);
    }
    return lines.join(u'\n');
}

// Drawn on the first call and kept. That call must come after the application object exists, as a
// QPixmap needs it.
QIcon StringListModel::findingMark() {
    static const QIcon mark = [] {
        QPixmap dot(16, 16);
        dot.fill(Qt::transparent);
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kFindingColour);
        painter.drawEllipse(QRectF(3, 3, 10, 10));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(7, 5, 2, 4));  // an exclamation mark in the dot
        painter.drawRect(QRectF(7, 10, 2, 1.5));
        return QIcon(dot);
    }();
    return mark;
}

QIcon StringListModel::translationMarks(bool needsReview, bool hasNote, bool fails) {
    const int count = int(needsReview) + int(hasNote) + int(fails);
    if (count == 0)
        return {};
    // One picture per combination, made on first use.
    static QIcon made[8];
    // Each state is one bit: review 1, note 2, failed check 4. Review with a failed check gives
    // slot 5 and a count of 2, so a picture 32 wide and 16 high. The reference lets the assignment
    // at the end fill the slot.
    QIcon& icon = made[int(needsReview) | int(hasNote) << 1 | int(fails) << 2];
    if (!icon.isNull())
        return icon;
    constexpr int kSide = 16;
    QPixmap marks(kSide * count, kSide);
    marks.fill(Qt::transparent);
    QPainter painter(&marks);
    painter.setRenderHint(QPainter::Antialiasing);
    int left = 0;
    if (needsReview) {
        // An amber dot with a question mark: a translation to look at again.
        painter.setPen(Qt::NoPen);
        painter.setBrush(kReviewColour);
        painter.drawEllipse(QRectF(left + 2, 2, 12, 12));
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(10);
        painter.setFont(font);
        // The dot was drawn without a pen, which would leave the text invisible.
        painter.setPen(Qt::white);
        painter.drawText(QRect(left + 2, 2, 12, 12), Qt::AlignCenter, QStringLiteral("?"));
        left += kSide;
    }
    if (hasNote) {
        // A small sheet with lines on it: the translator's note.
        painter.setPen(QPen(QColor(70, 90, 140), 1));
        painter.setBrush(QColor(255, 244, 180));
        painter.drawRect(QRectF(left + 3.5, 2.5, 9, 11));
        // The half pixels centre each one-pixel line on a pixel row, so antialiasing does not
        // smear it over two.
        for (int y : {5, 8, 11})
            painter.drawLine(QPointF(left + 5.5, y + 0.5), QPointF(left + 10.5, y + 0.5));
        left += kSide;
    }
    // Only one painter may be active on a pixmap, so this one ends before the next begins.
    painter.end();
    if (fails) {
        QPainter finding(&marks);
        finding.drawPixmap(left, 0, findingMark().pixmap(kSide, kSide));
    }
    icon = QIcon(marks);
    return icon;
}

// Compares the counts first, which keeps the index into sharedFor_ in range below.
bool StringListModel::sameEntries() const {
    const FileLines& items = session_.items();
    if (items.count() != sharedFor_.size())
        return false;
    for (size_t line = 0; line < items.count(); ++line) {
        if (items.record(line).cpIndex != sharedFor_[line])
            return false;
    }
    return true;
}

// Records the entries first, for sameEntries to compare with later, then rebuilds both lists from
// nothing so that no note of an earlier class stays.
void StringListModel::findSharedLines() {
    const FileLines& items = session_.items();
    sharedFor_.resize(items.count());
    for (size_t line = 0; line < items.count(); ++line)
        sharedFor_[line] = items.record(line).cpIndex;
    sharedNotes_.clear();
    recordNames_.clear();
    for (const SharedLine& line : session_.sharedLines()) {
        // Grows both lists together, whatever order the positions come in: position 7 on empty
        // lists makes 8 places, the first 7 without a note.
        if (line.position >= sharedNotes_.size()) {
            sharedNotes_.resize(line.position + 1);
            recordNames_.resize(line.position + 1);
        }
        sharedNotes_[line.position] = sharedNote(line);
        recordNames_[line.position] = line.recordComponentNames;
    }
}

// Up to three independent remarks, one a line. If none applies the result is empty, which the
// readers take as a line that is not shared.
QString StringListModel::sharedNote(const SharedLine& line) {
    const auto joined = [](const std::vector<std::string>& items) {
        QStringList texts;
        for (const std::string& item : items)
            texts << QString::fromStdString(item);
        return texts.join(QStringLiteral(", "));
    };
    QStringList notes;
    if (!line.uses.empty()) {
        notes << tr("The class also uses this text as: %1. A translation changes only "
                    "the text; the name stays as it is.")
                     .arg(QString::fromStdString(describeNames(line.uses)));
    }
    if (!line.bootstrapMethods.empty()) {
        notes << tr("The class also hands this text to %1 as a bootstrap argument: a "
                    "translation changes it there too.")
                     .arg(joined(line.bootstrapMethods));
    }
    if (!line.unreadAttributes.empty()) {
        notes << tr("The class holds attributes Lexorin cannot read, which may use this text "
                    "too (%1): a translation goes into an entry of its own and leaves them "
                    "as they are.")
                     .arg(joined(line.unreadAttributes));
    }
    return notes.join(u'\n');
}

int StringListModel::sessionRows() const {
    // While no class is open the list draws no lines.
    return session_.opened() ? static_cast<int>(session_.items().count()) : 0;
}

}  // namespace lexorin
