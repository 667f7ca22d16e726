// The lines ListBox1 shows while the user filters the list: a proxy over StringListModel that
// keeps the source's order, so a source row is still a line's position (its side-file key).
#pragma once

#include <QSortFilterProxyModel>

#include "translation/line_filter.h"

class QTimer;

namespace lexorin {

class TranslationSession;

class StringListFilter final : public QSortFilterProxyModel {
    Q_OBJECT

  public:
    StringListFilter(const TranslationSession& session, QObject* parent);

    void setSourceModel(QAbstractItemModel* source) override;

    /// Shows the lines whose original or translation contains `text`, in any case (with a
    /// leading "@", those loaded in a place whose name contains the rest; with "#", those whose
    /// note does), and when `untranslatedOnly` only those without a translation, when
    /// `needsReviewOnly` only those needing review (with both, the lines that are either). Lines
    /// keep what they showed until the filter changes again: a line translated while shown stays
    /// until then.
    void setFilter(const QString& text, bool untranslatedOnly, bool needsReviewOnly = false);
    bool active() const { return filter_.active(); }

    /// The line (source row) shown at `row`, or -1.
    int lineAt(int row) const;
    /// The row that shows line `position`, or -1 when the filter hides it.
    int rowOf(int position) const;

    /// Every line's flags are the same: the view asks for each row as it lays the list out, and
    /// mapping each to its line would cost a lookup per row.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

  private:
    const TranslationSession& session_;
    LineFilter filter_;
    // While the window is idle after a key, the texts it read are copied for the next keys.
    QTimer* pooling_ = nullptr;
};

}  // namespace lexorin
