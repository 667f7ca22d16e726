// The game's own fonts in the window: Edit, Game Font Letters opens the letter map's table (what
// the translator types, what goes into the game, and the glyph it falls on) with the alphabet of
// each font, found or declared; Edit, Line's Font chooses the font that draws the selected line.
#pragma once

#include <QDialog>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "archive/game_fonts.h"
#include "text/font_map.h"

class QAction;
class QActionGroup;
class QComboBox;
class QLineEdit;
class QMenu;
class QTableWidget;

namespace lexorin {

class TranslationSession;

/// The letter map and the fonts' alphabets, edited; settings() is what OK stores.
class FontLettersDialog final : public QDialog {
    Q_OBJECT

  public:
    /// `fonts` as the file has them (a declared alphabet in place of the one found); `used`
    /// every original text of the game, which the suggestion keeps clear of.
    FontLettersDialog(std::vector<GameFont> fonts, FontSettings settings, std::u16string used,
                      QWidget* parent);

    /// The map of the table's rows that have both a typed letter and what it becomes, and the
    /// alphabets declared.
    FontSettings settings() const;

    QTableWidget* table() const { return table_; }
    QComboBox* fontChoice() const { return fontChoice_; }
    QLineEdit* alphabet() const { return alphabet_; }
    /// Fills the table from the suggestion for the chosen font's alphabet; rows of letters the
    /// suggestion leaves out stay.
    void suggest();

    enum Column { TypedColumn, WrittenColumn, GlyphColumn };

  private:
    void addRow(char32_t letter, const std::string& written);
    void showFont();
    void alphabetEdited(const QString& text);
    void showGlyphs();
    void showGlyphs(int row);
    /// The chosen font's alphabet as the field holds it.
    std::u16string chosenAlphabet() const;
    size_t chosenFont() const;

    std::vector<GameFont> fonts_;
    FontSettings settings_;
    std::u16string used_;
    QComboBox* fontChoice_ = nullptr;
    QLineEdit* alphabet_ = nullptr;
    QTableWidget* table_ = nullptr;
    bool filling_ = false;
};

class GameFontsUi final : public QObject {
    Q_OBJECT

  public:
    /// What it needs of the main window.
    struct Window {
        /// Runs a session command as the window's own commands run.
        std::function<void(const std::function<void()>&)> runCommand;
        /// The selected line, -1 when none.
        std::function<int()> selectedLine;
    };

    GameFontsUi(TranslationSession& session, Window window, QWidget* parent);

    /// Edit, Game Font Letters...
    QAction* lettersAction() const { return letters_; }
    /// Edit, Line's Font: the phone's font and each game font, the line's checked.
    QMenu* lineFontMenu() const { return lineFont_; }

  private:
    void editLetters();
    void fillLineFontMenu();

    TranslationSession& session_;
    Window window_;
    QWidget* parent_;
    QAction* letters_ = nullptr;
    QMenu* lineFont_ = nullptr;
    QActionGroup* fontGroup_ = nullptr;
};

}  // namespace lexorin
