// The two boxes of the string editor: the source box (Memo1) shows the selected line's text, the
// translation box (Memo2) takes its translation. This is the box's focus protocol: leaving it for
// another control of the window stores what was typed, entering it shows the selected line
// again, Escape puts back what it held when entered, and Ctrl+Z / Ctrl+Y undo the box's own
// typing before the translations'. Moves of the focus that a menu, a dialog or a running command
// cause are not the user's and store nothing.
#pragma once

#include <QObject>
#include <string>

class QPlainTextEdit;

namespace lexorin {

class StringEditor final : public QObject {
    Q_OBJECT

  public:
    StringEditor(QPlainTextEdit* source, QPlainTextEdit* translation);
    ~StringEditor() override;

    /// Fills the boxes; the translation box is unedited again.
    void show(const std::string& source, const std::string& translation);
    /// The translation box's text as a line text (CR LF line breaks): exactly what it was
    /// filled with while unedited.
    std::string typed() const;
    /// What the translation box holds for a line whose stored translation is `stored`: the
    /// typed text while edited, else `stored`.
    std::string current(const std::string& stored) const;
    /// Whether the user is typing in the translation box: it has the focus and takes typing.
    bool typing() const;
    /// Stores the text typed into the translation box as leaving it would (left()); true when
    /// it did.
    bool storePending();
    /// Escape in the translation box: it holds again what it held when it was entered (one
    /// edit of the box, so its own Ctrl+Z brings the typing back).
    void restore();

    /// Marks a running command for as long as it lives: the focus moves it causes (a box
    /// disabled, a dialog) are not the user's.
    class Command {
      public:
        explicit Command(StringEditor& editor) : editor_(editor) { ++editor_.commandDepth_; }
        ~Command() { --editor_.commandDepth_; }
        Command(const Command&) = delete;
        Command& operator=(const Command&) = delete;

      private:
        StringEditor& editor_;
    };

  signals:
    /// The user left the translation box: what it holds is to be stored.
    void left();
    /// The user entered the translation box: it is to show the selected line.
    void entered();
    /// The box's text changed without typing (Escape).
    void restored();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPlainTextEdit* source_;
    QPlainTextEdit* translation_;
    // What the translation box was last filled with, until the user edits it.
    std::string shown_;
    int commandDepth_ = 0;
};

}  // namespace lexorin
