// The widths of the list's columns: the class column as wide as its longest name, up to a third
// of the list (or as the user made it); Original and Translation share the rest as the user last
// divided it. Never by the lines' content, which would read every line.
#pragma once

#include <QObject>

class QTreeView;

namespace lexorin {

class TranslationSession;
class WindowSettings;

class ColumnFitting final : public QObject {
    Q_OBJECT

  public:
    /// Sizes `list`'s columns from now on; the division the user makes is kept in `settings`
    /// once the window writes them.
    ColumnFitting(QTreeView* list, const TranslationSession& session, WindowSettings& settings);
    ~ColumnFitting() override;

    /// Another file, or none: the class column fits the new names.
    void fileChanged();
    /// Sizes the columns to the list's width now.
    void fit();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    /// A column resized by the user: the new division is kept.
    void columnResized(int column, int newWidth);
    /// The widest class name of the open archive, with the cell's margins.
    void measureClassColumn();

    QTreeView* list_;
    const TranslationSession& session_;
    WindowSettings& settings_;
    int classContentWidth_ = 0;
    // Set while fit() resizes the columns itself.
    bool fitting_ = false;
};

}  // namespace lexorin
