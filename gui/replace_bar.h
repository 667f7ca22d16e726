// The find-and-replace bar under the list and the boxes (Ctrl+H): what to find, what to put in
// its place, the options, Replace and Replace All. It only asks; the window replaces in the
// lines the filter shows.
#pragma once

#include <QWidget>

#include "translation/text_replace.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace lexorin {

class ReplaceBar final : public QWidget {
    Q_OBJECT

  public:
    explicit ReplaceBar(QWidget* parent = nullptr);

    QString findText() const;
    QString replacement() const;
    ReplaceOptions options() const;
    /// Shows the bar with the focus in the find field, its text selected.
    void showForFind();

  signals:
    void replaceRequested();
    void replaceAllRequested();
    /// Escape or the close button: the bar is hidden.
    void closed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* findEdit_ = nullptr;
    QLineEdit* replaceEdit_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QCheckBox* wholeWords_ = nullptr;
    QPushButton* replace_ = nullptr;
    QPushButton* replaceAll_ = nullptr;
};

}  // namespace lexorin
