/*
 * Splits a paragraph into words and draws a red spelling underline beneath those the checker
 * rejects. Qt calls highlightBlock with a paragraph's text; it gets (start, length) pairs from
 * wordsOf and asks the checker about each. Nothing is remembered here, so a paragraph handled
 * before the dictionary was active stays plain until it is highlighted again.
 */
#include "gui/spell_highlighter.h"

#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <algorithm>

#include "gui/spell_checker.h"

namespace lexorin {

SpellHighlighter::SpellHighlighter(const SpellChecker& checker, QTextDocument* document)
    : QSyntaxHighlighter(document), checker_(checker) {}

std::vector<std::pair<int, int>> SpellHighlighter::wordsOf(const QString& text) {
    std::vector<std::pair<int, int>> words;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    qsizetype start = 0;
    // Boundaries also enclose spaces and punctuation, hence the letter test below; toNextBoundary
    // gives -1 past the end.
    for (qsizetype end = finder.toNextBoundary(); end >= 0; end = finder.toNextBoundary()) {
        const QStringView word = QStringView(text).mid(start, end - start);
        const bool letters = std::ranges::any_of(word, [](QChar c) { return c.isLetter(); }) &&
                             std::ranges::none_of(word, [](QChar c) { return c.isDigit(); });
        // A placeholder's letters ("%d", "%1$s", "{0,number}") are no word.
        const bool placeholder = start > 0 && QStringView(u"%${,").contains(text[start - 1]);
        // In "{0,number}" the piece "number" starts at 3, right after the comma, and is skipped.
        if (word.size() > 1 && letters && !placeholder)
            words.emplace_back(static_cast<int>(start), static_cast<int>(word.size()));
        start = end;
    }
    return words;
}

void SpellHighlighter::highlightBlock(const QString& text) {
    if (!checker_.active())
        return;
    QTextCharFormat misspelled;
    misspelled.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    misspelled.setUnderlineColor(Qt::red);
    for (const auto& [start, length] : wordsOf(text)) {
        if (!checker_.isCorrect(text.mid(start, length)))
            setFormat(start, length, misspelled);
    }
}

}  // namespace lexorin
