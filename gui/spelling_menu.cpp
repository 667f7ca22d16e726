/*
 * Connects one spell checker to the box's highlighter, the language menu and the box's context
 * menu. Choosing a language, at load or from the menu, goes through setLanguage, which starts a
 * background read and a timer; readyCheck polls until the dictionary is there or has failed, then
 * underlines the box or reports the failure. The context menu asks the same checker, so its
 * suggestions agree with the underlining. The constructor only wires things up: nothing is spelt
 * until load is called.
 */
#include "gui/spelling_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "gui/dialogs.h"
#include "gui/spell_checker.h"
#include "gui/spell_highlighter.h"
#include "gui/window_settings.h"

namespace lexorin {

// There is no QObject parent, so the creator owns this object and must destroy it while the box
// still exists. The checker is made in the initializer list because the highlighter keeps a
// reference to it.
SpellingMenu::SpellingMenu(QMenu* languages, QPlainTextEdit* box, WindowSettings& settings,
                           QWidget* owner)
    : QObject(nullptr),
      languages_(languages),
      box_(box),
      settings_(settings),
      owner_(owner),
      spelling_(std::make_unique<SpellChecker>()) {
    highlighter_ = new SpellHighlighter(*spelling_, box_->document());
    // Its own menu: spelling suggestions before the usual commands.
    box_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box_, &QPlainTextEdit::customContextMenuRequested, this, &SpellingMenu::showBoxMenu);
    wait_ = new QTimer(this);
    // Underlining follows the end of the background read by about 50 ms at most while the event
    // loop is free.
    wait_->setInterval(50);
    connect(wait_, &QTimer::timeout, this, &SpellingMenu::readyCheck);
    choices_ = new QActionGroup(this);
    choices_->setExclusive(true);
}

// Meant to be called once, since each call adds its entries to the menu again.
void SpellingMenu::load() {
    const std::vector<SpellDictionary> dictionaries = SpellChecker::installedDictionaries();
    // The language is captured by value because the action outlives this call. It is also kept as
    // the action's data, by which setLanguage finds the entry to tick. Only a user's choice is
    // written to the settings.
    const auto choice = [this](const QString& caption, const QString& language) {
        QAction* item = languages_->addAction(caption);
        item->setCheckable(true);
        item->setData(language);
        choices_->addAction(item);
        connect(item, &QAction::triggered, this, [this, language] {
            guarded(owner_, [this, language] {
                setLanguage(language);
                settings_.values.spellingLanguage = language;
                settings_.write();
            });
        });
    };
    for (const SpellDictionary& dictionary : dictionaries) {
        // Gives "русский (ru_RU)"; the code keeps regional variants of one language apart and
        // stands alone when Qt has no name for it.
        const QString name = QLocale(dictionary.language).nativeLanguageName();
        choice(name.isEmpty()
                   ? dictionary.language
                   : name + QStringLiteral(" (") + dictionary.language + QStringLiteral(")"),
               dictionary.language);
    }
    // Returns before setLanguage, so the checker stays without a dictionary and the language kept
    // in the settings is untouched.
    if (dictionaries.empty()) {
        languages_->addAction(tr("No dictionary installed"))->setEnabled(false);
        emit note(
            tr("Spelling is off: no Hunspell dictionary is installed (hunspell-ru, "
               "hunspell-en-us)."));
        return;
    }
    languages_->addSeparator();
    // The empty language matches no dictionary, so choosing it leaves the checker unloaded, and it
    // equals the checker's own empty language, which ticks this entry.
    choice(tr("&Off"), {});
    // The user's last choice while its dictionary is there (Off included), else the default.
    QString language = SpellChecker::defaultLanguage(dictionaries);
    // No value means the user never chose; an empty one means Off. A kept language whose
    // dictionary is gone gives way to the default for this run, but the setting is not rewritten,
    // so it applies again once the dictionary is back.
    const std::optional<QString>& kept = settings_.values.spellingLanguage;
    if (kept && (kept->isEmpty() ||
                 std::ranges::any_of(dictionaries, [&](const SpellDictionary& dictionary) {
                     return dictionary.language == *kept;
                 })))
        language = *kept;
    setLanguage(language);
}

// The order protects the checker, a member that dies with this object: first no more polling, then
// no more signals from the box, then the highlighter lets go of the document.
SpellingMenu::~SpellingMenu() {
    wait_->stop();
    disconnect(box_, nullptr, this, nullptr);
    // The checker goes before the box, which would otherwise be highlighted with it once more.
    highlighter_->setDocument(nullptr);
}

// Unloading first means a language not installed leaves spelling off. The folders are searched
// again here, so a dictionary removed since load is simply not found.
void SpellingMenu::setLanguage(const QString& language) {
    spelling_->unload();
    for (const SpellDictionary& dictionary : SpellChecker::installedDictionaries()) {
        if (dictionary.language == language)
            spelling_->select(dictionary, personalWordsPath());
    }
    // setChecked emits toggled but not triggered, so ticking the entries neither calls this method
    // again nor writes the settings.
    for (QAction* item : choices_->actions())
        item->setChecked(item->data().toString() == spelling_->language());
    // Clears the old language's underlines at once, since every word counts as right until the new
    // dictionary is read.
    highlighter_->rehighlight();
    // The dictionary is read in the background; the box is underlined once it is there.
    if (!spelling_->language().isEmpty())
        wait_->start();
}

void SpellingMenu::readyCheck() {
    guarded(owner_, [this] {
        // ready() is also what takes over the finished dictionary, so this call must come before
        // the highlighting. While the read goes on neither branch applies and the timer keeps
        // running.
        if (spelling_->ready()) {
            wait_->stop();
            highlighter_->rehighlight();
        } else if (spelling_->failed() || spelling_->language().isEmpty()) {
            // Stopped before the note, which would otherwise be repeated at every tick. An empty
            // language means Off was chosen while the timer was still running.
            wait_->stop();
            if (spelling_->failed())
                emit note(tr("The %1 dictionary could not be read; spelling is off.")
                              .arg(spelling_->language()));
        }
    });
}

QString SpellingMenu::personalWordsPath() {
    return WindowSettings::folder() + QStringLiteral("/words.txt");
}

void SpellingMenu::showBoxMenu(const QPoint& position) {
    guarded(owner_, [this, position] {
        std::unique_ptr<QMenu> menu(box_->createStandardContextMenu(position));
        // A separate cursor, so the user's own cursor and selection stay where they are.
        QTextCursor word = box_->cursorForPosition(position);
        word.select(QTextCursor::WordUnderCursor);
        const QString text = word.selectedText();
        const auto words = SpellHighlighter::wordsOf(text);
        // The highlighter's own rule decides what is a word, and it must cover the whole
        // selection: for a nine-letter text the one word found must have length 9. Text with a
        // digit yields no word and gets the usual menu.
        const bool misspelled = spelling_->active() && words.size() == 1 &&
                                words.front().second == text.size() &&
                                !spelling_->isCorrect(text) && !box_->isReadOnly();
        if (misspelled) {
            // Everything is inserted before this first standard command, which keeps the order of
            // insertion: suggestions best first, at most eight, then "Add to Dictionary", then the
            // separator. In an empty menu it is null and the entries are appended.
            QAction* first = menu->actions().value(0);
            const QStringList suggestions = spelling_->suggestions(text).mid(0, 8);
            if (suggestions.isEmpty()) {
                QAction* none = new QAction(tr("No suggestions"), menu.get());
                none->setEnabled(false);
                menu->insertAction(first, none);
            }
            for (const QString& suggestion : suggestions) {
                QAction* replace = new QAction(suggestion, menu.get());
                // The captured cursor still selects the misspelled word, so inserting replaces it.
                // It is copied because the lambda's captures are const.
                connect(replace, &QAction::triggered, this, [word, suggestion] {
                    QTextCursor cursor = word;
                    cursor.insertText(suggestion);  // one edit: Ctrl+Z gives the word back
                });
                menu->insertAction(first, replace);
            }
            QAction* add = new QAction(tr("Add to Dictionary"), menu.get());
            add->setObjectName(QStringLiteral("AddToDictionary"));
            // The box is highlighted again even when the list could not be written, because the
            // word counts as right for this run and its underlines must go everywhere.
            connect(add, &QAction::triggered, this, [this, text] {
                if (!spelling_->addWord(text))
                    emit note(tr("The word is taken for now, but the personal word list %1 "
                                 "could not be written.")
                                  .arg(personalWordsPath()));
                highlighter_->rehighlight();
            });
            menu->insertAction(first, add);
            menu->insertSeparator(first);
        }
        // Blocks until the menu closes, so the menu and the actions it owns live through the
        // user's choice.
        menu->exec(box_->mapToGlobal(position));
    });
}

}  // namespace lexorin
