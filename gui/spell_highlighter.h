// Underlines the misspelled words of the translation box as they are typed, with the wavy line
// spell checkers draw. Only the paragraph typed in is looked at again.
#pragma once

#include <QSyntaxHighlighter>
#include <utility>
#include <vector>

namespace lexorin {

class SpellChecker;

class SpellHighlighter final : public QSyntaxHighlighter {
    Q_OBJECT

  public:
    /// `checker` must outlive the highlighter; while it has no dictionary ready nothing is
    /// underlined.
    SpellHighlighter(const SpellChecker& checker, QTextDocument* document);

    /// The words of `text` to ask the dictionary about, as (start, length): a word holds a
    /// letter and no digit, has more than one character and is no placeholder ("%d", "{0}").
    static std::vector<std::pair<int, int>> wordsOf(const QString& text);

  protected:
    void highlightBlock(const QString& text) override;

  private:
    const SpellChecker& checker_;
};

}  // namespace lexorin
