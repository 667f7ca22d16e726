/*
 * Checks how translations are kept in a side file, a text file with a [data] section whose keys
 * are record positions and whose values are escaped translations. writeSideFile puts a list into
 * the file and leaves lines that are not its own; readSideFile fills the records a list already
 * has and adds none. A list therefore has to be made at its full length before reading. File
 * content is compared byte for byte, in a temporary folder made for the test.
 */
#include "app/side_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "platform/error.h"
#include "tests/support/temp_dir.h"

namespace lexorin {
namespace {

using test::readText;
using test::TempDir;
using test::writeFile;

// The position of a translation in the vector becomes its record's position, and so its key in the
// side file. The record's text is the same throughout, as the expected files hold nothing of it.
StringList listOf(const std::vector<std::string>& translations) {
    StringList list;
    for (const std::string& translation : translations)
        list.add("text", data{1, translation});
    return list;
}

// The vector's strings start empty, so a translation found after a read can only have come from
// the file.
StringList untranslated(size_t count) {
    return listOf(std::vector<std::string>(count));
}

std::vector<std::string> translationsOf(const StringList& list) {
    std::vector<std::string> out;
    for (size_t i = 0; i < list.count(); ++i)
        out.push_back(list.record(i).translation);
    return out;
}

// An extension is what follows the last dot after the last separator, where a slash, a backslash
// and a drive's colon each count as one. So "a.b.class" gives "a.b.rus", while the dots in
// "/data.old/Menu" and "x.y:Menu" belong to the folder or the drive and ".rus" is added.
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
    std::string translation;
    std::string stored;    // what follows "=" in the file
    std::string readBack;  // the translation read from the file
};

// The stored form of every case, and what reading gives back: the same translation, except
// where the escape characters themselves were typed.
TEST(SideFileTest, EscapesValuesAndReadsThemBack) {
    // A value of 3000 bytes has to stay on one line and come back whole.
    const std::string longText(3000, '\xE0');
    const EscapeCase cases[] = {
        {"plain", "\xCF\xF0\xE8\xE2\xE5\xF2", "\xCF\xF0\xE8\xE2\xE5\xF2",
         "\xCF\xF0\xE8\xE2\xE5\xF2"},
        {"two leading blanks", "  a", "_ a", "  a"},
        {"trailing blank", "a ", "a_", "a "},
        {"one blank", " ", "_", " "},
        {"three blanks", "   ", "_ _", "   "},
        {"inner blanks", "a  b", "a  b", "a  b"},
        {"two lines ending in a break", "one\r\ntwo\r\n", "one~\xB9two~\xB9", "one\r\ntwo\r\n"},
        {"lone LF and CR", "a\nZ\rc", "a\xB9Z~c", "a\nZ\rc"},
        {"single quotes around", "'a'", "\"'a'\"", "'a'"},
        {"double quotes around", "\"a\"", "\"\"a\"\"", "\"a\""},
        {"quote pair only", "\"\"", "\"\"\"\"", "\"\""},
        {"quotes around blanks", "' a '", "\"' a '\"", "' a '"},
        {"unmatched quotes", "'a\"", "'a\"", "'a\""},
        {"one quote", "\"", "\"", "\""},
        {"leading quote", "\"a", "\"a", "\"a"},
        {"leading tab", "\ta", "\"\ta\"", "\ta"},
        {"trailing tab", "a\t", "\"a\t\"", "a\t"},
        {"tab and blank", "\t a ", "\"\t a_\"", "\t a "},
        {"inner tab", "a\tb", "a\tb", "a\tb"},
        {"long", longText, longText, longText},
        {"typed tilde", "end~", "end~", "end\r"},
        {"typed numero sign", "No\xB9", "No\xB9", "No\n"},
        {"typed underscore", "_a", "_a", " a"},
    };
    // One list holds the cases in order, so case i is stored under key i and is found again by the
    // same index.
    StringList list;
    for (const EscapeCase& c : cases) {
        list.add("text", data{1, c.translation});
    }
    TempDir dir;
    const std::string path = dir / "Menu.rus";
    writeSideFile(path, list);

    const std::string file = readText(path);
    ASSERT_TRUE(file.starts_with("[data]\r\n"));
    size_t lineStart = file.find('\n') + 1;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // A raw CR LF ends a record's line, since breaks inside a translation are stored as "~"
        // for CR and byte B9 for LF: "one\r\ntwo\r\n" becomes "one~\xB9two~\xB9" and stays on one
        // line.
        size_t lineEnd = file.find("\r\n", lineStart);
        // Without a line end the length taken below would be meaningless, so the test stops here.
        ASSERT_NE(lineEnd, file.npos) << cases[i].name;
        EXPECT_EQ(file.substr(lineStart, lineEnd - lineStart),
                  std::to_string(i) + "=" + cases[i].stored)
            << cases[i].name;
        lineStart = lineEnd + 2;
    }
    // Nothing may follow the last record's line, not even a blank one.
    EXPECT_EQ(lineStart, file.size());

    StringList readBack = untranslated(std::size(cases));
    readSideFile(path, readBack);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(readBack.record(i).translation, cases[i].readBack) << cases[i].name;
    }
}

TEST(SideFileTest, EmptyValuesAreWrittenAndLeaveRecordsAsTheyAre) {
    TempDir dir;
    const std::string path = dir / "Menu.rus";
    // An empty translation still gets its line, so the keys run on without a gap. On reading, an
    // empty value leaves the record alone: "typed" at 0 and "kept" at 2 survive, and 1 takes "a".
    writeSideFile(path, listOf({"", "a", ""}));
    EXPECT_EQ(readText(path), "[data]\r\n0=\r\n1=a\r\n2=\r\n");

    StringList list = listOf({"typed", "", "kept"});
    readSideFile(path, list);
    EXPECT_EQ(translationsOf(list), (std::vector<std::string>{"typed", "a", "kept"}));
}

// A class without a side file is an ordinary case: reading it throws nothing.
TEST(SideFileTest, MissingFileChangesNothingAndIsNotCreated) {
    TempDir dir;
    StringList list = listOf({"", "kept"});
    readSideFile(dir / "Menu.rus", list);
    EXPECT_EQ(translationsOf(list), (std::vector<std::string>{"", "kept"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "Menu.rus"));
}

// A file written by hand: odd spacing, mixed case, other sections, keys beyond the list.
TEST(SideFileTest, HandWrittenFileIsReadAndItsOtherLinesKept) {
    TempDir dir;
    const std::string path = dir / "Menu.rus";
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
    // Three records, so keys 3 and 4 lie beyond the list. The section is found whatever its case,
    // blanks around the value go before "_" turns into a blank, and the quotes around "quoted" are
    // taken off.
    StringList list = untranslated(3);
    readSideFile(path, list);
    EXPECT_EQ(translationsOf(list), (std::vector<std::string>{" first ", "quoted", ""}));

    // Record 0 is left as read, and its line keeps its hand-made spacing. Key 1 is rewritten where
    // it stands, and key 2, which has no line yet, goes after the section's last line and before
    // the blank one.
    list.record(1).translation = "changed";
    list.record(2).translation = "two";
    writeSideFile(path, list);
    EXPECT_EQ(readText(path),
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

    // Empty translations clear keys 0 to 4 but must not touch 5 to 9, which this list cannot speak
    // for.
    writeSideFile(path, untranslated(5));
    EXPECT_EQ(readText(path),
              "[data]\r\n0=\r\n1=\r\n2=\r\n3=\r\n4=\r\n5=t5\r\n6=t6\r\n7=t7\r\n8=t8\r\n9=t9\r\n");
}

// A side file that cannot be written keeps its old content whole: no position is written.
TEST(SideFileTest, UnwritableSideFileGivesErrorAndStaysAsItWas) {
    TempDir dir;
    const std::string before = "[data]\r\n0=old\r\n1=older\r\n";
    const std::string readOnlyFile = dir / "readonly.rus";
    writeFile(readOnlyFile, before);
    ::chmod(readOnlyFile.c_str(), 0444);
    std::filesystem::create_directory(dir / "locked");
    // Here the file itself may be written but its folder may not, and the write is refused all the
    // same.
    const std::string inLockedFolder = dir / "locked" / "Menu.rus";
    writeFile(inLockedFolder, before);
    ::chmod((dir / "locked").c_str(), 0555);
    const std::string newInLockedFolder = dir / "locked" / "New.rus";

    // The three paths are a file that is read-only, a file in a locked folder and a file that does
    // not exist yet. Each must give the same message with its own path.
    for (const std::string& path : {readOnlyFile, inLockedFolder, newInLockedFolder}) {
        SCOPED_TRACE(path);
        try {
            writeSideFile(path, listOf({"new", "newer"}));
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
        }
    }
    EXPECT_EQ(readText(readOnlyFile), before);
    EXPECT_EQ(readText(inLockedFolder), before);
    EXPECT_FALSE(std::filesystem::exists(newInLockedFolder));
    // The two entries are readonly.rus and the folder "locked"; a third would be a temporary file
    // left by a failed write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

}  // namespace
}  // namespace lexorin
