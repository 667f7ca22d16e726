// A game whose manifest and .jad name it: its name (long enough to wrap), description and MIDlet
// name translated through `apply` and the session, then read back by java.util.jar.Manifest; the
// .jad agrees, and every other byte of both and every other entry stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive/game_fonts.h"
#include "archive/jad_file.h"
#include "tests/support/cli_run.h"
#include "tests/support/fake_window.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_dir.h"
#include "text/line_text.h"
#include "text/side_file.h"
#include "translation/translation_file.h"
#include "translation/translation_session.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;

// Prints the main attributes named on its command line as java.util.jar.Manifest reads them.
constexpr const char* kGameSource = R"(
import java.io.*;
import java.util.jar.*;

public class Main {
    public static void main(String[] args) throws Exception {
        PrintStream out = new PrintStream(System.out, true, "UTF-8");
        Manifest manifest = new Manifest(Main.class.getResourceAsStream("/META-INF/MANIFEST.MF"));
        for (String name : args)
            out.println(manifest.getMainAttributes().getValue(name));
    }
}
)";

// With "MIDlet-Name: " before it this goes well past the 72 bytes a manifest line may have, so the
// writer has to continue it on another line.
constexpr const char* kLongName =
    "Космические налётчики: возвращение с края галактики";  // 95 bytes in UTF-8
constexpr const char* kDescription = "Сбей захватчиков";
// Differs from the long name although both translate "Space Raiders", which is what sets off the
// check for one text with two translations. It holds no comma, so it can be written into MIDlet-1.
constexpr const char* kMidletName = "Налётчики";

// Gives the whole .jad, both to create it and as the expected text after an apply. Comparing
// against it shows that no other line changed, moved or was added.
std::string jadText(uintmax_t size, const std::string& name, const std::string& description,
                    const std::string& midlet) {
    return "MIDlet-1: " + midlet +
           ", /icon.png, Main\r\n"
           "MIDlet-Description: " +
           description + "\r\nMIDlet-Jar-Size: " + std::to_string(size) +
           "\r\n"
           "MIDlet-Jar-URL: game.jar\r\n"
           "MIDlet-Name: " +
           name + "\r\nMIDlet-Vendor: Acme\r\nMIDlet-Version: 1.0\r\n";
}

// game.jar (Main.class, a picture) with the phone's texts in its manifest, and game.jad.
void buildPhoneGame(const fs::path& folder) {
    // The classes get a folder of their own because the jar tool packs everything in it. The
    // source and manifest.txt stay outside and do not end up in the game.
    const fs::path classes = folder / "classes";
    fs::create_directories(folder / "src");
    test::writeFile(folder / "src" / "Main.java", std::string(kGameSource));
    ASSERT_TRUE(test::runCommand(test::quoted(test::findProgram("javac")) +
                                 " --release 8 -encoding UTF-8 -d " + test::quoted(classes) + " " +
                                 test::quoted(folder / "src" / "Main.java") + " 2>&1"))
        << "javac failed";
    // Just the eight bytes of the PNG signature and filler. The tests compare this entry's bytes
    // and never draw it.
    test::writeFile(classes / "icon.png", std::string("\x89PNG\r\n\x1A\n") + std::string(300, 'p'));
    // The last line ends with a newline too, since the jar tool drops a last line without one.
    // "Space Raiders" stands in two attributes on purpose, so the tests can translate them apart.
    test::writeFile(folder / "manifest.txt",
                    "MIDlet-Name: Space Raiders\nMIDlet-Vendor: Acme\nMIDlet-Version: 1.0\n"
                    "MIDlet-Description: Shoot the invaders\n"
                    "MIDlet-1: Space Raiders, /icon.png, Main\n"
                    "MIDlet-Delete-Confirm: Delete the game?\n");
    // The letters `f` and `m` fix the order of the two file names after them. `-C` with "." puts
    // Main.class at the root of the archive, where its default package needs it.
    ASSERT_TRUE(test::runCommand(
        test::quoted(test::findProgram("jar")) + " cfm " + test::quoted(folder / "game.jar") + " " +
        test::quoted(folder / "manifest.txt") + " -C " + test::quoted(classes) + " . 2>&1"))
        << "jar failed";
    // Written after the jar, whose final size goes into MIDlet-Jar-Size.
    test::writeFile(folder / "game.jad",
                    jadText(fs::file_size(folder / "game.jar"), "Space Raiders",
                            "Shoot the invaders", "Space Raiders"));
}

// The manifest's logical lines, continuations joined.
std::vector<std::string> logicalLines(const std::string& manifest) {
    // "A: b\r\n c\r\n" gives the one line "A: bc". Blank lines are kept as empty strings, so a
    // lost or added section break shows up in the count.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < manifest.size()) {
        size_t end = manifest.find_first_of("\r\n", start);
        // Text that ends without a line break still gives its last line.
        if (end == std::string::npos)
            end = manifest.size();
        const std::string line = manifest.substr(start, end - start);
        // One leading space marks a continuation and is not part of the value, so exactly one is
        // dropped. A space at the very start of the text has no line to join and begins one.
        if (!line.empty() && line[0] == ' ' && !lines.empty())
            lines.back() += line.substr(1);
        else
            lines.push_back(line);
        // Steps over CRLF as one break and over a lone CR or LF as one character. When `end` is
        // the size, `compare` is still allowed and sees an empty string, so `start` passes the
        // size and the loop ends.
        start = end + (manifest.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::string manifestOf(const fs::path& jar) {
    const std::vector<uint8_t> bytes =
        test::entryContent(test::readFile(jar), "META-INF/MANIFEST.MF");
    return std::string(bytes.begin(), bytes.end());
}

// Running javac and jar is slow, so the game is built once for the suite and each test works on
// its own copy.
class PhoneTextsGameTest : public ::testing::Test {
  protected:
    // Without the Java tools `built_` stays null, which `SetUp` takes as the sign to skip.
    static void SetUpTestSuite() {
        if (!test::haveJavaTools())
            return;
        built_ = std::make_unique<test::TempDir>();
        buildPhoneGame(built_->path());
    }
    static void TearDownTestSuite() { built_.reset(); }

    void SetUp() override {
        if (!built_)
            GTEST_SKIP() << "no javac, jar and java; install openjdk-17-jdk-headless";
        // The tests write into both files, so they must not touch the shared build.
        for (const char* name : {"game.jar", "game.jad"})
            fs::copy_file(built_->path() / name, dir.path() / name);
        // Taken before the test changes anything, to compare the other entries with afterwards.
        original = test::readFile(jar());
    }

    fs::path jar() const { return dir.path() / "game.jar"; }
    fs::path jad() const { return dir.path() / "game.jad"; }

    // Runs the game's own Main, so the manifest is read by Java and not by the code under test.
    // `names` are separated by spaces and give one line of output each. Error output is mixed in,
    // so a Java exception shows up in the failed comparison.
    std::optional<std::string> attributes(const std::string& names) const {
        return test::runCommand(test::quoted(test::findProgram("java")) + " -cp " +
                                test::quoted(jar()) + " Main " + names + " 2>&1");
    }

    // Translates the phone's lines (its positions 0..3) in the side file.
    void translate(const std::vector<std::string>& translations) {
        std::optional<Problem> error;
        auto file = TranslationFile::open(jar().string(), error);
        ASSERT_NE(file, nullptr) << error;
        file->readSideFile(sideFilePath(jar().string()));  // the originals an apply replaced
        // The phone's unit comes last, and the name check guards against writing into another
        // unit's lines.
        const TranslationUnit& phone = file->units().back();
        ASSERT_EQ(phone.entryName, "META-INF/MANIFEST.MF");
        // `line` counts within the unit, while `record` wants a position in the whole file, hence
        // `phone.first`.
        for (size_t line = 0; line < translations.size(); ++line)
            file->lines().record(phone.first + line).translation = translations[line];
        file->writeSideFile(sideFilePath(jar().string()));
    }

    // Shared by all tests of the suite and freed in `TearDownTestSuite`, which also lets the
    // temporary folder go.
    static inline std::unique_ptr<test::TempDir> built_;
    test::TempDir dir;
    std::vector<uint8_t> original;
};

TEST_F(PhoneTextsGameTest, OffersThePhonesTextsInTheirOrderAfterEveryOtherUnit) {
    std::optional<Problem> error;
    auto file = TranslationFile::open(jar().string(), error);
    ASSERT_NE(file, nullptr) << error;
    EXPECT_TRUE(file->openNotes().empty());
    // Four lines are expected: MIDlet-Name, MIDlet-Description, the name in MIDlet-1 and
    // MIDlet-Delete-Confirm.
    const TranslationUnit& phone = file->units().back();
    ASSERT_EQ(phone.count, 4u);
    std::vector<std::string> texts;
    for (size_t line = 0; line < phone.count; ++line) {
        // The unit's own lines are counted from 0, but fonts and contexts are asked by position in
        // the whole file.
        texts.push_back(phone.lines->text(line));
        // The phone draws them, whatever fonts the game has.
        EXPECT_EQ(file->fonts().fontOf(phone.first + line), kPhoneFont);
        // 21 is the length of the entry's name and the space after it; the attribute's name
        // follows.
        EXPECT_EQ(file->contexts().of(phone.first + line).location.substr(0, 21),
                  "META-INF/MANIFEST.MF ");
    }
    // MIDlet-Vendor, MIDlet-Version and every other attribute are never offered.
    EXPECT_EQ(texts, (std::vector<std::string>{"Space Raiders", "Shoot the invaders",
                                               "Space Raiders", "Delete the game?"}));
    EXPECT_EQ(file->contexts().of(phone.first + 2).location, "META-INF/MANIFEST.MF MIDlet-1");
    EXPECT_EQ(file->midletNamePosition(), phone.first);
}

TEST_F(PhoneTextsGameTest, ApplyWritesTheManifestAndTheJadAlike) {
    // The fourth line is left out, so MIDlet-Delete-Confirm has to come through in its original
    // words.
    translate({kLongName, kDescription, kMidletName});
    // Read before the apply, which replaces the manifest in the archive.
    const std::string manifestBefore = manifestOf(jar());
    const test::CliResult result = test::runCli({"apply", jar().string()});
    // Failed checks and the warning about the name do not make the exit code an error.
    EXPECT_EQ(result.code, 0) << result.err;
    // The long name is more than half again as long as the original, and it and the MIDlet's
    // name give "Space Raiders" two translations.
    EXPECT_EQ(result.out, jar().string() + ": 3 translations applied in 1 entry, 2 fail checks\n");
    // Translating the name is warned of.
    EXPECT_NE(result.err.find("MIDlet-Name is translated: a phone takes the game as a new one"),
              std::string::npos)
        << result.err;

    EXPECT_EQ(attributes("MIDlet-Name MIDlet-Description MIDlet-1 MIDlet-Vendor "
                         "MIDlet-Delete-Confirm"),
              std::string(kLongName) + "\n" + kDescription + "\n" + kMidletName +
                  ", /icon.png, Main\nAcme\nDelete the game?\n");

    // Lines of at most 72 bytes, none cut inside a character; every other line as it was.
    const std::string manifest = manifestOf(jar());
    // Goes through the lines as stored, before continuations are joined, because the length limit
    // holds for each of them.
    for (size_t start = 0; start < manifest.size();) {
        const size_t end = manifest.find("\r\n", start);
        // Has to stop the test: going on with npos would make `start` wrap round to 1, and the
        // loop would never end.
        ASSERT_NE(end, std::string::npos) << manifest;
        const std::string line = manifest.substr(start, end - start);
        EXPECT_LE(line.size(), 72u) << line;
        // A character split between two lines would leave broken UTF-8 in both.
        EXPECT_TRUE(isValidUtf8(line)) << line;
        start = end + 2;
    }
    // Wrapping changes the number of stored lines, so the two manifests are compared with
    // continuations joined.
    std::vector<std::string> before = logicalLines(manifestBefore);
    std::vector<std::string> after = logicalLines(manifest);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // Names end in ": " here, so no longer attribute name can match. In MIDlet-1 the name
        // alone changes, and the icon and class after it stay.
        if (before[i].starts_with("MIDlet-Name: "))
            EXPECT_EQ(after[i], std::string("MIDlet-Name: ") + kLongName);
        else if (before[i].starts_with("MIDlet-Description: "))
            EXPECT_EQ(after[i], std::string("MIDlet-Description: ") + kDescription);
        else if (before[i].starts_with("MIDlet-1: "))
            EXPECT_EQ(after[i], std::string("MIDlet-1: ") + kMidletName + ", /icon.png, Main");
        else
            EXPECT_EQ(after[i], before[i]);
    }

    // The .jad says the same, and gains nothing.
    EXPECT_EQ(test::readText(jad()),
              jadText(fs::file_size(jar()), kLongName, kDescription, kMidletName));
    // Every other entry keeps its bytes.
    const std::vector<test::StoredEntry> entriesBefore = test::storedEntries(original);
    // Compared by index, so an entry that moved fails as well as one that changed.
    const std::vector<test::StoredEntry> entriesAfter = test::storedEntries(test::readFile(jar()));
    ASSERT_EQ(entriesAfter.size(), entriesBefore.size());
    for (size_t i = 0; i < entriesBefore.size(); ++i) {
        // The manifest is the one entry meant to differ, and its lines are checked above.
        if (entriesBefore[i].name != "META-INF/MANIFEST.MF") {
            EXPECT_EQ(entriesAfter[i], entriesBefore[i]) << entriesBefore[i].name;
        }
    }

    // Emptied again, the originals go back into both.
    translate({"", "", ""});
    // By now the archive itself holds the translations. The originals to put back come from the
    // side file, which is why `translate` reads it before writing it.
    EXPECT_EQ(test::runCli({"apply", jar().string()}).code, 0);
    EXPECT_EQ(manifestOf(jar()), manifestBefore);
    // The size is taken from the archive as it is now, since it has been written again.
    EXPECT_EQ(test::readText(jad()), jadText(fs::file_size(jar()), "Space Raiders",
                                             "Shoot the invaders", "Space Raiders"));
}

TEST_F(PhoneTextsGameTest, AMidletNameWithACommaIsRefused) {
    // A phone splits MIDlet-1 at its commas into name, icon and class. "Налётчики, часть 1,
    // /icon.png, Main" would give the name "Налётчики" and the icon "часть 1".
    translate({"", "", "Налётчики, часть 1"});
    const test::CliResult result = test::runCli({"apply", jar().string()});
    // The refused line is the sole translation here, and the attribute still reads as the original
    // afterwards.
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, jar().string() +
                              "!META-INF/MANIFEST.MF: MIDlet-1: a MIDlet's name cannot hold a "
                              "comma, which ends the name on the phone, not applied\n");
    EXPECT_EQ(attributes("MIDlet-1"), "Space Raiders, /icon.png, Main\n");
    // The same refusal is found without writing anything. The 2 is the line's number within the
    // phone's unit.
    const test::CliResult lint = test::runCli({"lint", jar().string()});
    EXPECT_NE(lint.out.find("!META-INF/MANIFEST.MF:2: unwritable: MIDlet-1: a MIDlet's name"),
              std::string::npos)
        << lint.out;
}

// The .jad in UTF-16 stays so; one in another byte encoding is not written into, with a message.
TEST_F(PhoneTextsGameTest, TheJadKeepsItsEncodingOrIsLeftAlone) {
    const std::string jadBefore = test::readText(jad());
    // The byte order mark of little-endian UTF-16, so the low byte of each unit goes first below:
    // "M" becomes 4D 00.
    std::string utf16 = "\xFF\xFE";
    for (char16_t unit : utf16FromLineText(*lineTextFromUtf8(jadBefore))) {
        utf16 += static_cast<char>(unit & 0xFF);
        utf16 += static_cast<char>(unit >> 8);
    }
    test::writeFile(jad(), utf16);
    translate({"", kDescription});
    EXPECT_EQ(test::runCli({"apply", jar().string()}).code, 0);
    // The values are read back decoded, and the check on the first two bytes then shows that the
    // file itself was not turned into UTF-8.
    const std::optional<std::vector<PhoneTextValue>> texts = jadPhoneTexts(test::readText(jad()));
    ASSERT_TRUE(texts);
    EXPECT_NE(std::ranges::find(*texts, PhoneTextValue{"MIDlet-Description", kDescription}),
              texts->end());
    EXPECT_TRUE(test::readText(jad()).starts_with("\xFF\xFE"));

    // "Shoot the invaders" with a Windows-1251 letter in it: no UTF-8.
    const std::string ansi =
        jadText(0, "Space Raiders", "Shoot the invaders \xE9", "Space Raiders");
    // \xE9 opens a three-byte UTF-8 character, but a line break follows it, so the file cannot be
    // UTF-8, and it has no byte order mark either. The size of 0 is wrong on purpose, to show that
    // the apply sets it.
    test::writeFile(jad(), ansi);
    translate({"", "Сбей всех"});
    const test::CliResult result = test::runCli({"apply", jar().string()});
    // An error code although the archive is saved, because the .jad did not get its texts.
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err,
              "The archive is saved, but game.jad is neither UTF-8 nor UTF-16 with a "
              "byte order mark, so the phone's texts were not written into it; a "
              "phone shows the .jad's own values for them\n");
    // Its size is set all the same; its texts stay.
    EXPECT_EQ(test::readText(jad()), jadText(fs::file_size(jar()), "Space Raiders",
                                             "Shoot the invaders \xE9", "Space Raiders"));
    // A translated MIDlet-Name left out of the .jad is what makes a phone refuse the game.
    test::writeFile(jad(), ansi);
    // The .jad was put back just before. With the name translated as well, the manifest and the
    // .jad now differ on MIDlet-Name, and the message ends in the stronger warning.
    translate({"Космические налётчики", "Сбей всех"});
    const test::CliResult named = test::runCli({"apply", jar().string()});
    EXPECT_EQ(named.code, 1);
    EXPECT_NE(named.err.find("; a phone refuses the game while its .jad and its manifest "
                             "disagree on MIDlet-Name\n"),
              std::string::npos)
        << named.err;
}

// In the window: a .jad that disagrees is said on opening, translating the name is warned of
// once, and the phone's section comes after every other.
TEST_F(PhoneTextsGameTest, TheSessionSaysWhatThePhoneWouldRefuseAndWarnsOnce) {
    // The description is the one value that differs, and the size is right, so opening should give
    // exactly one message.
    test::writeFile(
        jad(), jadText(fs::file_size(jar()), "Space Raiders", "Shoot them all", "Space Raiders"));
    test::FakeWindow window;
    TranslationSession session(window);
    // The window hands this path to `open`, so it is queued first.
    window.openPaths.push_back(jar().string());
    session.open();
    ASSERT_TRUE(session.opened());
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].text,
              "MIDlet-Description in game.jad is \"Shoot them all\", in the archive's manifest "
              "\"Shoot the invaders\": the manifest's is offered, and a save writes its "
              "translation into both");
    // Emptied so that the counts below see new messages only.
    window.boxes.clear();

    const size_t name = session.units().back().first;
    // The name is stored twice with different texts, then the description once. One message for
    // the three shows that the warning is not repeated and that the description gives none.
    session.storeTranslation(name, "Налётчики");
    session.storeTranslation(name, "Космические налётчики");
    session.storeTranslation(name + 1, kDescription);
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].problem.id, ProblemId::MidletNameTranslated);
    window.boxes.clear();
    session.save();
    // The text after << is evaluated only when the check fails, so `front` is not called on an
    // empty list.
    EXPECT_TRUE(window.boxes.empty()) << window.boxes.front().text;
    EXPECT_EQ(attributes("MIDlet-Name MIDlet-Description"),
              std::string("Космические налётчики\n") + kDescription + "\n");
    // MIDlet-1 keeps "Space Raiders": translating the game's name does not carry over to the other
    // line with the same text.
    EXPECT_EQ(test::readText(jad()), jadText(fs::file_size(jar()), "Космические налётчики",
                                             kDescription, "Space Raiders"));
    // The last "[" of the side file has to open the phone's section, so no other section follows
    // it. This works because no translation here holds a bracket.
    const std::string side = test::readText(dir.path() / "game.rus");
    EXPECT_EQ(side.rfind('['), side.find("[META-INF/MANIFEST.MF]\r\n")) << side;
}

}  // namespace
}  // namespace lexorin
