// The stems of words by Hunspell's morphological analysis, with the dictionaries Debian installs
// (hunspell-ru, hunspell-en-us): what lets the glossary check find "дракона" where "Дракон" was
// agreed. Toolkit-free, so that `lint` stems as the window does.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

namespace lexorin {

/// Stems of single words; words are case folded UTF-8.
class WordStemmer {
  public:
    virtual ~WordStemmer() = default;
    /// The word's stems, case folded; none when the dictionary does not know the word.
    virtual std::vector<std::string> stems(std::string_view word) const = 0;
};

/// Where Debian installs Hunspell dictionaries.
std::vector<std::string> hunspellFolders();

/// The stemmer of the installed dictionary for `language` (a primary subtag such as "ru", or
/// "ru_RU"): `<language>.aff` or the first `<language>_*.aff` in `folders`, read once for the
/// program. None when no dictionary of that language is installed or it cannot be read.
std::shared_ptr<const WordStemmer> installedStemmer(
    std::string_view language, const std::vector<std::string>& folders = hunspellFolders());

/// A stemmer over the dictionary files given.
class HunspellStemmer final : public WordStemmer {
  public:
    /// Reads the dictionary; check readable() after.
    HunspellStemmer(const std::string& affixPath, const std::string& wordsPath);
    ~HunspellStemmer() override;
    bool readable() const { return hunspell_ != nullptr; }
    std::vector<std::string> stems(std::string_view word) const override;

  private:
    std::unique_ptr<Hunspell> hunspell_;
    std::string encoding_;
    mutable std::mutex mutex_;
    /// The answers given so far: a file names its heroes again and again.
    mutable std::map<std::string, std::vector<std::string>, std::less<>> known_;
};

}  // namespace lexorin
