// lexorin-cli check, strings and apply on a game's archive.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ansi_code_page.h"
#include "tests/support/class_builder.h"
#include "tests/support/cli_run.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace lexorin::cli {
namespace {

namespace fs = std::filesystem;

// The game comes from GameTest: four classes, Main, Menu, Level and Score, in one archive with
// game.jad beside it. Run untranslated it prints "New game", "Quit", "The dark forest" and "High
// score", and the tests expect these lines wherever they have not replaced a text.
class ArchiveCommandsTest : public test::GameTest {
  protected:
    std::string jar() const { return jarPath().string(); }
};

TEST_F(ArchiveCommandsTest, CheckReportsEveryClassEntry) {
    test::CliResult result = test::runCli({"check", jar()});
    EXPECT_EQ(result.code, 0) << result.err;
    for (const char* name : {"Main", "Menu", "Level", "Score"}) {
        EXPECT_NE(result.out.find(jar() + "!com/game/" + name + ".class: same\n"),
                  std::string::npos)
            << result.out;
    }
    EXPECT_TRUE(result.out.ends_with("\n4 same, 0 differ, 0 not loaded\n")) << result.out;
}

TEST_F(ArchiveCommandsTest, StringsPrefixesEachLineWithItsEntry) {
    test::CliResult result = test::runCli({"strings", jar()});
    EXPECT_EQ(result.code, 0) << result.err;
    // Columns are entry, index within the class, constant pool index and text, parted by tabs. The
    // third is left out of the match because it depends on how the class was built.
    EXPECT_NE(result.out.find("com/game/Menu.class\t0\t"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\tNew game\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("com/game/Level.class\t0\t"), std::string::npos);
    EXPECT_NE(result.out.find("\tThe dark forest\n"), std::string::npos);
}

TEST_F(ArchiveCommandsTest, ApplyWritesTheArchiveAndItsJad) {
    // Each section names an entry by its full path in the archive, and keys count from 0 within
    // that section. Level has no section, so its text stays English.
    test::writeFile(dir / "game.rus", utf8ToAnsi("[com/game/Menu.class]\r\n0=Новая игра\r\n"
                                                 "[com/game/Score.class]\r\n0=Рекорд\r\n"));
    fs::create_directories(dir / "ru");
    // apply updates the .jad that shares the output's folder and stem, so a copy has to wait there
    // under the new name before the run.
    fs::copy_file(dir / "game.jad", dir / "ru" / "game-ru.jad");
    std::string out = (dir / "ru" / "game-ru.jar").string();
    std::vector<uint8_t> before = test::readFile(jar());

    test::CliResult result = test::runCli({"apply", jar(), "-o", out});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, jar() + ": 2 translations applied in 2 entries\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(test::runGame(out), "Новая игра\nQuit\nThe dark forest\nРекорд\n");
    EXPECT_EQ(test::readFile(jar()), before);
    std::string jad = test::readText(dir / "ru" / "game-ru.jad");
    // The size is compared with the written file because MIDlet-Jar-Size must be the archive's
    // exact length in bytes, and new texts can change that length.
    EXPECT_NE(jad.find("\r\nMIDlet-Jar-Size: " + std::to_string(fs::file_size(out)) + "\r\n"),
              std::string::npos)
        << jad;

    // Over itself: the .jad beside it follows.
    result = test::runCli({"apply", jar()});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(test::runGame(jar()), "Новая игра\nQuit\nThe dark forest\nРекорд\n");
    EXPECT_NE(test::readText(dir / "game.jad")
                  .find("MIDlet-Jar-Size: " + std::to_string(fs::file_size(jar())) + "\r\n"),
              std::string::npos);
}

// A .jad that cannot be updated leaves the archive saved, says why and what the size should be,
// and the command exits 1.
TEST_F(ArchiveCommandsTest, AJadThatCannotBeUpdatedIsAnErrorThatSaysWhy) {
    const std::string jad = test::readText(dir / "game.jad");
    std::string utf16 = "\xFF\xFE";
    for (char c : jad) {
        utf16 += c;
        utf16 += '\0';
    }
    // How each case breaks: the byte order mark and the pairs make an even byte count, so one more
    // "x" leaves half a character. 4 MiB of '#' is 4194304 bytes, and the original text on top
    // passes the limit. The zero byte is built with std::string(1, '\0') because appending the
    // literal "\0" would add nothing.
    const struct {
        const char* what;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"UTF-16 with one stray byte", utf16 + "x", "its UTF-16 text ends in half a character"},
        {"larger than 4 MiB", jad + std::string(4u * 1024 * 1024, '#'),
         "it is larger than 4 MiB, the most Lexorin reads of a .jad"},
        {"a zero byte", jad + std::string(1, '\0'), "it holds a zero byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew each round so that nothing the previous apply saved there plays a part. The
        // archive is not reset: from the second round on it already holds the translation.
        test::writeFile(dir / "game.rus", utf8ToAnsi("[com/game/Menu.class]\r\n0=Новая игра\r\n"));
        test::writeFile(dir / "game.jad", c.bytes);
        test::CliResult result = test::runCli({"apply", jar()});
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err, "The archive is saved, but " + (dir / "game.jad").string() +
                                  " could not be written (" + c.reason +
                                  "); its MIDlet-Jar-Size should be " +
                                  std::to_string(fs::file_size(jar())) + "\n");
        EXPECT_EQ(test::readText(dir / "game.jad"), c.bytes);
        EXPECT_EQ(test::runGame(jar()).value_or("").rfind("Новая игра\n", 0), 0u);
    }
}

TEST_F(ArchiveCommandsTest, ApplyRefusesASignedGameWithoutTheOption) {
    // The signature covers the archive's bytes, so a changed archive no longer matches it. The
    // value "x" is no real signature; that the attribute is present is enough for apply to refuse.
    test::writeFile(dir / "game.jad",
                    test::readText(dir / "game.jad") + "MIDlet-Jar-RSA-SHA1: x\r\n");
    test::writeFile(dir / "game.rus", "[com/game/Menu.class]\r\n1=Exit\r\n");
    std::vector<uint8_t> before = test::readFile(jar());
    std::string jad = test::readText(dir / "game.jad");

    test::CliResult result = test::runCli({"apply", jar()});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("--strip-signature"), std::string::npos) << result.err;
    EXPECT_EQ(test::readFile(jar()), before);
    EXPECT_EQ(test::readText(dir / "game.jad"), jad);

    result = test::runCli({"apply", "--strip-signature", jar()});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(test::runGame(jar()), "New game\nExit\nThe dark forest\nHigh score\n");
    EXPECT_EQ(test::readText(dir / "game.jad").find("MIDlet-Jar-RSA-SHA1"), std::string::npos);
}

TEST_F(ArchiveCommandsTest, AClassThatDoesNotLoadIsReportedAndKept) {
    // An archive whose one class entry is no class: reported on stderr, exit 1, still written.
    std::vector<uint8_t> broken = test::makeZip({{"a/Broken.class", {'n', 'o'}}, {"b.txt", {'x'}}});
    test::writeFile(dir / "broken.jar", broken);
    std::string path = (dir / "broken.jar").string();

    test::CliResult check = test::runCli({"check", path});
    EXPECT_EQ(check.code, 1);
    EXPECT_EQ(check.out, path + "!a/Broken.class: not loaded\n0 same, 0 differ, 1 not loaded\n");

    test::CliResult apply = test::runCli({"apply", path});
    EXPECT_EQ(apply.code, 1);
    EXPECT_EQ(apply.out, path + ": 0 translations applied in 0 entries\n");
    EXPECT_EQ(apply.err.rfind(path + "!a/Broken.class: not loaded (", 0), 0u) << apply.err;
    EXPECT_EQ(std::count(apply.err.begin(), apply.err.end(), '\n'), 2);  // and no side file

    // Opens with the signature of a ZIP local header but has no directory behind it, so it is
    // taken for an archive and then found unreadable.
    test::writeFile(dir / "damaged.jar", std::string("PK\x03\x04 garbage"));
    test::CliResult damaged = test::runCli({"strings", (dir / "damaged.jar").string()});
    EXPECT_EQ(damaged.code, 1);
    EXPECT_NE(damaged.err.find("not a readable archive"), std::string::npos) << damaged.err;
}

// `cat stub game.jar`: Java runs it, and so the archive behind the stub is read and written,
// the stub kept in front.
TEST_F(ArchiveCommandsTest, AnArchiveBehindAStubIsReadAndWritten) {
    const std::string stub = "#!/bin/sh\nexec java -jar \"$0\" \"$@\"\n";
    std::vector<uint8_t> stubbed(stub.begin(), stub.end());
    std::vector<uint8_t> game = test::readFile(jar());
    // Plain concatenation leaves the offsets in the archive's directory counting from the
    // archive's own start, so a reader has to add the stub's length to find an entry.
    stubbed.insert(stubbed.end(), game.begin(), game.end());
    // Side files go by stem, so game.run finds game.rus just as game.jar does.
    const std::string path = (dir / "game.run").string();
    test::writeFile(path, stubbed);
    test::writeFile(dir / "game.rus", utf8ToAnsi("[com/game/Menu.class]\r\n0=Новая игра\r\n"));

    test::CliResult strings = test::runCli({"strings", path});
    EXPECT_EQ(strings.code, 0) << strings.err;
    EXPECT_NE(strings.out.find("com/game/Menu.class\t0\t"), std::string::npos) << strings.out;
    test::CliResult apply = test::runCli({"apply", path});
    EXPECT_EQ(apply.code, 0) << apply.err;
    EXPECT_EQ(apply.out, path + ": 1 translation applied in 1 entry\n");
    std::vector<uint8_t> written = test::readFile(path);
    EXPECT_TRUE(std::equal(stub.begin(), stub.end(), written.begin())) << "the stub stays";
    EXPECT_EQ(test::runGame(path), "Новая игра\nQuit\nThe dark forest\nHigh score\n");
}

// apply -o with a name ending ".jad" writes the archive there and takes no file for its .jad:
// neither the archive just written nor one that is no .jad.
TEST_F(ArchiveCommandsTest, AnOutputNamedLikeAJadIsNoJad) {
    test::writeFile(dir / "game.rus", utf8ToAnsi("[com/game/Menu.class]\r\n1=Выход\r\n"));
    fs::create_directories(dir / "out");
    // Replacing the extension of x.jad with .jad gives x.jad again, so the output would be its own
    // .jad file. apply has to tell the two apart or it would edit the archive as if it were text.
    const std::string out = (dir / "out" / "x.jad").string();
    test::CliResult apply = test::runCli({"apply", jar(), "-o", out});
    EXPECT_EQ(apply.code, 0) << apply.err;
    EXPECT_EQ(apply.err, "");
    EXPECT_EQ(test::runGame(out), "New game\nВыход\nThe dark forest\nHigh score\n");
    std::vector<uint8_t> written = test::readFile(out);
    EXPECT_EQ(test::storedEntries(written).size(),
              test::storedEntries(test::readFile(jar())).size());
    EXPECT_EQ(std::string(written.end() - 22, written.end()).find("MIDlet"), std::string::npos)
        << "nothing appended";
}

// A directory record pointing at bytes that are no local header: every command names the entry.
TEST(ArchiveCommands, AMissingLocalHeaderIsNamed) {
    test::TempDir dir;
    test::ClassBuilder builder;
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Game"));
    builder.stringAt(builder.newUtf8("Play"));
    test::ZipBuilder zip;
    std::vector<test::ZipItem> items = {zip.addEntry("Game.class", builder.build()),
                                        zip.addEntry("res/logo.png", {'p', 'n', 'g'})};
    // Has to happen before addDirectory, which writes the offsets it is given. Four bytes on, the
    // header's signature has been passed, so the reader finds other bytes where the directory
    // promises a header.
    items[1].offset += 4;  // into its own header
    zip.addDirectory(items);
    const std::string path = (dir / "game.jar").string();
    test::writeFile(path, zip.bytes);
    // Gives apply a translation to store, so the unchanged bytes at the end come from the refusal
    // and not from a lack of work.
    test::writeFile(dir / "game.rus", std::string("[Game.class]\r\n0=Go\r\n"));
    const std::string problem = path +
                                ": not a readable archive (the entry res/logo.png has no local "
                                "header where the directory says)\n";

    test::CliResult check = test::runCli({"check", path});
    EXPECT_EQ(check.code, 1);
    EXPECT_EQ(check.err, problem);
    // The archive itself counts as the one not loaded: Game.class is intact, but no entry is
    // reported once the directory proves wrong.
    EXPECT_EQ(check.out, path + ": not loaded\n0 same, 0 differ, 1 not loaded\n");
    test::CliResult strings = test::runCli({"strings", path});
    EXPECT_EQ(strings.code, 1);
    EXPECT_EQ(strings.err, problem + path + ": not loaded\n");
    test::CliResult apply = test::runCli({"apply", path});
    EXPECT_EQ(apply.code, 1);
    EXPECT_EQ(apply.err, problem);
    EXPECT_EQ(test::readFile(path), zip.bytes);
}

// Names and texts are printed with control characters, C1 controls and bidirectional overrides
// spelled out: one entry is one line, and nothing printed drives the terminal.
TEST(ArchiveCommands, NamesAndTextsArePrintedOneToALine) {
    test::TempDir dir;
    // Printed raw, this one name would start a new line that reads like a result for b.jar. It
    // also carries an escape sequence, U+009B as C2 9B, U+202E as E2 80 AE, and a real backslash.
    const std::string forged = "a\r\nb.jar!Fake.class: same\x1b[2J\xC2\x9B\xE2\x80\xAEz\\.class";
    // Backslashes in a name are doubled, so an escape the command made cannot be confused with one
    // spelled in the name: \n in the output is a line feed, \\n would be a backslash and an n.
    const std::string shown = "a\\r\\nb.jar!Fake.class: same\\x1b[2J\\u009b\\u202ez\\\\.class";
    const std::string broken = "b\xFF\t.class";
    const std::string brokenShown = "b\\xff\\t.class";
    test::ClassBuilder builder;
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Game"));
    int32_t text = builder.newUtf8("x\x1b]0;title\x07y");
    builder.stringAt(text);
    const std::string folder = (dir / "new\nline").string();
    fs::create_directories(folder);
    const std::string path = folder + "/game.jar";
    test::writeFile(path, test::storedZip({{forged, builder.build()}, {broken, {'n', 'o'}}}));
    // Only a text to compare with, never opened: \\n in the literal is a backslash and an n, as
    // the command prints the folder.
    const std::string pathShown = (dir / "new\\nline").string() + "/game.jar";

    test::CliResult check = test::runCli({"check", path});
    EXPECT_EQ(check.out, pathShown + "!" + shown + ": same\n" + pathShown + "!" + brokenShown +
                             ": not loaded\n1 same, 0 differ, 1 not loaded\n");
    test::CliResult strings = test::runCli({"strings", path});
    // newUtf8 returned the constant's index, which is the third column; comparing with it avoids a
    // fixed number.
    EXPECT_EQ(strings.out, shown + "\t0\t" + std::to_string(text) + "\tx\\x1b]0;title\\x07y\n");
    EXPECT_EQ(strings.err, pathShown + "!" + brokenShown + ": not loaded (Not a Class File!)\n");
    test::CliResult apply = test::runCli({"apply", path});
    EXPECT_EQ(apply.out, pathShown + ": 0 translations applied in 0 entries\n");
    EXPECT_EQ(
        apply.err.rfind(pathShown + "!" + brokenShown + ": not loaded (Not a Class File!)\n", 0),
        0u);
}

// A class without texts is loaded like any other: checked, never named as not loaded.
TEST(ArchiveCommands, AClassWithoutTextsIsNoClassThatDidNotLoad) {
    test::TempDir dir;
    // A null text leaves the string constant out altogether, which is a different case from an
    // empty string.
    auto makeClass = [](const char* name, const char* text) {
        test::ClassBuilder builder;
        builder.thisClass = static_cast<uint16_t>(builder.classRef(name));
        if (text)
            builder.stringAt(builder.newUtf8(text));
        return builder.build();
    };
    std::string path = (dir / "game.jar").string();
    test::writeFile(path, test::makeZip({{"Quiet.class", makeClass("Quiet", nullptr)},
                                         {"Game.class", makeClass("Game", "Play")}}));
    test::writeFile(dir / "game.rus", std::string("[Game.class]\r\n0=Go\r\n"));

    test::CliResult check = test::runCli({"check", path});
    EXPECT_EQ(check.code, 0) << check.err;
    EXPECT_EQ(check.out, path + "!Quiet.class: same\n" + path +
                             "!Game.class: same\n2 same, 0 differ, 0 not loaded\n");
    test::CliResult strings = test::runCli({"strings", path});
    EXPECT_EQ(strings.code, 0);
    EXPECT_EQ(strings.err, "");
    // Quiet.class has nothing to list and so no line, and stderr stays empty; check above still
    // counts it among the 2 same.
    EXPECT_EQ(strings.out, "Game.class\t0\t3\tPlay\n");
    test::CliResult apply = test::runCli({"apply", path});
    EXPECT_EQ(apply.code, 0);
    EXPECT_EQ(apply.err, "");
    EXPECT_EQ(apply.out, path + ": 1 translation applied in 1 entry\n");
}

TEST_F(ArchiveCommandsTest, PoExportAndImportTakeTheArchive) {
    const std::string po = (dir / "ru.po").string();
    test::CliResult exported = test::runCli({"export-po", jar(), "-o", po});
    EXPECT_EQ(exported.code, 0) << exported.err;
    const std::string text = test::readText(po);
    // The context is the entry's path and the text's index, the pair that leads an import back to
    // the right text, since two entries may share the same msgid.
    EXPECT_NE(text.find("msgctxt \"com/game/Menu.class:1\"\nmsgid \"Quit\"\nmsgstr \"\""),
              std::string::npos)
        << text;

    // Only one message is left besides the header, whose empty msgid carries the charset. The
    // import must cope with a catalog that lacks the other texts.
    test::writeFile(po,
                    "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                    "msgctxt \"com/game/Menu.class:1\"\nmsgid \"Quit\"\nmsgstr \"Выход\"\n");
    test::CliResult imported = test::runCli({"import-po", po, jar()});
    EXPECT_EQ(imported.code, 0) << imported.err;
    // Texts absent from the catalog still get their empty line, so the side file lists them too,
    // with 1=Выход the only one filled. Sections run by name, from Level to res/readme.txt, with
    // the manifest last.
    EXPECT_EQ(test::readText(dir / "game.rus"),
              test::kSideHeader +
                  utf8ToAnsi("[com/game/Level.class]\r\n0=\r\n[com/game/Main.class]\r\n0=\r\n"
                             "[com/game/Menu.class]\r\n0=\r\n1=Выход\r\n[com/game/Score.class]\r\n"
                             "0=\r\n1=\r\n[res/readme.txt]\r\n0=\r\n1=\r\n"
                             // The phone's texts, named after every other section.
                             "[META-INF/MANIFEST.MF]\r\n0=\r\n"));
}

}  // namespace
}  // namespace lexorin::cli
