/*
 * Exercises an ini file held in memory: reading values, changing and removing keys, and writing
 * the result back. ProfileIni is built on a path, and its reads see earlier writes and removals of
 * the same object at once, but the disk changes only on flush, which throws Error when the file
 * cannot be written. Names of sections and keys match whatever their case, and the first match
 * counts. A flush that has changes keeps the order of the other lines and gives the lines CR LF
 * ends, while one without changes leaves the file alone.
 */
#include "platform/profile_ini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/error.h"
#include "tests/support/temp_dir.h"

namespace lexorin {
namespace {

using test::readText;
using test::TempDir;
using test::writeFile;

// Builds a new ProfileIni for each call, so the value comes from the disk. The default text
// differs from an empty string, which tells a missing key from a key with an empty value.
std::string readValue(const std::filesystem::path& path, std::string_view section,
                      std::string_view key) {
    return ProfileIni(path).readString(section, key, "<default>");
}

// One file and one lookup in it. The file text is raw bytes, line ends included, and expected is
// "<default>" where nothing may be found.
struct ReadCase {
    const char* name;
    std::string file;
    std::string section;
    std::string key;
    std::string expected;
};

// Lookup stops at the first section of the given name: a key that stands only in a second [data]
// is not found, and sections are not merged. Names fold by table and not by one offset, as C4 must
// match E4, 20 hex higher, while A8 matches B8, 10 hex higher.
TEST(ProfileIniTest, ReadsValuesByTheProfileRules) {
    const std::string longValue(3000, 'x');
    // Blanks around a value are trimmed first, then one pair of equal quotes is taken off, and
    // what was inside stays as it is. So a value of blanks, ' a ' and a tab reads as " a " with
    // its spaces, and ""a"" keeps its inner pair and reads as "a" in quotes. A lone quote or a
    // mixed pair is left untouched.
    const ReadCase cases[] = {
        {"plain", "[data]\r\n0=abc\r\n", "data", "0", "abc"},
        {"odd spacing", "  [ data ]  \r\n \t 0 \t=\t  a b \t \r\n", "data", "0", "a b"},
        {"mixed case", "[DaTa]\r\nKeY=v\r\n", "dAtA", "kEy", "v"},
        {"Russian letters fold", "[\xC4\xC0\xCD\xCD\xDB\xC5]\r\n\xA8=v\r\n",
         "\xE4\xE0\xED\xED\xFB\xE5", "\xB8", "v"},
        {"line ends of LF alone", "[data]\n0=a\n1=b\n", "data", "1", "b"},
        {"no line end at the end", "[data]\r\n0=last", "data", "0", "last"},
        {"value holding =", "[data]\r\n0=a=b\r\n", "data", "0", "a=b"},
        {"double quotes", "[data]\r\n0=\"a b\"\r\n", "data", "0", "a b"},
        {"single quotes", "[data]\r\n0='a b'\r\n", "data", "0", "a b"},
        {"quotes after trimming", "[data]\r\n0= \t' a '\t \r\n", "data", "0", " a "},
        {"one pair only", "[data]\r\n0=\"\"a\"\"\r\n", "data", "0", "\"a\""},
        {"unmatched quotes", "[data]\r\n0=\"a'\r\n", "data", "0", "\"a'"},
        {"lone quote", "[data]\r\n0=\"\r\n", "data", "0", "\""},
        {"empty quotes", "[data]\r\n0=\"\"\r\n", "data", "0", ""},
        {"inner tab kept", "[data]\r\n0=a\tb\r\n", "data", "0", "a\tb"},
        {"empty value", "[data]\r\n0=\r\n", "data", "0", ""},
        {"long value whole", "[data]\r\n0=" + longValue + "\r\n", "data", "0", longValue},
        {"first of two keys", "[data]\r\n0=first\r\n0=second\r\n", "data", "0", "first"},
        {"first of two sections", "[data]\r\n0=a\r\n[data]\r\n0=b\r\n1=c\r\n", "data", "1",
         "<default>"},
        {"bytes as they are", "[data]\r\n0=\xC0\xB9\x98\r\n", "data", "0", "\xC0\xB9\x98"},
        {"missing key", "[data]\r\n0=a\r\n", "data", "1", "<default>"},
        {"missing section", "[other]\r\n0=a\r\n", "data", "0", "<default>"},
        {"key of another section", "[other]\r\n0=a\r\n[data]\r\n1=b\r\n", "data", "0", "<default>"},
        {"key before any section", "0=a\r\n[data]\r\n", "data", "0", "<default>"},
        {"line without =", "[data]\r\n0\r\n", "data", "0", "<default>"},
        {"empty file", "", "data", "0", "<default>"},
        // A header is a line whose first byte past blanks is "[", wherever else brackets stand.
        {"brackets inside a value", "[data]\r\n0=[other]\r\n1=b\r\n", "data", "1", "b"},
        {"brackets after text", "[data]\r\nx [other]\r\n1=b\r\n", "data", "1", "b"},
        {"bracket without its close", "[data]\r\n[other\r\n1=b\r\n", "data", "1", "b"},
        {"header after a lone CR", "[other]\r0=a\r[data]\r1=b", "data", "1", "b"},
        {"header after blanks", "[other]\n0=a\n \t[data]\n1=b\n", "data", "1", "b"},
        {"header after a byte order mark", "\xEF\xBB\xBF[data]\r\n0=a\r\n", "data", "0", "a"},
    };
    TempDir dir;
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same path is written over for every case, which works because readValue keeps no
        // object between calls.
        writeFile(dir / "t.ini", c.file);
        EXPECT_EQ(readValue(dir / "t.ini", c.section, c.key), c.expected);
    }
}

TEST(ProfileIniTest, MissingOrUnreadableFileReadsAsDefault) {
    TempDir dir;
    // Neither a missing file nor a folder in its place makes the constructor throw; every lookup
    // just gives the default.
    EXPECT_EQ(readValue(dir / "missing.ini", "data", "0"), "<default>");
    std::filesystem::create_directory(dir / "folder.ini");
    EXPECT_EQ(readValue(dir / "folder.ini", "data", "0"), "<default>");
}

TEST(ProfileIniTest, WritesInPlaceKeepingEveryOtherLine) {
    TempDir dir;
    const std::filesystem::path path = dir / "t.ini";
    // Mixes LF and CR LF ends, a line before any section, odd spacing and blank lines, so that the
    // rewritten text shows what is kept and what is made uniform.
    writeFile(path,
              "; made by hand\n"
              "loose=1\n"
              "[Other]\n"
              "0=other zero\n"
              "\n"
              "[DATA]\n"
              "  0 =  old \n"
              "Extra = kept\n"
              "1=\t same \n"
              "\n"
              "\n"
              "[more]\r\n"
              "k=v\r\n");
    ProfileIni ini(path);
    // Finds [DATA] and not the same key in [Other]. A changed line is built anew as key=value, so
    // "  0 =  old " loses its spacing and becomes "0=new".
    ini.writeString("data", "0", "new");
    ini.writeString("data", "1", "same");  // already there: the line keeps its spelling
    // A new key goes after the last line of its section that is not blank, so the two blank lines
    // still separate it from [more].
    ini.writeString("data", "2", "added");
    // An unknown section is added at the end of the file, with no blank line before it.
    ini.writeString("fresh", "x", "y");
    ini.flush();
    EXPECT_EQ(readText(path),
              "; made by hand\r\n"
              "loose=1\r\n"
              "[Other]\r\n"
              "0=other zero\r\n"
              "\r\n"
              "[DATA]\r\n"
              "0=new\r\n"
              "Extra = kept\r\n"
              "1=\t same \r\n"
              "2=added\r\n"
              "\r\n"
              "\r\n"
              "[more]\r\n"
              "k=v\r\n"
              "[fresh]\r\n"
              "x=y\r\n");
    // A second object has to read the values from the disk, not from the memory of the first.
    ProfileIni again(path);
    EXPECT_EQ(again.readString("data", "0", {}), "new");
    EXPECT_EQ(again.readString("data", "2", {}), "added");
}

TEST(ProfileIniTest, CreatesMissingFileWithValuesAsGiven) {
    TempDir dir;
    const std::filesystem::path path = dir / "new.ini";
    ProfileIni ini(path);
    // Values are written as given, without quotes being added. By the reading rules they do not
    // all come back the same: " a " would be read as "a", and the quoted q as a bare q.
    ini.writeString("data", "0", " a ");
    ini.writeString("data", "1", "");
    ini.writeString("data", "2", "\"q\"");
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing reaches the disk before flush";
    ini.flush();
    EXPECT_EQ(readText(path), "[data]\r\n0= a \r\n1=\r\n2=\"q\"\r\n");
}

// Enough keys to grow the index several times, both in a section read from the file and in
// one added by writing.
TEST(ProfileIniTest, FindsEveryKeyOfLargeSections) {
    TempDir dir;
    const std::filesystem::path path = dir / "t.ini";
    std::string file = "[read]\r\n";
    for (int i = 0; i < 3000; ++i)
        file += "Key" + std::to_string(i) + "=r" + std::to_string(i) + "\r\n";
    writeFile(path, file);
    {
        ProfileIni ini(path);
        // The case differs from the file's "Key0", so each write must find its existing line.
        // Every second key is changed and the odd ones keep their "r" values.
        for (int i = 0; i < 3000; i += 2)
            ini.writeString("READ", "kEY" + std::to_string(i), "w");
        for (int i = 0; i < 3000; ++i) {
            ini.writeString("new", "Key" + std::to_string(i), "n");
        }
        for (int i = 0; i < 3000; ++i) {
            // Asked before flush, so the answers come from lines that were only added in memory.
            ASSERT_EQ(ini.readString("new", "KEY" + std::to_string(i), {}), "n");
        }
        ini.flush();
    }
    ProfileIni ini(path);
    for (int i = 0; i < 3000; ++i) {
        const std::string key = "key" + std::to_string(i);
        // Key 4 was written over and gives "w"; key 5 was left alone and gives "r5".
        ASSERT_EQ(ini.readString("read", key, {}), i % 2 == 0 ? "w" : "r" + std::to_string(i));
        ASSERT_EQ(ini.readString("NEW", key, {}), "n");
    }
    EXPECT_EQ(ini.readString("new", "key3000", "<default>"), "<default>");
    const std::string written = readText(path);
    // Two headers and 3000 lines in each section make 6002. Had the 1500 writes in another case
    // missed their lines, they would have been added as new ones and made it 7502.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 2 + 2 * 3000);
}

// Every line of a removed key goes, also repeated ones, so that it reads as missing; all other
// lines stay, and a key written again after its removal is added anew.
TEST(ProfileIniTest, RemovesEveryLineOfAKey) {
    TempDir dir;
    const std::filesystem::path path = dir / "t.ini";
    // Key 0.x stands twice, in two spellings and not side by side. Key "0" is a prefix of it and
    // must survive, as must the 0.x in [other].
    writeFile(path,
              "[data]\r\n"
              "0=a\r\n"
              " 0.X = stale\r\n"
              "1=b\r\n"
              "0.x=again\r\n"
              "2.x=two\r\n"
              "\r\n"
              "[other]\r\n"
              "0.x=other\r\n");
    ProfileIni ini(path);
    EXPECT_TRUE(ini.removeKey("DATA", "0.x"));
    // The first call already took both lines, so nothing is left to remove. The result tells
    // whether any line went.
    EXPECT_FALSE(ini.removeKey("data", "0.x"));
    // Asking for a section that is not there must not create it; the text compared below has no
    // [missing].
    EXPECT_FALSE(ini.removeKey("missing", "0"));
    EXPECT_EQ(ini.readString("data", "0.x", "<default>"), "<default>");
    EXPECT_TRUE(ini.removeKey("data", "2.x"));
    ini.writeString("data", "2.x", "new");
    ini.flush();
    EXPECT_EQ(readText(path),
              "[data]\r\n"
              "0=a\r\n"
              "1=b\r\n"
              "2.x=new\r\n"
              "\r\n"
              "[other]\r\n"
              "0.x=other\r\n");

    ProfileIni unchanged(path);
    // A removal that finds nothing must not mark the content as changed, or flush would try to
    // write the file, which is read-only by then.
    EXPECT_FALSE(unchanged.removeKey("data", "3"));
    ::chmod(path.c_str(), 0444);
    EXPECT_NO_THROW(unchanged.flush()) << "removing nothing writes nothing";
}

// Removed keys leave the others of a large index reachable, and their slots are taken again.
TEST(ProfileIniTest, FindsEveryKeyAfterRemovals) {
    TempDir dir;
    ProfileIni ini(dir / "t.ini");
    // Each round writes all 3000 keys, which brings back those removed in the round before, and
    // then removes another third: 0, 3, 6 in the first round, 1, 4, 7 in the second.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3000; ++i)
            ini.writeString("data", std::to_string(i), "v" + std::to_string(round));
        for (int i = round % 3; i < 3000; i += 3)
            ASSERT_TRUE(ini.removeKey("data", std::to_string(i)));
        for (int i = 0; i < 3000; ++i) {
            // In round 1, key 4 gives the default because 4 % 3 is 1, while key 5 gives "v1".
            ASSERT_EQ(ini.readString("data", std::to_string(i), "<default>"),
                      i % 3 == round % 3 ? "<default>" : "v" + std::to_string(round))
                << i;
        }
    }
    ini.flush();
    const std::string written = readText(dir / "t.ini");
    // The last round removed 1000 of the 3000 keys, which leaves 2000 lines and the header. A key
    // added twice after its removal would raise the count.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1 + 2000);
}

// A section written again after another keeps what the first writes did: its repeated keys, its
// removed and added lines.
TEST(ProfileIniTest, WritesASectionAgainAfterAnother) {
    TempDir dir;
    const std::filesystem::path path = dir / "t.ini";
    // "k" and "K" are the same key, with another line between them, and a blank line separates the
    // sections.
    writeFile(path, "[a]\r\nk=1\r\nx=2\r\nK=3\r\n\r\n[b]\r\ny=4\r\n");
    ProfileIni ini(path);
    ini.writeString("a", "new", "5");
    EXPECT_TRUE(ini.removeKey("a", "x"));
    // Moves on to two other sections, one of them new, so the calls on "a" that follow must find
    // the state its earlier changes left.
    ini.writeString("b", "y", "6");
    ini.writeString("c", "z", "7");
    EXPECT_EQ(ini.readString("a", "k", "<default>"), "1");
    EXPECT_EQ(ini.readString("a", "new", "<default>"), "5");
    ini.writeString("a", "k", "8");  // the first of the repeated key's lines
    // Lands after "new=5", a line that was itself only added in memory, so the end of the section
    // must have moved along with it.
    ini.writeString("a", "more", "9");
    EXPECT_FALSE(ini.removeKey("a", "x"));
    ini.writeString("b", "w", "10");
    EXPECT_TRUE(ini.removeKey("a", "K"));  // every line of it
    ini.flush();
    EXPECT_EQ(readText(path), "[a]\r\nnew=5\r\nmore=9\r\n\r\n[b]\r\ny=6\r\nw=10\r\n[c]\r\nz=7\r\n");
}

TEST(ProfileIniTest, ChangesDroppedWithoutFlush) {
    TempDir dir;
    const std::filesystem::path path = dir / "t.ini";
    writeFile(path, "[data]\n0=a\n");
    {
        // Destroying the object must not write. The LF ends are still there afterwards, so the
        // file was not even rewritten with the same values.
        ProfileIni ini(path);
        ini.writeString("data", "0", "b");
    }
    EXPECT_EQ(readText(path), "[data]\n0=a\n");
}

// What cannot be written gives the error and leaves the old file, and no stray file, behind.
TEST(ProfileIniTest, UnwritableFileGivesErrorAndStaysAsItWas) {
    TempDir dir;
    const std::string before = "[data]\r\n0=old\r\n";

    const std::filesystem::path readOnlyFile = dir / "readonly.ini";
    writeFile(readOnlyFile, before);
    ::chmod(readOnlyFile.c_str(), 0444);

    std::filesystem::create_directory(dir / "locked");
    const std::filesystem::path inLockedFolder = dir / "locked" / "t.ini";
    // The file itself may be written and only its folder is locked, so the expected "Permission
    // denied" shows that a flush needs to make a new entry in the folder.
    writeFile(inLockedFolder, before);
    ::chmod((dir / "locked").c_str(), 0555);

    std::filesystem::create_directory(dir / "folder.ini");
    const std::filesystem::path folderInPlace = dir / "folder.ini";

    // The parent folder does not exist, and flush must report that without creating it.
    const std::filesystem::path noFolder = dir / "missing" / "t.ini";

    const std::pair<std::filesystem::path, std::string> cases[] = {
        {readOnlyFile, "Permission denied"},
        {inLockedFolder, "Permission denied"},
        {folderInPlace, "Is a directory"},
        {noFolder, "No such file or directory"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path.string());
        ProfileIni ini(path);
        // Without a change flush would do nothing and no error would come. Building the object and
        // writing to it must work even for a folder or a missing path.
        ini.writeString("data", "0", "new");
        try {
            ini.flush();
            // Reached only when flush returns without throwing.
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Unable to write to " + path.string() + ": " + reason);
        }
        // Only the first two paths are regular files; the folder and the missing path have no
        // content to compare.
        if (std::filesystem::is_regular_file(path)) {
            EXPECT_EQ(readText(path), before);
        }
    }
    // The three entries are readonly.ini, locked and folder.ini, so a temporary file left behind
    // would show as a fourth.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "locked"), {}), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(ProfileIniTest, UnchangedFileIsNotWritten) {
    TempDir dir;
    const std::filesystem::path path = dir / "t.ini";
    writeFile(path, "[data]\n0 = a\n");
    ::chmod(path.c_str(), 0444);
    ProfileIni ini(path);
    // The section is spelled in another case and the line has blanks around "=", but the value
    // read is the same, so this counts as no change. A write would fail on the read-only file and
    // would also turn the LF ends into CR LF.
    ini.writeString("DATA", "0", "a");
    EXPECT_NO_THROW(ini.flush());
    EXPECT_EQ(readText(path), "[data]\n0 = a\n");
}

TEST(ProfileIniTest, KeepsPermissionsOnRewrite) {
    TempDir dir;
    const std::filesystem::path path = dir / "t.ini";
    writeFile(path, "[data]\n");
    ::chmod(path.c_str(), 0640);
    ProfileIni ini(path);
    ini.writeString("data", "0", "a");
    ini.flush();
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask keeps the permission bits, set-id and sticky ones included, and drops the file type
    // that st_mode also holds.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace lexorin
