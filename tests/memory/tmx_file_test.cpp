// TMX files: an OmegaT-style file read without its DTD, files refused, and an export that
// another XML parser reads back.
#include "memory/tmx_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/error.h"
#include "tests/memory/memory_fixture.h"
#include "tests/support/cli_run.h"
#include "tests/support/temp_dir.h"

namespace lexorin {
namespace {

using test::MemoryTest;

// As OmegaT writes it, with a DTD beside it that would break the read if it were loaded.
constexpr const char* kOmegaTmx = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE tmx SYSTEM "tmx14.dtd">
<tmx version="1.4">
  <header creationtool="OmegaT" o-tmf="OmegaT TMX" adminlang="EN-US" datatype="plaintext"
          creationtoolversion="5.7.1" segtype="sentence" srclang="EN-US"/>
  <body>
<!-- Default translations -->
    <tu>
      <tuv xml:lang="EN-US">
        <seg>Tom &amp; Jerry &lt;3</seg>
      </tuv>
      <tuv xml:lang="RU-RU" changeid="translator" changedate="20240101T120000Z">
        <seg>Том и Джерри &#x2764;</seg>
      </tuv>
    </tu>
    <tu changedate="20230505T101010Z">
      <tuv lang="en"><seg>Save <ph x="1">%s</ph> now<sub>not this</sub></seg></tuv>
      <tuv xml:lang="ru"><seg><![CDATA[Сохранить ]]><ph>%s</ph> сейчас</seg></tuv>
    </tu>
    <tu>
      <tuv xml:lang="en"><seg>German only</seg></tuv>
      <tuv xml:lang="de"><seg>Nur deutsch</seg></tuv>
    </tu>
  </body>
</tmx>
)";

// Files written here go straight into the test's fresh folder, next to the memory's own subfolder,
// so a test can import them through the program and open the same memory itself.
class TmxTest : public MemoryTest {
  protected:
    // Gives back the full path, so that a call can sit inside the argument of readTmx. A name may
    // be used again, as "bad.tmx" is below, to replace the earlier text.
    std::string write(const std::string& name, const std::string& text) {
        test::writeFile(dir / name, text);
        return (dir / name).string();
    }
};

// The DTD is written under the relative name the DOCTYPE gives, where a parser that loads DTDs
// would find it and fail on its content.
TEST_F(TmxTest, ReadsAnOmegaTFileWithoutItsDtd) {
    write("tmx14.dtd", "<!ENTITY % broken SYSTEM 'http://127.0.0.1:9/x'> %broken; <<< not a DTD");
    const TmxContents contents = readTmx(write("omegat.tmx", kOmegaTmx), MemoryLanguages{});
    ASSERT_EQ(contents.entries.size(), 2u);
    // The third unit has English and German but no Russian, so under the default languages it
    // counts as skipped and yields no entry.
    EXPECT_EQ(contents.skipped, 1u);
    EXPECT_EQ(contents.entries[0].original, "Tom & Jerry <3");
    EXPECT_EQ(contents.entries[0].translation, "Том и Джерри ❤");
    EXPECT_EQ(contents.entries[0].origin, MemoryOrigin::Imported);
    // An entry's file is the bare name of the TMX file, without the folder.
    EXPECT_EQ(contents.entries[0].file, "omegat.tmx");
    // Text inside `ph` stays because it is part of the sentence, while text inside `sub` is
    // dropped: "Save ", "%s" and " now" join up without "not this". This unit also uses plain
    // `lang` instead of `xml:lang`, and CDATA on the Russian side.
    EXPECT_EQ(contents.entries[1].original, "Save %s now");
    EXPECT_EQ(contents.entries[1].translation, "Сохранить %s сейчас");
    int64_t date = 0;
    // This unit carries its date on `tu`, not on `tuv`. The date is parsed on its own here to get
    // the number to compare, then formatted again to show that both directions agree.
    ASSERT_TRUE(parseTmxDate("20230505T101010Z", date));
    EXPECT_EQ(contents.entries[1].saved, date);
    EXPECT_EQ(formatTmxDate(date), "20230505T101010Z");
}

TEST_F(TmxTest, RefusesWhatItMustNotRead) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // Entities declared inside the file are refused whether their value is inline or external. The
    // expected words are fragments: "entit" fits both "entity" and "entities", and the empty file
    // may be refused with any wording that contains "not".
    const Case cases[] = {
        {"<?xml version='1.0'?><!DOCTYPE tmx [<!ENTITY x 'boom'>]><tmx><body><tu><tuv "
         "xml:lang='en'><seg>&x;</seg></tuv></tu></body></tmx>",
         "entit"},
        {"<?xml version='1.0'?><!DOCTYPE tmx [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><tmx>"
         "<body><tu><tuv xml:lang='en'><seg>&x;</seg></tuv></tu></body></tmx>",
         "entit"},
        {"<tmx><body><tu><tuv xml:lang='en'><seg>broken</tuv></tu></body></tmx>", "well-formed"},
        {"<html><body/></html>", "not a TMX"},
        {"", "not"},
    };
    for (const Case& c : cases) {
        // ADD_FAILURE records a file that was wrongly read and lets the loop go on to the next
        // case, where FAIL would leave the test.
        try {
            readTmx(write("bad.tmx", c.text), MemoryLanguages{});
            ADD_FAILURE() << "read: " << c.text;
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        }
    }
    // Larger than 256 MiB: refused before a byte is read (a sparse file costs no disk).
    const std::string large = (dir / "large.tmx").string();
    // truncate does not create a file, so an empty one has to exist before it can be stretched.
    write("large.tmx", "");
    // One byte past the limit, 268435457 bytes, is the smallest size that must be refused.
    ASSERT_EQ(::truncate(large.c_str(), static_cast<off_t>(kMaxTmxFileSize) + 1), 0);
    EXPECT_THROW(readTmx(large, MemoryLanguages{}), Error);
}

TEST_F(TmxTest, ImportThenExportReadBackByPython) {
    write("tmx14.dtd", "not a DTD");
    const std::string tmx = write("omegat.tmx", kOmegaTmx);
    test::CliResult imported = test::runCli({"memory", "import", tmx});
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(imported.out, tmx + ": 2 added, 0 already known, 1 without both languages\n");
    // Imported again: nothing new.
    EXPECT_EQ(test::runCli({"memory", "import", tmx}).out,
              tmx + ": 0 added, 2 already known, 1 without both languages\n");
    {
        // This block closes the test's own connection before the export runs.
        auto memory = openMemory();
        MemoryEntry saved = gameEntry("Line\r\nbreak & \"quotes\" <tag>", "Строка\r\nперенос",
                                      "/games/folder/game.jar", 4, "com/game/Menu.class");
        saved.places = "Menu.paint(Graphics)@12";
        // XML 1.0 cannot hold U+0007 even as a character reference, so an original with it cannot
        // be exported. This is the entry counted as left out.
        MemoryEntry control = gameEntry("Bell\x07", "Звонок", "/g/a.jar", 5);
        // An entry's name XML cannot hold: the entry goes out without it.
        MemoryEntry oddName = gameEntry("Odd", "Странный", "/g/b.jar", 6, "com/Odd\x01.class");
        memory->remember({saved, control, oddName});
    }
    const std::string out = (dir / "out.tmx").string();
    // A file of the user's that happens to bear the name a temporary file might take.
    write("out.tmx.tmp", "the user's own");
    test::CliResult exported = test::runCli({"memory", "export", "-o", out});
    ASSERT_EQ(exported.code, 0) << exported.err;
    // Two imported entries and three saved ones make five; four are written, since "Odd" loses
    // just its entry name while "Bell" is dropped whole.
    EXPECT_EQ(exported.out, out + ": 4 entries written, 1 left out (characters XML cannot hold)\n");

    // Optional properties are read with get and print as None when absent, but `props['x-origin']`
    // raises if missing, which makes the script exit with an error. repr keeps line breaks visible
    // on one line.
    const std::string script =
        "import sys, xml.etree.ElementTree as E\n"
        "root = E.parse(sys.argv[1]).getroot()\n"
        "assert root.tag == 'tmx' and root.get('version') == '1.4'\n"
        "lang = '{http://www.w3.org/XML/1998/namespace}lang'\n"
        "for tu in root.iter('tu'):\n"
        "    props = {p.get('type'): p.text for p in tu.findall('prop')}\n"
        "    segs = {v.get(lang): v.find('seg').text for v in tu.findall('tuv')}\n"
        "    print(repr((segs['en'], segs['ru'], props.get('x-file'), props.get('x-entry'),\n"
        "                props.get('x-position'), props.get('x-places'), props['x-origin'])))\n";
    write("read.py", script);
    FILE* pipe =
        ::popen(("python3 '" + (dir / "read.py").string() + "' '" + out + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    char buffer[4096];
    // The output is read to its end before pclose, so the script cannot block on a full pipe.
    while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        printed.append(buffer, got);
    ASSERT_EQ(::pclose(pipe), 0) << printed;
    // XML parsers turn a raw CR LF into LF, so `\r\n` comes back whole just when the export writes
    // the CR as a character reference. The path "/games/folder/game.jar" leaves as "game.jar".
    EXPECT_EQ(printed,
              "('Tom & Jerry <3', 'Том и Джерри ❤', 'omegat.tmx', None, None, None, 'imported')\n"
              "('Save %s now', 'Сохранить %s сейчас', 'omegat.tmx', None, None, None, "
              "'imported')\n"
              "('Line\\r\\nbreak & \"quotes\" <tag>', 'Строка\\r\\nперенос', 'game.jar', "
              "'com/game/Menu.class', '4', 'Menu.paint(Graphics)@12', 'game')\n"
              "('Odd', 'Странный', 'b.jar', None, '6', None, 'game')\n");
    EXPECT_EQ(test::readText(dir / "out.tmx.tmp"), "the user's own");
    EXPECT_FALSE(std::filesystem::is_symlink(out));

    // What was exported reads back as it was, context and all.
    const TmxContents back = readTmx(out, MemoryLanguages{});
    ASSERT_EQ(back.entries.size(), 4u);
    // Entries 0 and 1 are the imported ones, so index 2 is the first one saved from a game.
    EXPECT_EQ(back.entries[2].original, "Line\r\nbreak & \"quotes\" <tag>");
    EXPECT_EQ(back.entries[2].translation, "Строка\r\nперенос");
    EXPECT_EQ(back.entries[2].entry, "com/game/Menu.class");
    EXPECT_EQ(back.entries[2].position, 4);
    EXPECT_EQ(back.entries[2].places, "Menu.paint(Graphics)@12");
}

TEST_F(TmxTest, ImportsAPoFile) {
    // Of the four messages two count: the header with its empty msgid and the message with an
    // empty msgstr are passed over. A fuzzy message is kept, but marked as not reviewed.
    const std::string po =
        write("game.po",
              "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
              "#: Menu.class\nmsgid \"New game\"\nmsgstr \"Новая игра\"\n\n"
              "#, fuzzy\nmsgid \"Exit\"\nmsgstr \"Выход\"\n\n"
              "msgid \"Untranslated\"\nmsgstr \"\"\n");
    test::CliResult result = test::runCli({"memory", "import", po});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, po + ": 2 added, 0 already known\n");
    auto memory = openMemory();
    const auto found = memory->lookup("Exit", 100);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0].entry.reviewed);  // fuzzy in the PO file
    // The file comes from the `#:` reference, not from the name of the PO file.
    EXPECT_EQ(memory->lookup("New game", 100).at(0).entry.file, "Menu.class");
}

}  // namespace
}  // namespace lexorin
