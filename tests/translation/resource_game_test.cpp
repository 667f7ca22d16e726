// A game that keeps its texts in resources: a writeUTF table with and without a count, a
// .properties file, a UTF-8 and a Windows-1251 file of lines, each read by the game's own Java
// code. One text of each is translated through the session and through `lexorin-cli apply`, and
// the game, run by java, prints the translations.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "tests/support/cli_run.h"
#include "tests/support/fake_window.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_dir.h"
#include "text/side_file.h"
#include "translation/translation_file.h"
#include "translation/translation_session.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;

// Prints every text of the five resources, one per line and in a fixed order, so one string
// comparison checks them all. text.dat has no count and is read until no bytes are left;
// levels.bin starts with a count that bounds its loop. Output is forced to UTF-8 so that Cyrillic
// does not depend on the machine's default charset. kTranslatedOutput relies on this order: change
// the two together.
constexpr const char* kGameSource = R"(
import java.io.*;
import java.util.*;

public class Main {
    static InputStream open(String name) {
        return Main.class.getResourceAsStream(name);
    }

    public static void main(String[] args) throws Exception {
        PrintStream out = new PrintStream(System.out, true, "UTF-8");
        DataInputStream table = new DataInputStream(open("/text.dat"));
        while (table.available() > 0)
            out.println(table.readUTF());
        DataInputStream counted = new DataInputStream(open("/levels.bin"));
        int count = counted.readShort();
        for (int i = 0; i < count; ++i)
            out.println(counted.readUTF());
        Properties properties = new Properties();
        properties.load(open("/lang/en.properties"));
        out.println(properties.getProperty("title"));
        out.println(properties.getProperty("quit"));
        for (String file : new String[] {"/lang/ru.txt", "/lang/ru1251.txt"}) {
            String charset = file.endsWith("1251.txt") ? "windows-1251" : "UTF-8";
            BufferedReader reader = new BufferedReader(new InputStreamReader(open(file), charset));
            for (String line = reader.readLine(); line != null; line = reader.readLine())
                out.println(line);
        }
    }
}
)";

// Builds what DataInputStream.readUTF expects: a big-endian two-byte length, counted in bytes,
// then the text. "Play" becomes 00 04 and its four bytes, "High scores" 00 0B and eleven. The
// length has to fit in 16 bits, and plain UTF-8 matches Java's modified form only for text without
// NUL or characters beyond the 16-bit range.
std::string record(const std::string& text) {
    return std::string{static_cast<char>(text.size() >> 8), static_cast<char>(text.size())} + text;
}

// game.jar in `folder`: Main.class and its resources, plus notes.txt that nobody translates.
void buildResourceGame(const fs::path& folder) {
    const fs::path sources = folder / "src";
    const fs::path classes = folder / "classes";
    const fs::path resources = folder / "resources";
    fs::create_directories(sources);
    fs::create_directories(resources / "lang");
    test::writeFile(sources / "Main.java", std::string(kGameSource));
    // A failed ASSERT returns from this helper alone, so the caller has to ask for fatal failures
    // itself before it uses the jar.
    ASSERT_TRUE(test::runCommand(test::quoted(test::findProgram("javac")) +
                                 " --release 8 -encoding UTF-8 -d " + test::quoted(classes) + " " +
                                 test::quoted(sources / "Main.java") + " 2>&1"))
        << "javac failed";
    test::writeFile(resources / "text.dat", record("Play") + record("High scores"));
    // The explicit length 2 keeps the leading zero byte, at which a plain C string would end. The
    // game reads the pair as the short 2 and expects two records after it.
    test::writeFile(resources / "levels.bin",
                    std::string("\0\2", 2) + record("Level one") + record("Level two"));
    // A comment line and two spellings of the separator, with and without spaces. Only the values
    // are texts: "Hello World" is position 0 and "Quit game" position 1, as the PO check below
    // expects.
    test::writeFile(resources / "lang" / "en.properties",
                    "# the menu\ntitle = Hello World\nquit=Quit game\n");
    // CRLF line ends and an empty middle line, which the expected output still shows as an empty
    // line between its neighbours.
    test::writeFile(resources / "lang" / "ru.txt", "Привет\r\n\r\nGood bye\r\n");
    // "Старт" in Windows-1251, then a line in English.
    test::writeFile(resources / "lang" / "ru1251.txt", "\xD1\xF2\xE0\xF0\xF2\nExit game\n");
    test::writeFile(resources / "notes.txt", "Nothing to translate here\n");
    // Each -C puts the contents of its folder at the root of the jar, so Main.class is found by
    // its plain name and the resources by paths such as "/lang/ru.txt".
    ASSERT_TRUE(test::runCommand(
        test::quoted(test::findProgram("jar")) + " cf " + test::quoted(folder / "game.jar") +
        " -C " + test::quoted(classes) + " . -C " + test::quoted(resources) + " . 2>&1"))
        << "jar failed";
}

// Error output is merged into the result, so an exception in the game breaks the comparison with
// kTranslatedOutput and shows up in the failure message.
std::optional<std::string> runResourceGame(const fs::path& jar) {
    return test::runCommand(test::quoted(test::findProgram("java")) + " -cp " + test::quoted(jar) +
                            " Main 2>&1");
}

// One text of each resource and its translation (line texts).
const std::map<std::pair<std::string, std::string>, std::string> kTranslations = {
    {{"text.dat", "High scores"}, "Рекорды"},
    {{"levels.bin", "Level one"}, "Уровень один"},
    {{"lang/en.properties", "Hello World"}, "Привет, мир"},
    {{"lang/ru.txt", "Good bye"}, "До свидания"},
    {{"lang/ru1251.txt", "Exit game"}, "Выход"},
};

// Untranslated texts stand among the translated ones to show that the neighbours survive. "Level
// one" takes 9 bytes and "Уровень один" 23, so "Level two" can be read after it only if the
// record's length was rewritten as well.
const std::string kTranslatedOutput =
    "Play\nРекорды\nУровень один\nLevel two\nПривет, мир\nQuit game\nПривет\n\n"
    "До свидания\nСтарт\nВыход\n";

// Gives each test a freshly built game.jar in its own temporary folder and keeps the jar's first
// bytes, against which the helpers compare what a save or an apply wrote.
class ResourceGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::haveJavaTools())
            GTEST_SKIP() << "no javac, jar and java; install openjdk-17-jdk-headless";
        buildResourceGame(dir.path());
        // Stops here if the build failed inside buildResourceGame, since the jar read next may not
        // exist then.
        ASSERT_FALSE(HasFatalFailure());
        original = test::readFile(jar());
    }

    fs::path jar() const { return dir.path() / "game.jar"; }

    // The whole-list positions of the texts to translate, with their translations.
    static std::vector<std::pair<size_t, std::string>> positionsToTranslate(const UnitView& units) {
        std::vector<std::pair<size_t, std::string>> found;
        for (const TranslationUnit& unit : units) {
            for (size_t line = 0; line < unit.count; ++line) {
                // The key pairs the entry's name with the text, so the same words in another entry
                // would not be picked up.
                auto translation = kTranslations.find({unit.entryName, unit.lines->text(line)});
                // A unit counts its lines from 0; adding unit.first turns that into the position
                // in the whole list, which the session and the file both take.
                if (translation != kTranslations.end())
                    found.emplace_back(unit.first + line, translation->second);
            }
        }
        // A text that is missing, or listed more than once, changes the count from the five
        // expected.
        EXPECT_EQ(found.size(), kTranslations.size());
        return found;
    }

    // Every entry but the translated ones keeps the bytes it was stored with.
    void expectUntouchedEntriesKept() {
        // Entries are paired by index, so the counts are compared first. Translated entries have
        // to differ in their compressed bytes, which shows that the save reached each of them.
        const std::vector<test::StoredEntry> before = test::storedEntries(original);
        const std::vector<test::StoredEntry> after = test::storedEntries(test::readFile(jar()));
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            bool translated = std::ranges::any_of(kTranslations, [&](const auto& item) {
                return item.first.first == before[i].name;
            });
            if (!translated)
                EXPECT_EQ(after[i], before[i]) << before[i].name;
            else
                EXPECT_NE(after[i].compressed, before[i].compressed) << before[i].name;
        }
    }

    test::TempDir dir;
    std::vector<uint8_t> original;
};

TEST_F(ResourceGameTest, GameReadsTheTranslationsTheSessionSaved) {
    test::FakeWindow window;
    TranslationSession session(window);
    // The path has to be queued before open(), which takes no path itself.
    window.openPaths.push_back(jar().string());
    session.open();
    ASSERT_TRUE(session.opened());
    // notes.txt is offered too, and left alone.
    EXPECT_TRUE(std::ranges::any_of(session.units(), [](const TranslationUnit& unit) {
        return unit.entryName == "notes.txt" && unit.kind() == UnitKind::Resource;
    }));
    // The positions are gathered into a vector first, so the units are not being walked while
    // translations are stored.
    for (const auto& [position, translation] : positionsToTranslate(session.units()))
        session.storeTranslation(position, translation);
    session.save();
    // The streamed message is evaluated only when the check fails, and then front() has a box to
    // show.
    EXPECT_TRUE(window.boxes.empty()) << window.boxes.front().text;

    EXPECT_EQ(runResourceGame(jar()), kTranslatedOutput);
    expectUntouchedEntriesKept();
    // The side file has a section per entry, keyed by position.
    const std::string side = test::readText(dir.path() / "game.rus");
    // Position 0, "Старт", was left untranslated and has an empty value; position 1 carries the
    // translation.
    EXPECT_NE(side.find("[lang/ru1251.txt]\r\n0=\r\n1="), side.npos) << side;
}

TEST_F(ResourceGameTest, GameReadsTheTranslationsApplyWrote) {
    {
        // The block ends the life of `file` before the command opens the same jar. Translations go
        // only into the side file here, and apply has to bring them into the jar.
        std::optional<Problem> error;
        auto file = TranslationFile::open(jar().string(), error);
        ASSERT_NE(file, nullptr) << error;
        for (const auto& [position, translation] : positionsToTranslate(file->units()))
            file->lines().record(position).translation = translation;
        file->writeSideFile(sideFilePath(jar().string()));
    }
    const test::CliResult result = test::runCli({"apply", jar().string()});
    EXPECT_EQ(result.code, 0) << result.err;
    // One text was translated in each of the five resources, hence five and five.
    EXPECT_EQ(result.out, jar().string() + ": 5 translations applied in 5 entries\n");

    EXPECT_EQ(runResourceGame(jar()), kTranslatedOutput);
    expectUntouchedEntriesKept();

    // Listed with "-" for the pool index; the second apply puts nothing new in.
    const test::CliResult listed = test::runCli({"strings", "--resources-only", jar().string()});
    EXPECT_EQ(listed.code, 0) << listed.err;
    // Tab-separated columns: entry, position, pool index, text. The jar has been translated by
    // now, so the current text is listed.
    EXPECT_NE(listed.out.find("lang/ru1251.txt\t1\t-\tВыход\n"), listed.out.npos) << listed.out;
    EXPECT_EQ(listed.out.find(".class"), listed.out.npos) << listed.out;
    // PO messages name the entry and the position.
    const fs::path po = dir.path() / "game.po";
    EXPECT_EQ(test::runCli({"export-po", jar().string(), "-o", po.string()}).code, 0);
    EXPECT_NE(test::readText(po).find("msgctxt \"lang/en.properties:1\"\nmsgid \"Quit game\""),
              std::string::npos);
    // With --original the same row shows the English again, although the entry in the jar now
    // holds the translation.
    const test::CliResult originals =
        test::runCli({"strings", "--resources-only", "--original", jar().string()});
    EXPECT_NE(originals.out.find("lang/ru1251.txt\t1\t-\tExit game\n"), originals.out.npos)
        << originals.out;
}

TEST_F(ResourceGameTest, TextItsEncodingCannotCarryIsRefusedUntilTheEntryIsWrittenInUtf8) {
    test::FakeWindow window;
    TranslationSession session(window);
    window.openPaths.push_back(jar().string());
    session.open();
    ASSERT_TRUE(session.opened());
    // SIZE_MAX stands for "not found", so a missing entry fails the check after the loop instead
    // of translating some other line.
    size_t position = SIZE_MAX;
    for (const TranslationUnit& unit : session.units()) {
        if (unit.entryName == "lang/ru1251.txt")
            position = unit.first + 1;
    }
    ASSERT_NE(position, SIZE_MAX);
    // Windows-1251 has no Japanese characters, so this text cannot be written in the entry's own
    // encoding.
    session.storeTranslation(position, "日本");
    session.save();
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_NE(window.boxes[0].text.find("lang/ru1251.txt: line 2:"), std::string::npos)
        << window.boxes[0].text;
    // The refused save left the entry's content as it was.
    EXPECT_EQ(test::entryContent(test::readFile(jar()), "lang/ru1251.txt"),
              test::entryContent(original, "lang/ru1251.txt"));

    ASSERT_TRUE(session.canWriteAsUtf8(position));
    // The translation is not stored a second time: the session kept it through the refused save,
    // and the next save writes it.
    session.setWritesAsUtf8(position, true);
    EXPECT_TRUE(session.modified());
    session.save();
    // Still the one box from the refused save, so the second save raised none.
    EXPECT_EQ(window.boxes.size(), 1u);
    const std::vector<uint8_t> written =
        test::entryContent(test::readFile(jar()), "lang/ru1251.txt");
    // The whole entry changes encoding, not just the translated line: "Старт", stored as five
    // Windows-1251 bytes, has to come out as UTF-8 too, or the file would mix two encodings.
    EXPECT_EQ(std::string(written.begin(), written.end()), "Старт\n日本\n");
    const std::string side = test::readText(dir.path() / "game.rus");
    EXPECT_NE(side.find("encoding=UTF-8"), side.npos) << side;

    // The choice comes back with the side file.
    test::FakeWindow again;
    TranslationSession reopened(again);
    again.openPaths.push_back(jar().string());
    reopened.open();
    ASSERT_TRUE(reopened.opened());
    // Nothing set the choice in this second session, so it can only have been read back. The
    // position still fits because the jar lists the same texts in the same order.
    EXPECT_EQ(reopened.unitAt(position).encodingChoice(), "UTF-8");
}

}  // namespace
}  // namespace lexorin
