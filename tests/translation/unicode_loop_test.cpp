// Texts in every script through the whole loop: open, translate, save, close, reopen, and the
// Java runtime reading the class.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/output_file.h"
#include "tests/support/fake_window.h"
#include "tests/support/java_tools.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"
#include "text/line_text.h"
#include "text/side_file.h"
#include "translation/translation_session.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;

// The code units as Scripts.java prints them.
std::string unitsLine(std::u16string_view units) {
    // Every unit prints as four hex digits and a space, even the last, so u"Hi" gives "0048 0069 "
    // and the line break. Five characters and the terminator fit the eight-byte buffer.
    std::string line;
    for (char16_t unit : units) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04x ", static_cast<unsigned>(unit));
        line += hex;
    }
    return line + "\n";
}

// The value of `key` in the side file's [data] section, as its bytes stand.
std::string storedValue(const std::string& sideFile, const std::string& key) {
    // The CR LF before the key and the "=" after it pin the match to a whole key: looking for "1"
    // does not stop at "11=" or at a "1=" inside a value.
    const std::string start = "\r\n" + key + "=";
    const size_t at = sideFile.find(start);
    if (at == std::string::npos)
        return "<missing>";
    const size_t from = at + start.size();
    // If no CR LF follows, the search gives npos, the length stays huge, and substr cuts it at the
    // end of the file.
    return sideFile.substr(from, sideFile.find("\r\n", from) - from);
}

TEST(UnicodeLoopTest, EveryScriptComesBackExactlyAndTheClassHoldsIt) {
    using test::findProgram, test::quoted, test::runCommand;
    const fs::path javac = findProgram("javac");
    const fs::path java = findProgram("java");
    // Without a JDK the test is skipped, not failed, because the class is compiled and run on the
    // spot.
    if (javac.empty() || java.empty())
        GTEST_SKIP() << "no javac and java; install openjdk-17-jdk-headless";
    test::TempDir dir;
    const fs::path source = fs::path(LEXORIN_TEST_DATA) / "java" / "Scripts.java";
    ASSERT_TRUE(runCommand(quoted(javac) + " -encoding UTF-8 -d " + quoted(dir.path()) + " " +
                           quoted(source)));
    const std::string path = (dir / "Scripts.class").string();
    const std::string run = quoted(java) + " -cp " + quoted(dir.path()) + " Scripts";

    // Row order matters: row i is compared with item i of the class, with the numbered key i and
    // with the i-th line that the Java program prints. The two texts with U+0000 give their
    // length, since a bare literal would end at the zero. The no-break value is split in two
    // because "\xA0b" would be read as one longer hex escape.
    const struct {
        std::u16string original;
        std::u16string translation;
        // The numbered key as a writer of Windows-1251 writes it.
        std::string stored;
    } lines[] = {
        {u"Start game", u"开始游戏", "????"},
        {u"开始游戏", u"Start", "Start"},
        {u"Zażółć gęślą", u"Gęś", "G??"},
        {u"Größe: 5 €", u"Größe: 6 €", "Gr??e: 6 \x88"},
        {u"Қош", u"Welcome, қош", "Welcome, ?\xEE\xF8"},
        {u"Καλημέρα", u"Καλή \U0001F600", "???? ?"},
        {u"\U0001F600 smile", u"\U0001F600 ok", "? ok"},
        {std::u16string(u"nul\0here", 8), std::u16string(u"zero\0here", 9), "zero"},
        {u"lone\xD800", u"alone\xDC00", "alone?"},
        {u"№ 5", u"№ 6", "\xB9 6"},
        {u"non\u00A0breaking", u"no\u00A0break",
         "no\xA0"
         "break"},
        {u"Выход", u"Выйти", "\xC2\xFB\xE9\xF2\xE8"},
    };

    test::RecordingMessageService messages;
    test::FakeWindow window;
    TranslationSession session(window, createReplacingFile);
    window.openPaths.push_back(path);
    session.open();
    ASSERT_TRUE(session.opened());
    // The loops below index the items by table row, so a differing count has to stop the test
    // here.
    ASSERT_EQ(session.items().count(), std::size(lines));
    std::string expectedRun;
    for (size_t i = 0; i < std::size(lines); ++i) {
        EXPECT_EQ(session.items().text(i), lineTextFromUtf16(lines[i].original)) << i;
        EXPECT_EQ(session.originalText(i), lines[i].original) << i;
        session.storeTranslation(i, lineTextFromUtf16(lines[i].translation));
        expectedRun += unitsLine(lines[i].translation);
    }
    session.saveRussianText();
    session.save();
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(window.boxes.empty());
    // Java reads the saved file itself, so this check does not lean on the session's own reader.
    EXPECT_EQ(runCommand(run), expectedRun) << "the class holds every translation exactly";

    const std::string sideFile = test::readText(dir / "Scripts.rus");
    for (size_t i = 0; i < std::size(lines); ++i)
        EXPECT_EQ(storedValue(sideFile, std::to_string(i)), lines[i].stored) << i;

    ASSERT_TRUE(session.closeClass());
    window.openPaths.push_back(path);
    session.open();
    ASSERT_TRUE(session.opened());
    for (size_t i = 0; i < std::size(lines); ++i) {
        EXPECT_EQ(session.items().text(i), lineTextFromUtf16(lines[i].original)) << i;
        EXPECT_EQ(session.items().record(i).translation, lineTextFromUtf16(lines[i].translation))
            << i;
    }
    // Restoring the translations on open must not count as an edit.
    EXPECT_FALSE(session.modified());
}

}  // namespace
}  // namespace lexorin
