/*
 * Edits the map from typed letters to the characters written for them, and picks the font of the
 * selected line. The dialog works on its own values: a declared alphabet goes into settings_ as it
 * is typed, while the letters live in the table's rows and settings() reads them back from there.
 * A change to a row, to the alphabet or to the chosen font leads to showGlyphs, which works out
 * the third column anew. The session is written only after OK or a menu choice, both through the
 * window's runCommand. Font numbers count from 1, so font n is fonts_[n - 1].
 */
#include "gui/game_fonts_ui.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "gui/dialogs.h"
#include "text/line_text.h"
#include "translation/translation_session.h"

namespace lexorin {

namespace {

// Stored line text as a cell or field shows it; toLine is the way back, and whatever passes
// between settings_ and the widgets goes through this pair.
QString fromLine(std::string_view text) {
    return QString::fromStdU16String(utf16FromLineText(text));
}

std::string toLine(const QString& text) {
    return lineTextFromUtf16(text.toStdU16String());
}

// Built from a whole code point, since a character outside the basic plane takes two UTF-16 units
// and would not fit one QChar.
QString letterText(char32_t letter) {
    return QString::fromUcs4(&letter, 1);
}

/// The first character of `text`; 0 when it is empty.
char32_t firstLetter(const QString& text) {
    // toUcs4 joins a surrogate pair into one code, so such a letter is not cut in half.
    const QList<uint> codes = text.toUcs4();
    return codes.isEmpty() ? 0 : static_cast<char32_t>(codes.front());
}

}  // namespace

FontLettersDialog::FontLettersDialog(std::vector<GameFont> fonts, FontSettings settings,
                                     std::u16string used, QWidget* parent)
    : QDialog(parent),
      fonts_(std::move(fonts)),
      settings_(std::move(settings)),
      used_(std::move(used)) {
    setObjectName(QStringLiteral("FontLettersDialog"));
    setWindowTitle(tr("Game Font Letters"));
    auto* layout = new QVBoxLayout(this);

    auto* form = new QFormLayout;
    fontChoice_ = new QComboBox(this);
    fontChoice_->setObjectName(QStringLiteral("fontChoice"));
    // The list reaches the highest font that was found or declared; the map is ordered, so its
    // last key is the highest. With two fonts found and an alphabet declared for font 4, the
    // choices are 1 to 4, then "Font 5, declared".
    size_t count = fonts_.size();
    if (!settings_.alphabets.empty())
        count = std::max(count, settings_.alphabets.rbegin()->first);
    for (size_t number = 1; number <= count; ++number) {
        QString name = tr("Font %1").arg(number);
        if (number <= fonts_.size() && !fonts_[number - 1].className.empty())
            name = tr("Font %1 (%2)")
                       .arg(number)
                       .arg(QString::fromStdString(fonts_[number - 1].className));
        // The number travels as the item's data, and chosenFont reads it from there, so the label
        // can change freely.
        fontChoice_->addItem(name, QVariant::fromValue<qulonglong>(number));
    }
    // Where nothing was found, or a font was missed: declared by its alphabet.
    fontChoice_->addItem(tr("Font %1, declared").arg(count + 1),
                         QVariant::fromValue<qulonglong>(count + 1));
    form->addRow(tr("&Font:"), fontChoice_);
    alphabet_ = new QLineEdit(this);
    alphabet_->setObjectName(QStringLiteral("alphabet"));
    alphabet_->setToolTip(
        tr("The characters the font draws, in its picture's order; a text typed here declares "
           "the font's alphabet in place of the one found"));
    form->addRow(tr("&Alphabet:"), alphabet_);
    layout->addLayout(form);

    table_ = new QTableWidget(0, 3, this);
    table_->setObjectName(QStringLiteral("letters"));
    table_->setHorizontalHeaderLabels({tr("Typed"), tr("Written"), tr("Glyph")});
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->hide();
    layout->addWidget(table_, 1);
    // addRow ends in showGlyphs, which reads the font choice and the alphabet field, so both have
    // to exist before the first row is added.
    for (const auto& [letter, written] : settings_.letters)
        addRow(letter, written);

    auto* rowButtons = new QHBoxLayout;
    auto* add = new QPushButton(tr("&Add Row"), this);
    add->setObjectName(QStringLiteral("addRow"));
    auto* remove = new QPushButton(tr("&Remove Row"), this);
    auto* suggestion = new QPushButton(tr("&Suggest"), this);
    suggestion->setObjectName(QStringLiteral("suggest"));
    suggestion->setToolTip(
        tr("Each Cyrillic letter onto its Latin look-alike, the rest onto characters of the "
           "alphabet that no text of the game uses"));
    rowButtons->addWidget(add);
    rowButtons->addWidget(remove);
    rowButtons->addStretch(1);
    rowButtons->addWidget(suggestion);
    layout->addLayout(rowButtons);
    // A letter of 0 gives a row with an empty typed cell, which is opened for typing at once;
    // until both cells are filled, settings() leaves the row out.
    connect(add, &QPushButton::clicked, this, [this] {
        addRow(0, {});
        table_->setCurrentCell(table_->rowCount() - 1, TypedColumn);
        table_->editItem(table_->item(table_->rowCount() - 1, TypedColumn));
    });
    // The current row is -1 when no cell is current.
    connect(remove, &QPushButton::clicked, this, [this] {
        if (table_->currentRow() >= 0)
            table_->removeRow(table_->currentRow());
    });
    connect(suggestion, &QPushButton::clicked, this, &FontLettersDialog::suggest);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Connected after the choices were added, so filling the list does not call showFont. The
    // alphabet uses textEdited, which only the user's typing sends: the setText in showFont
    // therefore does not turn a found alphabet into a declared one.
    connect(fontChoice_, &QComboBox::currentIndexChanged, this, &FontLettersDialog::showFont);
    connect(alphabet_, &QLineEdit::textEdited, this, &FontLettersDialog::alphabetEdited);
    // itemChanged also comes from setText in code, so filling_ is raised around each such write
    // here; without it the handler would call itself again for its own correction.
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_ || item->column() == GlyphColumn)
            return;
        if (item->column() == TypedColumn) {
            // One typed character a row: the map is by character.
            const char32_t letter = firstLetter(item->text());
            // Pasting "ab" leaves "a" in the cell. The text is written back only when it differs.
            const QString kept = letter == 0 ? QString() : letterText(letter);
            if (kept != item->text()) {
                filling_ = true;
                item->setText(kept);
                filling_ = false;
            }
        } else if (item->text().size() > static_cast<qsizetype>(kMostMappedUnits)) {
            // What a side file can bring back.
            filling_ = true;
            // The limit counts UTF-16 units, as QString::size does.
            item->setText(item->text().left(static_cast<qsizetype>(kMostMappedUnits)));
            filling_ = false;
        }
        showGlyphs(item->row());
    });
    // The first font was chosen before the signals were connected, so its alphabet and the glyphs
    // are filled by hand here.
    showFont();
    resize(560, 480);
}

// Appends a row with all three cells. filling_ holds the change handler back while the row is half
// built, and the glyph is worked out once every cell is in place.
void FontLettersDialog::addRow(char32_t letter, const std::string& written) {
    filling_ = true;
    const int row = table_->rowCount();
    table_->insertRow(row);
    table_->setItem(row, TypedColumn,
                    new QTableWidgetItem(letter == 0 ? QString() : letterText(letter)));
    table_->setItem(row, WrittenColumn, new QTableWidgetItem(fromLine(written)));
    auto* glyph = new QTableWidgetItem;
    // The glyph column is a result, so it cannot be typed into.
    glyph->setFlags(glyph->flags() & ~Qt::ItemIsEditable);
    table_->setItem(row, GlyphColumn, glyph);
    filling_ = false;
    showGlyphs(row);
}

// Counts from 1. With nothing chosen the data is invalid and converts to 0, which is why callers
// test for at least 1 before indexing fonts_.
size_t FontLettersDialog::chosenFont() const {
    return static_cast<size_t>(fontChoice_->currentData().toULongLong());
}

std::u16string FontLettersDialog::chosenAlphabet() const {
    return alphabet_->text().toStdU16String();
}

// A declared alphabet goes before the one in fonts_; a number with neither, such as the last
// choice, starts with an empty field.
void FontLettersDialog::showFont() {
    const size_t font = chosenFont();
    if (auto declared = settings_.alphabets.find(font); declared != settings_.alphabets.end())
        alphabet_->setText(fromLine(declared->second));
    else if (font >= 1 && font <= fonts_.size())
        alphabet_->setText(QString::fromStdU16String(fonts_[font - 1].alphabet));
    else
        alphabet_->clear();
    showGlyphs();
}

// Emptying the field takes the declaration back. The field stays empty until the font is chosen
// again, when showFont falls back to the alphabet in fonts_, if there is one.
void FontLettersDialog::alphabetEdited(const QString& text) {
    if (text.isEmpty())
        settings_.alphabets.erase(chosenFont());
    else
        settings_.alphabets[chosenFont()] = toLine(text);
    showGlyphs();
}

void FontLettersDialog::showGlyphs() {
    for (int row = 0; row < table_->rowCount(); ++row)
        showGlyphs(row);
}

// Finds each written character's place in the alphabet, which is its cell number from 0. With the
// alphabet "ABC" and cells 8 wide, "CA" gives "C: cell 2 at x 16; A: cell 0 at x 0".
void FontLettersDialog::showGlyphs(int row) {
    QTableWidgetItem* glyph = table_->item(row, GlyphColumn);
    const QTableWidgetItem* written = table_->item(row, WrittenColumn);
    if (!glyph || !written)
        return;
    const std::u16string alphabet = chosenAlphabet();
    const size_t font = chosenFont();
    // 0 stands for an unknown width: the font is only declared or has no picture entry. The cell
    // is then shown without its x.
    const int cellWidth = font >= 1 && font <= fonts_.size() && !fonts_[font - 1].imageEntry.empty()
                              ? fonts_[font - 1].cellWidth
                              : 0;
    QStringList parts;
    // Goes by UTF-16 unit, the same unit that alphabet.find counts in.
    for (const QChar c : written->text()) {
        const size_t at = alphabet.find(c.unicode());
        if (at == std::u16string::npos)
            parts << tr("%1 is not in the font").arg(c);
        else if (cellWidth > 0)
            parts << tr("%1: cell %2 at x %3")
                         .arg(c)
                         .arg(at)
                         .arg(static_cast<qulonglong>(at) * static_cast<qulonglong>(cellWidth));
        else
            parts << tr("%1: cell %2").arg(c).arg(at);
    }
    filling_ = true;
    glyph->setText(parts.join(QStringLiteral("; ")));
    filling_ = false;
}

// Rows already there are matched by their typed letter and get the suggested text; letters without
// a row are appended. Appending does not move earlier rows, so the row numbers collected first
// stay right throughout.
void FontLettersDialog::suggest() {
    const std::map<char32_t, std::string> suggested = suggestLetterMap(chosenAlphabet(), used_);
    std::map<char32_t, int> rows;
    for (int row = 0; row < table_->rowCount(); ++row) {
        if (const char32_t letter = firstLetter(table_->item(row, TypedColumn)->text());
            letter != 0)
            rows.emplace(letter, row);
    }
    for (const auto& [letter, written] : suggested) {
        // filling_ is not raised here, so the change handler runs and brings the row's glyph up to
        // date.
        if (auto row = rows.find(letter); row != rows.end())
            table_->item(row->second, WrittenColumn)->setText(fromLine(written));
        else
            addRow(letter, written);
    }
}

// The letters come from the table alone, not from settings_.letters, which only filled it at the
// start. When two rows have the same typed letter, the lower one wins.
FontSettings FontLettersDialog::settings() const {
    FontSettings settings;
    settings.alphabets = settings_.alphabets;
    for (int row = 0; row < table_->rowCount(); ++row) {
        const char32_t letter = firstLetter(table_->item(row, TypedColumn)->text());
        const QString written = table_->item(row, WrittenColumn)->text();
        if (letter != 0 && !written.isEmpty())
            settings.letters[letter] = toLine(written);
    }
    return settings;
}

GameFontsUi::GameFontsUi(TranslationSession& session, Window window, QWidget* parent)
    : QObject(parent), session_(session), window_(std::move(window)), parent_(parent) {
    letters_ = new QAction(tr("G&ame Font Letters..."), this);
    letters_->setObjectName(QStringLiteral("GameFontLetters1"));
    letters_->setToolTip(
        tr("What each letter typed becomes in the game, for the lines its own fonts draw"));
    connect(letters_, &QAction::triggered, this, &GameFontsUi::editLetters);

    // The menu's entries depend on the selected line, so they are made each time it is about to
    // open and not here.
    lineFont_ = new QMenu(tr("Line'&s Font"), parent);
    lineFont_->setObjectName(QStringLiteral("LineFont1"));
    connect(lineFont_, &QMenu::aboutToShow, this, &GameFontsUi::fillLineFontMenu);
}

void GameFontsUi::editLetters() {
    const FileFonts* fonts = session_.fonts();
    if (!fonts)
        return;
    // The originals of all lines are joined into one text, as the suggestion only needs to know
    // which characters occur.
    std::u16string used;
    for (size_t line = 0; line < session_.items().count(); ++line)
        used += session_.originalText(line);
    FontLettersDialog dialog(fonts->fonts(), fonts->settings(), std::move(used), parent_);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    // The lambda refers to the dialog on the stack, so runCommand has to call it before returning.
    window_.runCommand([&] { session_.setFontSettings(dialog.settings()); });
}

void GameFontsUi::fillLineFontMenu() {
    lineFont_->clear();
    // The pointer is set to null along with the delete, so that the early return below does not
    // leave it pointing at a deleted group for the next opening.
    delete std::exchange(fontGroup_, nullptr);
    const FileFonts* fonts = session_.fonts();
    const int line = fonts ? window_.selectedLine() : -1;
    if (!fonts || line < 0 || fonts->fonts().empty()) {
        lineFont_->addAction(tr("No line drawn with a game font"))->setEnabled(false);
        return;
    }
    const auto position = static_cast<size_t>(line);
    // An action group is exclusive by default: one font is checked at a time.
    fontGroup_ = new QActionGroup(lineFont_);
    auto add = [&](const QString& name, size_t font) {
        QAction* action = lineFont_->addAction(font == fonts->defaultFontOf(position)
                                                   ? tr("%1 (where its text goes)").arg(name)
                                                   : name);
        action->setObjectName(QStringLiteral("LineFont_%1").arg(font));
        action->setCheckable(true);
        action->setChecked(fonts->fontOf(position) == font);
        fontGroup_->addAction(action);
        // The line and the font are captured by value, because the action outlives this call. The
        // line is the one selected when the menu opened. setChecked above does not send triggered,
        // so filling the menu runs no command.
        connect(action, &QAction::triggered, this, [this, position, font] {
            window_.runCommand([&] { session_.setLineFont(position, font); });
        });
    };
    add(tr("&Phone's Font"), kPhoneFont);
    for (size_t font = 1; font <= fonts->fonts().size(); ++font)
        add(tr("Font &%1").arg(font), font);
}

}  // namespace lexorin
