// Spelling for the translation box: Hunspell with the dictionaries Debian installs
// (hunspell-ru, hunspell-en-us), and the user's own word list beside the window's settings.
// Hunspell is the library LibreOffice and Firefox use, packaged by Debian as libhunspell-dev, and
// it reads those dictionaries directly: Enchant would only put a broker in front of it, and
// Nuspell reads the same files but is not what Debian's office and browser packages build on.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <future>
#include <memory>
#include <vector>

class Hunspell;

namespace lexorin {

/// One installed dictionary: its language ("ru_RU") and its two files.
struct SpellDictionary {
    QString language;
    QString affixPath;
    QString wordsPath;
};

class SpellChecker {
  public:
    SpellChecker();
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    /// Where Debian installs Hunspell dictionaries.
    static QStringList systemFolders();
    /// The dictionaries in `folders` (each a .aff with its .dic), by language, each language once.
    static std::vector<SpellDictionary> installedDictionaries(
        const QStringList& folders = systemFolders());
    /// The language to start with: Russian when installed, else the first; empty when none.
    static QString defaultLanguage(const std::vector<SpellDictionary>& dictionaries);

    /// Spells in `dictionary` from now on, with the user's words from `personalWords` (UTF-8,
    /// one word a line, created when the first word is added). A dictionary takes most of a
    /// second to read, so it is read in the background, once for the whole program; until it is
    /// there every word counts as right.
    void select(const SpellDictionary& dictionary, const QString& personalWords);
    /// Turns spelling off.
    void unload();
    /// The language selected; empty while spelling is off.
    QString language() const { return language_; }
    /// Whether the dictionary selected has been read: true once it has, and false while it is
    /// still being read or could not be read (see failed).
    bool ready();
    /// Whether a dictionary has been read and answers (ready() took it).
    bool active() const { return hunspell_ != nullptr; }
    /// Whether the dictionary selected could not be read; spelling is then off.
    bool failed() const { return failed_; }
    /// Waits until the dictionary selected is read; ready() then tells whether it was.
    bool waitUntilReady();

    /// Whether `word` is spelt right; a word the dictionary cannot hold in its encoding is taken
    /// as right (a name in another alphabet). True while no dictionary is ready.
    bool isCorrect(const QString& word) const;
    /// Suggested spellings of `word`, best first.
    QStringList suggestions(const QString& word) const;
    /// Takes `word` as right from now on and keeps it in the personal word list. False when the
    /// list could not be written (the word is still taken for this run).
    bool addWord(const QString& word);

  private:
    /// Takes the dictionary read in the background and adds the personal words to it.
    void take(std::shared_ptr<Hunspell> hunspell);
    /// `word` in the dictionary's encoding; false when it cannot be written in it.
    bool encode(const QString& word, std::string& encoded) const;
    QString decode(const std::string& encoded) const;

    std::shared_future<std::shared_ptr<Hunspell>> pending_;
    /// Shared by every window of the program: words added in one are known in all.
    std::shared_ptr<Hunspell> hunspell_;
    QString language_;
    QString encoding_;
    QString personalWords_;
    bool failed_ = false;
    /// The answers given so far: rehighlighting a paragraph asks for the same words again.
    mutable QHash<QString, bool> known_;
};

}  // namespace lexorin
