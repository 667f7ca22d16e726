// The spell checker with a dictionary of its own, in KOI8-R as older Russian dictionaries are,
// and the personal word list.
#include "gui/spell_checker.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringConverter>
#include <QTemporaryDir>

#include "tests/gui/window_fixture.h"

namespace lexorin::test {
namespace {

// The tests build a small dictionary in a temporary folder, let the checker find and load it, and
// then ask it about single words. Loading has to be waited for after a dictionary is selected;
// with none loaded, or after a failed load, words count as correct. This helper writes a text in
// the named encoding, since the dictionary files must hold KOI8-R bytes while the test's own
// strings are Unicode. An ASSERT that fails in it ends the helper, not the test that called it.
void writeEncoded(const QString& path, const QString& text, const char* encoding) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QStringEncoder encoder(encoding);
    ASSERT_TRUE(encoder.isValid()) << encoding;
    file.write(encoder.encode(text));
}

TEST(SpellCheckerTest, WordsGoThroughTheDictionarysEncodingAndAddedWordsAreKept) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeEncoded(dir.filePath("xx_KOI.aff"), QStringLiteral("SET KOI8-R\nTRY ипрвет\n"), "KOI8-R");
    // The first line of a .dic file is the number of words, here 2. The .aff file beside it has
    // the same base name, which becomes the language's name, and its SET line names the encoding.
    writeEncoded(dir.filePath("xx_KOI.dic"), QStringLiteral(u"2\nпривет\nмир\n"), "KOI8-R");
    const std::vector<SpellDictionary> installed =
        SpellChecker::installedDictionaries({dir.path()});
    ASSERT_EQ(installed.size(), 1u);
    EXPECT_EQ(installed.front().language, QStringLiteral("xx_KOI"));
    EXPECT_EQ(SpellChecker::defaultLanguage(installed), QStringLiteral("xx_KOI"));

    // The "config" folder does not exist yet; adding the first word has to create it.
    const QString words = dir.filePath("config/words.txt");
    SpellChecker checker;
    EXPECT_TRUE(checker.isCorrect(QStringLiteral(u"првиет"))) << "nothing is wrong before";
    checker.select(installed.front(), words);
    ASSERT_TRUE(checker.waitUntilReady());
    EXPECT_TRUE(checker.isCorrect(QStringLiteral(u"привет")));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral(u"мир")));
    EXPECT_FALSE(checker.isCorrect(QStringLiteral(u"превет")));
    EXPECT_TRUE(checker.suggestions(QStringLiteral(u"превет")).contains(QStringLiteral(u"привет")));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral(u"日本"))) << "KOI8-R cannot hold it";

    EXPECT_TRUE(checker.addWord(QStringLiteral(u"Лексорин")));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral(u"Лексорин")));
    // This word was wrong a moment ago, so the list takes words the dictionary rejects. The file
    // read next is UTF-8 whatever the dictionary's encoding, one word a line in the order added.
    EXPECT_TRUE(checker.addWord(QStringLiteral(u"превет")));
    QFile list(words);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(list.readAll()), QStringLiteral(u"Лексорин\nпревет\n"));

    checker.unload();
    EXPECT_TRUE(checker.language().isEmpty());
    // "првиет" was never added, so it passes here only because no dictionary is loaded.
    EXPECT_TRUE(checker.isCorrect(QStringLiteral(u"првиет"))) << "spelling off";
}

TEST(SpellCheckerTest, NoDictionaryMeansNoSpelling) {
    QTemporaryDir dir;
    EXPECT_TRUE(SpellChecker::installedDictionaries({dir.path()}).empty());
    EXPECT_EQ(SpellChecker::defaultLanguage({}), QString());
    SpellChecker checker;
    // Neither file exists. The wait must then end with false instead of hanging, and the checker
    // reports the failure while still marking no word as wrong.
    checker.select({QStringLiteral("xx"), dir.filePath("xx.aff"), dir.filePath("xx.dic")}, {});
    EXPECT_FALSE(checker.waitUntilReady());
    EXPECT_TRUE(checker.failed());
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("qwzx")));
}

}  // namespace
}  // namespace lexorin::test
