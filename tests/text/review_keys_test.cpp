// The side file's review flag and note keys: their exact form, what readers of the numbered keys
// still see, and a flag that no longer counts once another program changed the translation.
#include "text/review_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ansi_code_page.h"
#include "tests/support/temp_dir.h"
#include "text/line_text.h"
#include "text/side_file.h"

namespace lexorin {
namespace {

using test::readText;
using test::TempDir;
using test::writeFile;

struct Line {
    std::string translation;
    bool needsReview = false;
    std::string note = {};
};

StringList listOf(const std::vector<Line>& lines) {
    StringList list;
    for (const Line& line : lines) {
        data record{1, line.translation};
        record.needsReview = line.needsReview;
        record.note = line.note;
        list.add("text", std::move(record));
    }
    return list;
}

StringList untranslated(size_t count) {
    return listOf(std::vector<Line>(count));
}

TEST(ReviewKeysTest, FlagAndNoteAreWrittenInTheExactFormAndReadBack) {
    TempDir dir;
    const std::string path = (dir / "Menu.rus").string();
    // Line breaks typed in a note, a character Windows-1251 lacks, a backslash and quotes.
    const std::string note =
        lineTextFromUtf8("Check on the phone:\nfits? «да» \\ \"ok\" ✓").value();
    writeSideFile(path, listOf({{"Играть", true}, {"Выход", false, note}, {"", false, "later"}}));
    EXPECT_EQ(readText(dir / "Menu.rus"),
              utf8ToAnsi("[data]\r\n0=Играть\r\n0.x=\"Играть\"\r\n0.f=1\r\n1=Выход\r\n"
                         "1.n=\"Check on the phone:\\nfits? «да» \\\\ \"ok\" \\u2713\"\r\n2=\r\n"
                         "2.n=\"later\"\r\n"));

    StringList read = untranslated(3);
    readSideFile(path, read);
    EXPECT_EQ(read.record(0).translation, "Играть");
    EXPECT_TRUE(read.record(0).needsReview);
    EXPECT_FALSE(read.record(1).needsReview);
    EXPECT_EQ(read.record(1).note, note);
    EXPECT_EQ(read.record(2).note, "later");

    // Reviewed and without a note again: the keys go, the file is as a plain one.
    writeSideFile(path, listOf({{"Играть"}, {"Выход"}, {}}));
    EXPECT_EQ(readText(dir / "Menu.rus"), utf8ToAnsi("[data]\r\n0=Играть\r\n1=Выход\r\n2=\r\n"));
}

TEST(ReviewKeysTest, AFlagCountsOnlyWhileThePositionHoldsTheTranslationWrittenWithIt) {
    TempDir dir;
    const std::string path = (dir / "Menu.rus").string();
    const struct {
        const char* what;
        std::string file;
        bool needsReview;
        std::string translation;
    } cases[] = {
        {"as written", "[data]\r\n0=Играть\r\n0.x=\"Играть\"\r\n0.f=1\r\n", true, "Играть"},
        {"another program changed the translation",
         "[data]\r\n0=Начать\r\n0.x=\"Играть\"\r\n0.f=1\r\n", false, "Начать"},
        {"another program emptied it", "[data]\r\n0=\r\n0.x=\"Играть\"\r\n0.f=1\r\n", false, ""},
        {"a flag without its .x key", "[data]\r\n0=Играть\r\n0.f=1\r\n", false, "Играть"},
        {"a flag of another value", "[data]\r\n0=Играть\r\n0.x=\"Играть\"\r\n0.f=yes\r\n", false,
         "Играть"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(dir / "Menu.rus", utf8ToAnsi(c.file));
        StringList read = untranslated(1);
        readSideFile(path, read);
        EXPECT_EQ(read.record(0).needsReview, c.needsReview);
        EXPECT_EQ(read.record(0).translation, c.translation);
    }

    // The next write puts the stale keys right.
    writeFile(dir / "Menu.rus", utf8ToAnsi("[data]\r\n0=Начать\r\n0.x=\"Играть\"\r\n0.f=1\r\n"));
    StringList read = untranslated(1);
    readSideFile(path, read);
    writeSideFile(path, read);
    EXPECT_EQ(readText(dir / "Menu.rus"), utf8ToAnsi("[data]\r\n0=Начать\r\n"));
}

TEST(ReviewKeysTest, ReadersOfTheNumberedKeysSeeTheTranslationsAsBefore) {
    TempDir dir;
    const std::string path = (dir / "Menu.rus").string();
    writeSideFile(path, listOf({{"Играть", true, "a note"}, {"Выход"}}));
    // The numbered keys are where a reader of the described form finds them; the others are
    // names it does not know.
    const std::string text = readText(dir / "Menu.rus");
    EXPECT_NE(text.find(utf8ToAnsi("\r\n0=Играть\r\n")), std::string::npos);
    EXPECT_NE(text.find(utf8ToAnsi("\r\n1=Выход\r\n")), std::string::npos);

    // A UTF-8 side file (another editor saved it) keeps the flag and the note.
    writeFile(
        dir / "Menu.rus",
        std::string("[data]\r\n0=Играть\r\n0.x=\"Играть\"\r\n0.f=1\r\n0.n=\"Заметка ✓\"\r\n"));
    StringList read = untranslated(2);
    EXPECT_EQ(readSideFile(path, read), SideFileEncoding::Utf8);
    EXPECT_TRUE(read.record(0).needsReview);
    EXPECT_EQ(read.record(0).note, lineTextFromUtf8("Заметка ✓").value());
}

}  // namespace
}  // namespace lexorin
