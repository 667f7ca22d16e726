// The game's own fonts on the command line: `font` recognises each kind of renderer, `lint`'s
// glyphs check flags exactly the letters a font lacks, and the letter map makes them drawable.
#include <gtest/gtest.h>

#include <memory>

#include "archive/png_image.h"
#include "platform/ansi_code_page.h"
#include "tests/support/cli_run.h"
#include "tests/support/game_fixture.h"
#include "tests/support/receivers_game.h"
#include "tests/support/temp_dir.h"

namespace lexorin::cli {
namespace {

namespace fs = std::filesystem;

class FontsCommandsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!test::haveJavaTools())
            return;
        built_ = std::make_unique<test::TempDir>();
        test::buildFontsGame(built_->path());
        test::buildReceiversGame(built_->path());
    }
    static void TearDownTestSuite() { built_.reset(); }
    void SetUp() override {
        if (!built_)
            GTEST_SKIP() << "no javac, jar and java; install openjdk-17-jdk-headless";
        for (const char* name : {"fonts.jar", "receivers.jar"})
            fs::copy_file(built_->path() / name, dir / name);
    }
    std::string jar() const { return (dir / "fonts.jar").string(); }
    /// The position of the Screen class's line holding `text`, as strings prints it.
    std::string positionOf(const std::string& text) {
        const test::CliResult lines = test::runCli({"strings", jar()});
        const std::string tail = "\t" + text + "\n";
        const size_t end = lines.out.find(tail);
        EXPECT_NE(end, std::string::npos) << text;
        const size_t start = lines.out.rfind("com/fonts/Screen.class\t", end);
        const size_t position = start + std::string("com/fonts/Screen.class\t").size();
        return lines.out.substr(position, lines.out.find('\t', position) - position);
    }

    static inline std::unique_ptr<test::TempDir> built_;
    test::TempDir dir;
};

TEST_F(FontsCommandsTest, FontRecognisesEachKindOfRenderer) {
    const test::CliResult result = test::runCli({"font", jar()});
    EXPECT_EQ(result.code, 0) << result.err;
    for (const char* block : {
             // ch - 32 into a picture of 95 cells of 8.
             "font 1: com.fonts.AsciiFont.write(Graphics, String, int, int)\n"
             "alphabet:  !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\\\]^_`"
             "abcdefghijklmnopqrstuvwxyz{|}~\n"
             "image: ascii.png 760x10\ncells: 8x10\n",
             // A char[] order with setClip and drawImage.
             "font 2: com.fonts.ClipFont.paint(Graphics, String, int, int)\n"
             "alphabet: abcdefghijklmnopqrstuvwxyz \nimage: clip.png 189x9\ncells: 7x9\nlines: 1\n",
             // indexOf and drawRegion; one of its lines reaches it through a static array.
             "font 3: com.fonts.StripFont.draw(Graphics, String, int, int)\n"
             "alphabet: ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?\nimage: strip.png 240x8\n"
             "cells: 6x8\nlines: 2\n",
             // A width table, told from the table of where each glyph starts.
             "font 4: com.fonts.TableFont.print(Graphics, String, int, int)\n"
             "alphabet: 0123456789\nimage: digits.png 47x7\nwidths: 4 3 5 5 5 5 5 5 5 5\n"
             "lines: 1\n",
         })
        EXPECT_NE(result.out.find(block), std::string::npos) << block << "\n" << result.out;
}

TEST_F(FontsCommandsTest, AGameWithoutABitmapFontHasNone) {
    const test::CliResult result = test::runCli({"font", (dir / "receivers.jar").string()});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("no font of its own found"), std::string::npos) << result.err;
    EXPECT_EQ(test::runCli({"font"}).code, 2);
    EXPECT_EQ(test::runCli({"font", (dir / "missing.jar").string()}).code, 1);
}

TEST_F(FontsCommandsTest, LintFlagsTheLettersAFontLacksAndTheMapMakesThemDrawable) {
    const std::string hello = positionOf("HELLO");
    const std::string play = positionOf("PLAY NOW!");
    const std::string phone = positionOf("Options of the phone");
    const std::string section = "[com/fonts/Screen.class]\r\n" + hello + "=ПРИВЕТ\r\n" + play +
                                "=ИГРАТЬ!\r\n" + phone + "=Настройки телефона\r\n";
    test::writeFile(dir / "fonts.rus", utf8ToAnsi(section));
    test::CliResult result = test::runCli({"lint", jar()});
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.out.find(":" + hello + ": glyphs: font 3 cannot draw П Р И В Е Т\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find(":" + play + ": glyphs: font 3 cannot draw И Г Р А Т Ь\n"),
              std::string::npos)
        << result.out;
    // The phone's own font draws every letter.
    EXPECT_EQ(result.out.find(":" + phone + ": glyphs"), std::string::npos) << result.out;

    // The map: each letter onto what the strip holds; Ь onto two characters.
    test::writeFile(dir / "fonts.rus",
                    utf8ToAnsi(section + "[#font]\r\nmap.041F=\"N\"\r\nmap.0420=\"P\"\r\n"
                                         "map.0418=\"N\"\r\nmap.0412=\"B\"\r\nmap.0415=\"E\"\r\n"
                                         "map.0422=\"T\"\r\nmap.0413=\"r\"\r\nmap.0410=\"A\"\r\n"));
    result = test::runCli({"lint", jar()});
    EXPECT_EQ(result.out.find(":" + hello + ": glyphs"), std::string::npos) << result.out;
    // П and И both become N: allowed, with one warning.
    EXPECT_NE(result.err.find("letter map: И and П both become \"N\"\n"), std::string::npos)
        << result.err;
    // "r" is no letter of the strip, Ь is not mapped.
    EXPECT_NE(result.out.find(":" + play + ": glyphs: font 3 cannot draw r Ь\n"), std::string::npos)
        << result.out;

    // A declared alphabet wins over the one found.
    test::writeFile(dir / "fonts.rus",
                    utf8ToAnsi(section + "[#font]\r\nalphabet.3=\"ПРИВЕТИГАЬ! \"\r\n"));
    result = test::runCli({"lint", jar()});
    EXPECT_EQ(result.out.find("glyphs"), std::string::npos) << result.out;
    EXPECT_NE(test::runCli({"font", jar()})
                  .out.find("font 3: com.fonts.StripFont.draw(Graphics, "
                            "String, int, int)\nalphabet: ПРИВЕТИГАЬ! \n"),
              std::string::npos);
}

TEST_F(FontsCommandsTest, ApplyWritesTheMappedLettersAndTheTypedOnesComeBack) {
    const std::string hello = positionOf("HELLO");
    const std::string phone = positionOf("Options of the phone");
    test::writeFile(dir / "fonts.rus",
                    utf8ToAnsi("[com/fonts/Screen.class]\r\n" + hello + "=ПРИВЕТ\r\n" + phone +
                               "=Настройки\r\n[#font]\r\nmap.041F=\"N\"\r\nmap.0420=\"P\"\r\n"
                               "map.0418=\"N\"\r\nmap.0412=\"B\"\r\nmap.0415=\"E\"\r\n"
                               "map.0422=\"T\"\r\nmap.0430=\"a\"\r\n"));
    const test::CliResult applied = test::runCli({"apply", jar()});
    ASSERT_EQ(applied.code, 0) << applied.err;
    // The game draws the glyphs of the mapped letters: N P N B E T in the strip's order.
    const std::string java = test::quoted(test::findProgram("java")) + " -cp " +
                             test::quoted(jar()) + ":" + test::quoted(built_->path() / "stubs") +
                             " com.fonts.Screen";
    EXPECT_EQ(test::runCommand(java), "13 15 13 1 4 19\n");
    // The phone's font draws what was typed: the map is not applied there.
    const test::CliResult held = test::runCli({"strings", jar()});
    EXPECT_NE(held.out.find("\tНастройки\n"), std::string::npos) << held.out;
    EXPECT_NE(held.out.find("\tNPNBET\n"), std::string::npos) << held.out;
    // Reopened: the English the side file remembers, and the typed Russian.
    const test::CliResult reopened = test::runCli({"strings", "--original", jar()});
    EXPECT_NE(reopened.out.find("\t" + hello + "\t"), std::string::npos);
    EXPECT_NE(reopened.out.find("\tHELLO\n"), std::string::npos) << reopened.out;
    const std::string side = ansiToUtf8(test::readText(dir / "fonts.rus"));
    EXPECT_NE(side.find(hello + "=ПРИВЕТ\r\n"), std::string::npos) << side;
    const test::CliResult lint = test::runCli({"lint", jar()});
    EXPECT_EQ(lint.out.find("glyphs"), std::string::npos) << lint.out;
}

TEST_F(FontsCommandsTest, ALineTakesTheFontTheSideFileChoosesAndPoNotesEachLinesFont) {
    const std::string phone = positionOf("Options of the phone");
    const std::string paused = positionOf("Paused");
    test::writeFile(dir / "fonts.rus", utf8ToAnsi("[com/fonts/Screen.class]\r\n" + phone +
                                                  "=Телефон\r\n" + phone + ".font=3\r\n"));
    const test::CliResult lint = test::runCli({"lint", jar()});
    EXPECT_NE(lint.out.find(":" + phone + ": glyphs: font 3 cannot draw"), std::string::npos)
        << lint.out;

    const fs::path po = dir / "fonts.po";
    ASSERT_EQ(test::runCli({"export-po", jar(), "-o", po.string()}).code, 0);
    const std::string text = test::readText(po);
    for (const std::string& message :
         {"#. Font: 3\n#: com/fonts/Screen.class\nmsgctxt \"com/fonts/Screen.class:" + phone,
          "#. Font: phone\n#: com/fonts/Screen.class\nmsgctxt \"com/fonts/Screen.class:" + paused})
        EXPECT_NE(text.find(message), std::string::npos) << message << "\n" << text;
}

TEST_F(FontsCommandsTest, FontRenderWritesThePictureTheGameWouldDraw) {
    const fs::path out = dir / "hello.png";
    test::CliResult result =
        test::runCli({"font", jar(), "--render", "HI\\nA", "--font", "3", "-o", out.string()});
    ASSERT_EQ(result.code, 0) << result.err;
    std::string error;
    std::optional<RgbaImage> drawn = readPng(test::readFile(out), error);
    ASSERT_TRUE(drawn) << error;
    // H, I on the first line, A a cell lower: the strip's cells 7, 8 and 0, as they are.
    ASSERT_EQ(drawn->width, 12);
    ASSERT_EQ(drawn->height, 16);
    const RgbaImage strip = test::fontPicture(240, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(drawn->pixel(x, y), strip.pixel(7 * 6 + x, y));
            EXPECT_EQ(drawn->pixel(6 + x, y), strip.pixel(8 * 6 + x, y));
            EXPECT_EQ(drawn->pixel(x, 8 + y), strip.pixel(x, y));
            EXPECT_EQ(drawn->pixel(6 + x, 8 + y), 0u);  // transparent
        }
    }
    // The side file's letter map applies: П drawn as N.
    test::writeFile(dir / "fonts.rus", utf8ToAnsi("[#font]\r\nmap.041F=\"N\"\r\n"));
    const fs::path mapped = dir / "mapped.png";
    const fs::path plain = dir / "plain.png";
    ASSERT_EQ(
        test::runCli({"font", jar(), "--render", "П", "--font", "3", "-o", mapped.string()}).code,
        0);
    ASSERT_EQ(
        test::runCli({"font", jar(), "--render", "N", "--font", "3", "-o", plain.string()}).code,
        0);
    EXPECT_EQ(test::readFile(mapped), test::readFile(plain));
    // Font 1 by default: the ASCII font's 8 x 10 cells, a pixel apart.
    ASSERT_EQ(test::runCli({"font", jar(), "--render", "ab", "-o", out.string()}).code, 0);
    drawn = readPng(test::readFile(out), error);
    ASSERT_TRUE(drawn) << error;
    EXPECT_EQ(drawn->width, 17);
    EXPECT_EQ(drawn->height, 10);
}

TEST_F(FontsCommandsTest, FontRenderRefusesWhatItCannotDraw) {
    const std::string out = (dir / "out.png").string();
    const struct {
        std::vector<std::string> words;
        int code;
        const char* says;
    } cases[] = {
        {{"font", jar(), "--render", "HI"}, 2, "-o OUT.png"},
        {{"font", jar(), "-o", out}, 2, "--render"},
        {{"font", jar(), "--render", "HI", "--font", "x", "-o", out}, 2, "--font"},
        {{"font", jar(), "--render", "HI", "--font", "0", "-o", out}, 2, "--font"},
        {{"font", jar(), "--render", "HI", "--font", "9", "-o", out}, 1, "the game has no font 9"},
        {{"font", (dir / "missing.jar").string(), "--render", "HI", "-o", out}, 1, "missing.jar"},
        {{"font", (built_->path() / "font-classes/com/fonts/StripFont.class").string(), "--render",
          "HI", "-o", out},
         1,
         "font 1 has no picture to draw from"},
        {{"font", jar(), "--render", "HI", "-o", (dir / "no/such/folder/x.png").string()},
         1,
         "Unable to write to"},
    };
    for (const auto& sample : cases) {
        const test::CliResult result = test::runCli(sample.words);
        EXPECT_EQ(result.code, sample.code) << sample.says << result.err;
        EXPECT_NE(result.err.find(sample.says), std::string::npos) << result.err;
    }
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(FontsCommandsTest, TheJadBesideTheArchiveTellsTheScreenWhenTheArchiveIsOpened) {
    const std::string hello = positionOf("HELLO");
    test::writeFile(dir / "fonts.rus",
                    utf8ToAnsi("[com/fonts/Screen.class]\r\n" + hello + "=HELLO THERE\r\n"));
    // The .jad that goes with fonts.jar, the one a write updates: the same game whichever of
    // the two is opened.
    test::writeFile(dir / "fonts_40x64.jad",
                    "MIDlet-Name: Fonts\r\nMIDlet-Jar-URL: fonts.jar\r\nMIDlet-Jar-Size: 1\r\n");
    const std::string expected = ":" + hello + ": width: 66 pixels wide, the screen 40\n";
    const test::CliResult byJad = test::runCli({"lint", (dir / "fonts_40x64.jad").string()});
    ASSERT_NE(byJad.out.find(expected), std::string::npos) << byJad.out << byJad.err;
    const test::CliResult byArchive = test::runCli({"lint", jar()});
    EXPECT_NE(byArchive.out.find(expected), std::string::npos) << byArchive.out << byArchive.err;
}

TEST_F(FontsCommandsTest, LintChecksTheWidthWhereTheScreenIsKnown) {
    const std::string hello = positionOf("HELLO");
    const std::string section = "[com/fonts/Screen.class]\r\n" + hello + "=HELLO THERE\r\n";
    const fs::path sized = dir / "fonts_40x64.jar";
    fs::copy_file(jar(), sized);
    test::writeFile(dir / "fonts_40x64.rus", utf8ToAnsi(section));
    test::writeFile(dir / "fonts.rus", utf8ToAnsi(section));
    // The name tells the screen: 66 pixels are too wide for 40, and half again as wide as 30.
    test::CliResult result = test::runCli({"lint", sized.string()});
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.out.find(":" + hello + ": length: 2.2 times as wide as the original\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find(":" + hello + ": width: 66 pixels wide, the screen 40\n"),
              std::string::npos)
        << result.out;
    // No screen known, no width check.
    result = test::runCli({"lint", jar()});
    EXPECT_EQ(result.out.find("width:"), std::string::npos) << result.out;
    // The .jad's name tells it as well, for the archive it names.
    test::writeFile(dir / "fonts_40x64.jad",
                    "MIDlet-Name: Fonts\r\nMIDlet-Jar-URL: fonts.jar\r\nMIDlet-Jar-Size: 1\r\n");
    result = test::runCli({"lint", (dir / "fonts_40x64.jad").string()});
    EXPECT_NE(result.out.find(": width: 66 pixels wide, the screen 40\n"), std::string::npos)
        << result.out << result.err;
    // The side file's screen wins over the name.
    test::writeFile(dir / "fonts_40x64.rus", utf8ToAnsi(section + "[#font]\r\nscreen=100\r\n"));
    result = test::runCli({"lint", sized.string()});
    EXPECT_EQ(result.out.find("width:"), std::string::npos) << result.out;
    test::writeFile(dir / "fonts.rus", utf8ToAnsi(section + "[#font]\r\nscreen=64\r\n"));
    result = test::runCli({"lint", jar()});
    EXPECT_NE(result.out.find(": width: 66 pixels wide, the screen 64\n"), std::string::npos)
        << result.out;
}

}  // namespace
}  // namespace lexorin::cli
