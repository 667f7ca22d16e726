/*
 * Checks the exact bytes that a list of translations becomes in a side file, and what a list holds
 * after such a file is read. Most tests fill a StringList, pass it to writeSideFile, compare the
 * raw file with a literal, then read it into a fresh list. Others begin with hand-made bytes, to
 * cover files that another program edited, and look at which lines a write changes, adds, drops or
 * leaves. A list position and the numbered key in the [data] section always mean the same entry.
 * Tests that touch files make their own temporary folder, so they can run in any order.
 */
#include "text/side_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "platform/error.h"
#include "tests/support/temp_dir.h"
#include "text/line_text.h"

namespace lexorin {
namespace {

using test::readText;
using test::TempDir;
using test::writeFile;

// Gives every entry the same source text, so only its index tells it from the others: in
// listOf({"a", "b"}) the "b" sits at position 1 and belongs to key 1 in the file.
StringList listOf(const std::vector<std::string>& translations) {
    StringList list;
    for (const std::string& translation : translations)
        list.add("text", data{1, translation});
    return list;
}

// The vector constructor makes count empty strings. Starting empty matters, because reading leaves
// a record alone when its key is missing or empty, and older text could hide a key that was not
// read.
StringList untranslated(size_t count) {
    return listOf(std::vector<std::string>(count));
}

std::vector<std::string> translationsOf(const StringList& list) {
    std::vector<std::string> out;
    for (size_t i = 0; i < list.count(); ++i)
        out.push_back(list.record(i).translation);
    return out;
}

// Only a dot after the last separator starts an extension, and slash, backslash and colon all
// count as separators. So "/data.old/Menu" gains ".rus" instead of being cut to "/data.rus",
// "a.b.class" loses just its last part, and a bare trailing dot is replaced.
TEST(SideFileTest, PathReplacesTheExtension) {
    const struct {
        const char* classPath;
        const char* sidePath;
    } cases[] = {
        {"/games/Menu.class", "/games/Menu.rus"},
        {"/data.old/Menu", "/data.old/Menu.rus"},
        {"Menu.class", "Menu.rus"},
        {"a.b.class", "a.b.rus"},
        {"Menu.", "Menu.rus"},
        {"/games/.class", "/games/.rus"},
        {"D:\\games\\Menu.class", "D:\\games\\Menu.rus"},
        {"D:\\data.old\\Menu", "D:\\data.old\\Menu.rus"},
        {"C:Menu.class", "C:Menu.rus"},
        {"x.y:Menu", "x.y:Menu.rus"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sideFilePath(c.classPath), c.sidePath) << c.classPath;
}

struct EscapeCase {
    const char* name;
    // Held as Windows-1251 bytes, like the file, so it can be compared with the stored form byte
    // by byte; lineTextFromAnsi converts it before it enters the list.
    std::string translation;
    std::string stored;  // what follows "<position>=" in the file
    std::string exact;   // what follows "<position>.x=", or empty when that key is not written
};

// The stored form of every case, and the second key written where the stored form alone would
// read back different; every translation reads back exactly as it was.
TEST(SideFileTest, EscapesValuesAndReadsThemBackExactly) {
    // Long enough to show up a reader or writer that cuts values at a modest fixed length.
    const std::string longText(3000, '\xE0');
    // CR is stored as a tilde, LF as byte B9, and a blank at either end as an underscore; only the
    // outermost blank changes, so three blanks give "_ _". Reading trims outer white space and one
    // pair of matching quotes, so a value with a tab at an end or matching quotes around it gets
    // an extra pair of double quotes. An unmatched or single quote needs none.
    const EscapeCase cases[] = {
        {"plain", "\xCF\xF0\xE8\xE2\xE5\xF2", "\xCF\xF0\xE8\xE2\xE5\xF2", ""},
        {"two leading blanks", "  a", "_ a", ""},
        {"trailing blank", "a ", "a_", ""},
        {"one blank", " ", "_", ""},
        {"three blanks", "   ", "_ _", ""},
        {"inner blanks", "a  b", "a  b", ""},
        {"two lines ending in a break", "one\r\ntwo\r\n", "one~\xB9two~\xB9", ""},
        {"lone LF and CR", "a\nZ\rc", "a\xB9Z~c", ""},
        {"single quotes around", "'a'", "\"'a'\"", ""},
        {"double quotes around", "\"a\"", "\"\"a\"\"", ""},
        {"quote pair only", "\"\"", "\"\"\"\"", ""},
        {"quotes around blanks", "' a '", "\"' a '\"", ""},
        {"unmatched quotes", "'a\"", "'a\"", ""},
        {"one quote", "\"", "\"", ""},
        {"leading quote", "\"a", "\"a", ""},
        {"leading tab", "\ta", "\"\ta\"", ""},
        {"trailing tab", "a\t", "\"a\t\"", ""},
        {"tab and blank", "\t a ", "\"\t a_\"", ""},
        {"inner tab", "a\tb", "a\tb", ""},
        {"inner underscore", "a_b", "a_b", ""},
        {"backslash", "a\\n", "a\\n", ""},
        {"long", longText, longText, ""},
        // The escape characters typed as text: the escaped form cannot carry them.
        {"typed tilde", "end~", "end~", "\"end~\""},
        {"typed numero sign",
         "\xD3\xF0\xEE\xE2\xE5\xED\xFC \xB9"
         "1",
         "\xD3\xF0\xEE\xE2\xE5\xED\xFC \xB9"
         "1",
         "\"\xD3\xF0\xEE\xE2\xE5\xED\xFC \xB9"
         "1\""},
        {"leading underscore", "_a", "_a", "\"_a\""},
        {"trailing underscore", "a_", "a_", "\"a_\""},
        {"one underscore", "_", "_", "\"_\""},
        {"underscore and blank", "_ ", "__", "\"_ \""},
        {"numero sign and breaks", "\xB9\r\n\\r", "\xB9~\xB9\\r", "\"\xB9\\r\\n\\\\r\""},
        {"quotes and tilde", "\"~\"", "\"\"~\"\"", "\"\"~\"\""},
        {"tabs and tilde", "\t~ ", "\"\t~_\"", "\"\t~ \""},
    };
    StringList list;
    // The expected file grows in the same loop as the list, so i is both position and key and a
    // case can be added anywhere. In a new file each .x line directly follows its numbered line.
    std::string expectedFile = test::kSideHeader + "[data]\r\n";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const EscapeCase& c = cases[i];
        list.add("text", data{1, lineTextFromAnsi(c.translation)});
        expectedFile += std::to_string(i) + "=" + c.stored + "\r\n";
        if (!c.exact.empty())
            expectedFile += std::to_string(i) + ".x=" + c.exact + "\r\n";
    }
    TempDir dir;
    const std::string path = dir / "Menu.rus";
    writeSideFile(path, list);
    EXPECT_EQ(readText(path), expectedFile);

    StringList readBack = untranslated(std::size(cases));
    readSideFile(path, readBack);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(readBack.record(i).translation, lineTextFromAnsi(cases[i].translation))
            << cases[i].name;
    }

    // Written again unchanged, the file stays byte for byte.
    writeSideFile(path, readBack);
    // Would catch a writer that adds a second header line, or a second .x key, to a file that
    // already has them.
    EXPECT_EQ(readText(path), expectedFile);
}

// A character Windows-1251 lacks goes into the numbered key as "?", as any writer of that code
// page puts it, and into the exact key as \uXXXX; the text comes back exactly.
TEST(SideFileTest, CharactersOutsideWindows1251ComeBackExactly) {
    const struct {
        const char* name;
        // The class's form writes U+0000 as C0 80 and each surrogate as three bytes of its own: ED
        // A0 BD ED B8 80 is D83D followed by DE00.
        std::string translation;  // UTF-8, or the class's form where UTF-8 cannot say it
        std::string stored;
        std::string exact;
    } cases[] = {
        {"chinese", "开始游戏", "????", R"("\u5F00\u59CB\u6E38\u620F")"},
        {"polish", "Zażółć", "Za????", R"("Za\u017C\u00F3\u0142\u0107")"},
        {"german and euro", "Größe: 5 €", "Gr??e: 5 \x88", "\"Gr\\u00F6\\u00DFe: 5 \x88\""},
        {"kazakh", "қала", "?\xE0\xEB\xE0", "\"\\u049B\xE0\xEB\xE0\""},
        {"greek", "Ωμέγα", "?????", R"("\u03A9\u03BC\u03AD\u03B3\u03B1")"},
        {"emoji", "a\xED\xA0\xBD\xED\xB8\x80", "a?", R"("a\uD83D\uDE00")"},
        {"nul",
         "a\xC0\x80"
         "b",
         "a", R"("a\u0000b")"},
        {"lone surrogate", "x\xED\xA0\x80y", "x?y", R"("x\uD800y")"},
        {"question marks stay", "¿Qué?", "?Qu??", R"("\u00BFQu\u00E9?")"},
        {"backslash and break", "\\ł\r\n", "\\?~\xB9", R"("\\\u0142\r\n")"},
        {"outer blanks", " ł ", "_?_", R"(" \u0142 ")"},
        {"numero sign and nbsp", "№\xC2\xA0", "\xB9\xA0", "\"\xB9\xA0\""},
        {"cyrillic only", "Выход", "\xC2\xFB\xF5\xEE\xE4", ""},
    };
    StringList list;
    std::string expectedFile = test::kSideHeader + "[data]\r\n";
    for (size_t i = 0; i < std::size(cases); ++i) {
        list.add("text", data{1, cases[i].translation});
        expectedFile += std::to_string(i) + "=" + cases[i].stored + "\r\n";
        if (!cases[i].exact.empty())
            expectedFile += std::to_string(i) + ".x=" + cases[i].exact + "\r\n";
    }
    TempDir dir;
    const std::string path = dir / "Menu.rus";
    writeSideFile(path, list);
    EXPECT_EQ(readText(path), expectedFile);

    StringList readBack = untranslated(std::size(cases));
    EXPECT_EQ(readSideFile(path, readBack).encoding, SideFileEncoding::Ansi);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(readBack.record(i).translation, cases[i].translation) << cases[i].name;
}

// Another editor may save the side file as UTF-8; its texts are read as such, and the next write
// puts the file back in Windows-1251 with exact keys where that needs them.
TEST(SideFileTest, Utf8SideFileIsReadAsUtf8AndWrittenInWindows1251) {
    // The third value uses the escape characters in their UTF-8 form, where the numero sign is no
    // longer the single byte B9. It must still read as LF, so the tilde and the sign together give
    // a CR LF between the two words.
    const std::string body = "; мой перевод\r\n[data]\r\n0=Выход\r\n1=开始\r\n2=Конец~№игры\r\n";
    // With the mark the encoding is stated; without it the bytes themselves have to show that they
    // are UTF-8.
    for (const std::string& bom : {std::string("\xEF\xBB\xBF"), std::string()}) {
        SCOPED_TRACE(bom.empty() ? "without BOM" : "with BOM");
        TempDir dir;
        const std::string path = dir / "Menu.rus";
        writeFile(path, bom + body);
        StringList list = untranslated(3);
        EXPECT_EQ(readSideFile(path, list).encoding, SideFileEncoding::Utf8);
        EXPECT_EQ(translationsOf(list),
                  (std::vector<std::string>{"Выход", "开始", "Конец\r\nигры"}));
        writeSideFile(path, list);
        // Existing lines keep their places, the comment line included, so the new 1.x key goes to
        // the end of the section and not beside key 1 as in a new file. The byte order mark is
        // gone and the header line comes first.
        EXPECT_EQ(readText(path), test::kSideHeader +
                                      "; \xEC\xEE\xE9 \xEF\xE5\xF0\xE5\xE2\xEE\xE4\r\n[data]\r\n"
                                      "0=\xC2\xFB\xF5\xEE\xE4\r\n1=??\r\n"
                                      "2=\xCA\xEE\xED\xE5\xF6~\xB9\xE8\xE3\xF0\xFB\r\n"
                                      "1.x=\"\\u5F00\\u59CB\"\r\n");
        StringList again = untranslated(3);
        EXPECT_EQ(readSideFile(path, again).encoding, SideFileEncoding::Ansi);
        EXPECT_EQ(translationsOf(again), translationsOf(list));
    }
    // Windows-1251 bytes are no valid UTF-8: such a file reads as before.
    TempDir dir;
    const std::string path = dir / "Menu.rus";
    writeFile(path, "[data]\r\n0=\xC2\xFB\xF5\xEE\xE4\r\n");
    StringList list = untranslated(1);
    EXPECT_EQ(readSideFile(path, list).encoding, SideFileEncoding::Ansi);
    EXPECT_EQ(list.record(0).translation, "Выход");
}

// The second key counts only while its position's key holds the escaped form of it; a reader
// that knows only the escaped form sees that form.
TEST(SideFileTest, SecondKeyIsReadOnlyWhileThePositionStillMatches) {
    // The exact text is escaped again and compared with the numbered value. "No№1" escapes to No,
    // B9, 1; once the position holds No, B9, 2 they differ, so the exact key is ignored and B9
    // reads as LF. An escape that is unknown or cut short has the same result. Order, letter case,
    // spacing and quote style of the keys do not matter.
    const struct {
        const char* name;
        std::string lines;  // after "[data]"
        std::string translation;
    } cases[] = {
        {"matching",
         "0=No\xB9"
         "1\r\n0.x=\"No\xB9"
         "1\"\r\n",
         "No№1"},
        {"matching, other spelling", "0.X = \"_a\"\r\n0 = '_a' \r\n", "_a"},
        {"position changed since",
         "0=No\xB9"
         "2\r\n0.x=\"No\xB9"
         "1\"\r\n",
         "No\n2"},
        {"position emptied", "0=\r\n0.x=\"~\"\r\n", "kept"},
        {"position missing", "0.x=\"~\"\r\n", "kept"},
        {"unknown escape", "0=a~\r\n0.x=\"a~\\t\"\r\n", "a\r"},
        {"cut escape", "0=a~\r\n0.x=\"a~\\\"\r\n", "a\r"},
        {"no second key", "0=a~\r\n", "a\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir / "Menu.rus";
        writeFile(path, "[data]\r\n" + c.lines);
        // Starts from "kept" and not from an empty record, so the emptied and missing positions
        // prove that nothing was assigned, even with an .x key present.
        StringList list = listOf({"kept"});
        readSideFile(path, list);
        EXPECT_EQ(list.record(0).translation, c.translation);
    }
}

// A translation that no longer needs the second key removes it; a position's line is rewritten
// only when its translation changed.
TEST(SideFileTest, SecondKeyFollowsTheTranslation) {
    TempDir dir;
    const std::string path = dir / "Menu.rus";
    // Key 0 has a matching exact key, while that of key 1 is stale, since "old~" does not equal
    // "a~". The [notes] section repeats the name 0.x to show that edits stay inside [data].
    writeFile(path,
              "[data]\r\n"
              "0 = '~' \r\n"
              "1=a~\r\n"
              "2=b\r\n"
              "0.x=\"~\"\r\n"
              "1.x=\"old~\"\r\n"
              "[notes]\r\n"
              "0.x=left alone\r\n");
    StringList list = untranslated(3);
    readSideFile(path, list);
    EXPECT_EQ(translationsOf(list), (std::vector<std::string>{"~", "a\r", "b"}));

    // Key 0 already reads as wanted, so its spacing and single quotes survive. 1.x goes because
    // "a" with a CR is stored as "a~", which reads back correctly without help.
    writeSideFile(path, list);
    EXPECT_EQ(readText(path), test::kSideHeader +
                                  "[data]\r\n"
                                  "0 = '~' \r\n"
                                  "1=a~\r\n"
                                  "2=b\r\n"
                                  "0.x=\"~\"\r\n"
                                  "[notes]\r\n"
                                  "0.x=left alone\r\n");

    // "plain" has no escape character, so 0.x is dropped. "b~" would read back as "b" and a CR, so
    // it needs 2.x, which is placed at the end of [data], before [notes].
    list.record(0).translation = "plain";
    list.record(2).translation = "b~";
    writeSideFile(path, list);
    EXPECT_EQ(readText(path), test::kSideHeader +
                                  "[data]\r\n"
                                  "0=plain\r\n"
                                  "1=a~\r\n"
                                  "2=b~\r\n"
                                  "2.x=\"b~\"\r\n"
                                  "[notes]\r\n"
                                  "0.x=left alone\r\n");
}

TEST(SideFileTest, EmptyValuesAreWrittenAndLeaveRecordsAsTheyAre) {
    TempDir dir;
    const std::string path = dir / "Menu.rus";
    writeSideFile(path, listOf({"", "a", ""}));
    EXPECT_EQ(readText(path), test::kSideHeader + "[data]\r\n0=\r\n1=a\r\n2=\r\n");

    // An empty value counts as no translation, so "typed" and "kept" survive and only the middle
    // record changes. Emptying a key in the file therefore does not clear text already in the
    // list.
    StringList list = listOf({"typed", "", "kept"});
    readSideFile(path, list);
    EXPECT_EQ(translationsOf(list), (std::vector<std::string>{"typed", "a", "kept"}));
}

TEST(SideFileTest, MissingFileChangesNothingAndIsNotCreated) {
    TempDir dir;
    StringList list = listOf({"", "kept"});
    // An exception here would fail the test: an absent side file is an ordinary case, not an
    // error.
    readSideFile(dir / "Menu.rus", list);
    EXPECT_EQ(translationsOf(list), (std::vector<std::string>{"", "kept"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "Menu.rus"));
}

// A file written by hand: odd spacing, mixed case, other sections, keys beyond the list.
TEST(SideFileTest, HandWrittenFileIsReadAndItsOtherLinesKept) {
    TempDir dir;
    const std::string path = dir / "Menu.rus";
    // The 0 in [notes] comes first and must not be taken for a translation. After "_first_" the
    // blank and tab are trimmed before the underscores turn into blanks, which gives " first ".
    // Keys 3 and 4 lie beyond the list of three, and key 2 is absent.
    writeFile(path,
              "[notes]\r\n"
              "0=not a translation\r\n"
              "\r\n"
              "[Data]\r\n"
              "  0  =  _first_ \t\r\n"
              "Comment=left alone\r\n"
              "1='quoted'\r\n"
              "3=three\r\n"
              "4=four\r\n"
              "\r\n"
              "[Other]\r\n"
              "k=v\r\n");
    StringList list = untranslated(3);
    readSideFile(path, list);
    EXPECT_EQ(translationsOf(list), (std::vector<std::string>{" first ", "quoted", ""}));

    list.record(1).translation = "changed";
    list.record(2).translation = "two";
    writeSideFile(path, list);
    // Key 0 did not change and keeps its odd spacing, while key 1 is rewritten in the writer's own
    // spelling, without quotes. The new key 2 goes after the last line of the section but before
    // the blank line that sets off [Other].
    EXPECT_EQ(readText(path), test::kSideHeader +
                                  "[notes]\r\n"
                                  "0=not a translation\r\n"
                                  "\r\n"
                                  "[Data]\r\n"
                                  "  0  =  _first_ \t\r\n"
                                  "Comment=left alone\r\n"
                                  "1=changed\r\n"
                                  "3=three\r\n"
                                  "4=four\r\n"
                                  "2=two\r\n"
                                  "\r\n"
                                  "[Other]\r\n"
                                  "k=v\r\n");
}

TEST(SideFileTest, KeysBeyondTheListAreNeitherReadNorWritten) {
    TempDir dir;
    const std::string path = dir / "Menu.rus";
    std::string file = "[data]\r\n";
    for (int key = 0; key < 10; ++key)
        file += std::to_string(key) + "=t" + std::to_string(key) + "\r\n";
    writeFile(path, file);

    StringList list = untranslated(5);
    readSideFile(path, list);
    EXPECT_EQ(translationsOf(list), (std::vector<std::string>{"t0", "t1", "t2", "t3", "t4"}));

    // A fresh list of empty records, not the one just read: it empties keys 0 to 4, while 5 to 9
    // keep their text. A shorter list thus never deletes keys.
    writeSideFile(path, untranslated(5));
    EXPECT_EQ(
        readText(path),
        test::kSideHeader +
            "[data]\r\n0=\r\n1=\r\n2=\r\n3=\r\n4=\r\n5=t5\r\n6=t6\r\n7=t7\r\n8=t8\r\n9=t9\r\n");
}

// A side file that cannot be written keeps its old content whole: no position is written.
TEST(SideFileTest, UnwritableSideFileGivesErrorAndStaysAsItWas) {
    // The test relies on permission bits being enforced. Root ignores them, so under that account
    // the writes would succeed and the test would fail.
    TempDir dir;
    const std::string before = "[data]\r\n0=old\r\n1=older\r\n";
    const std::string readOnlyFile = dir / "readonly.rus";
    // This file lies in a writable folder, where the system would allow replacing it by a rename;
    // its own read-only mode must still stop the write.
    writeFile(readOnlyFile, before);
    ::chmod(readOnlyFile.c_str(), 0444);
    std::filesystem::create_directory(dir / "locked");
    const std::string inLockedFolder = dir / "locked" / "Menu.rus";
    // Here the file itself stays writable and only its folder is locked, so the expected error
    // shows that a write needs the folder to be writable too.
    writeFile(inLockedFolder, before);
    ::chmod((dir / "locked").c_str(), 0555);
    const std::string newInLockedFolder = dir / "locked" / "New.rus";

    for (const std::string& path : {readOnlyFile, inLockedFolder, newInLockedFolder}) {
        SCOPED_TRACE(path);
        try {
            writeSideFile(path, listOf({"new", "newer"}));
            // Records the failure without leaving the test, so the remaining paths are still
            // tried.
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Unable to write to " + path + ": Permission denied");
        }
    }
    EXPECT_EQ(readText(readOnlyFile), before);
    EXPECT_EQ(readText(inLockedFolder), before);
    EXPECT_FALSE(std::filesystem::exists(newInLockedFolder));
    // Just the read-only file and the locked folder may be there: a failed write leaves no
    // temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

}  // namespace
}  // namespace lexorin
