// The session's list of texts as an item model for ListBox1; it reads the session, never copies.
#pragma once

#include <QAbstractListModel>

namespace lexorin {

class ClassFile;
class TranslationSession;

class StringListModel final : public QAbstractListModel {
    Q_OBJECT

  public:
    /// Whether the line has a translation (bool).
    static constexpr int TranslatedRole = Qt::UserRole + 1;

    StringListModel(const TranslationSession& session, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    /// Follows the session: another class or another number of lines resets the view (and its
    /// selection); otherwise every line is redrawn and the selection stays.
    void refresh();
    /// Redraws one line.
    void lineChanged(int row);

  private:
    int sessionRows() const;

    const TranslationSession& session_;
    // The rows the view knows of; the session's list may differ between two refreshes, so every
    // read checks the live list too.
    int rows_ = 0;
    const ClassFile* shownClass_ = nullptr;
};

}  // namespace lexorin
