// Spelling in the translation box: the installed Hunspell dictionaries, Edit, Spelling Language
// to choose among them (the choice kept in the settings), the underlining as the dictionary
// comes in, and the box's context menu with a misspelled word's suggestions and "Add to
// Dictionary".
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QActionGroup;
class QMenu;
class QPlainTextEdit;
class QPoint;
class QTimer;

namespace lexorin {

class SpellChecker;
class SpellHighlighter;
class WindowSettings;

class SpellingMenu final : public QObject {
    Q_OBJECT

  public:
    /// Spells `box`, its language chosen in `languages` (Edit, Spelling Language).
    SpellingMenu(QMenu* languages, QPlainTextEdit* box, WindowSettings& settings, QWidget* owner);
    ~SpellingMenu() override;

    /// Fills the menu with the installed dictionaries and spells the box in the language last
    /// chosen, else the default one; says so when there is none.
    void load();

    /// Where the user's own words are kept: beside the window's settings.
    static QString personalWordsPath();

  signals:
    /// Something the user should know, for the status bar.
    void note(const QString& text);

  private:
    /// Spells the box in `language` (one of the installed dictionaries), or not at all when it
    /// is empty.
    void setLanguage(const QString& language);
    /// Underlines the box once the dictionary being read is there, or says it could not be read.
    void readyCheck();
    /// The box's context menu: for a misspelled word, its suggestions and "Add to Dictionary"
    /// before the usual editing commands.
    void showBoxMenu(const QPoint& position);

    QMenu* languages_;
    QPlainTextEdit* box_;
    WindowSettings& settings_;
    QWidget* owner_;
    std::unique_ptr<SpellChecker> spelling_;
    SpellHighlighter* highlighter_ = nullptr;
    QActionGroup* choices_ = nullptr;
    /// Runs while a dictionary is being read.
    QTimer* wait_ = nullptr;
};

}  // namespace lexorin
