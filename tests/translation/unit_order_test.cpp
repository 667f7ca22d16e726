// A class's line keeps its remembered original and its refusals wherever the archive puts the
// class among its text resources: a write's results reach the unit of their own entry.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ansi_code_page.h"
#include "tests/support/class_builder.h"
#include "tests/support/cli_run.h"
#include "tests/support/fake_window.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_dir.h"
#include "translation/translation_session.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;

// Builds a small jar with one text file and one class, then sends a translation of the class's
// only string through two routes: the interactive session and the command line's apply. Four cases
// cross the entry order with a translation that fits or is too long. SetUp writes the jar and
// works out where the class line lands, the test body runs its route, and both bodies share one
// check of the side file next to the jar. They then look at what was reported to the user.
struct Case {
    const char* what;
    bool resourceFirst;
    bool tooLong;
};

const std::vector<Case> kCases = {
    {"resource first, fits", true, false},
    {"resource first, too long", true, true},
    {"class first, fits", false, false},
    {"class first, too long", false, true},
};

class UnitOrderTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        // Two newline-terminated lines, "Hello there" and "Good bye now", so this entry adds two
        // lines to the session's list.
        const std::vector<uint8_t> lines = {'H', 'e', 'l',  'l', 'o', ' ', 't', 'h', 'e',
                                            'r', 'e', '\n', 'G', 'o', 'o', 'd', ' ', 'b',
                                            'y', 'e', ' ',  'n', 'o', 'w', '\n'};
        const std::vector<uint8_t> menu = test::classWith({"Play"});
        std::vector<std::pair<std::string, std::vector<uint8_t>>> entries = {{"lines.txt", lines},
                                                                             {"Menu.class", menu}};
        if (!GetParam().resourceFirst)
            std::swap(entries[0], entries[1]);
        test::writeFile(jar(), test::makeZip(entries));
        translation = "Играть";
        if (GetParam().tooLong) {
            // 35,000 "Ж": 70,000 bytes in the class, past what one entry holds.
            translation.clear();
            // The class file format keeps a string's byte length in 16 bits, so 65,535 is the
            // limit; each "Ж" takes two bytes.
            for (int i = 0; i < 35000; ++i)
                translation += "Ж";
        }
        // Session lines are numbered across the whole jar: with the text first its lines are 0 and
        // 1 and "Play" is 2, otherwise "Play" is 0.
        menuLine = GetParam().resourceFirst ? 2 : 0;
    }
    fs::path jar() const { return dir.path() / "game.jar"; }
    // The side file is in the ANSI code page, so it is converted before being compared with the
    // UTF-8 literals here.
    std::string sideFile() const { return ansiToUtf8(test::readText(dir.path() / "game.rus")); }

    // The side file remembers the English exactly when the class took the translation.
    void expectRemembered() const {
        // The key stays 0 even when the session line is 2, because it counts within the class's
        // own section. Both the original and the written text must be there to count as
        // remembered.
        const std::string side = sideFile();
        const bool remembered =
            side.find("0.o=\"Play\"") != side.npos && side.find("0.w=\"Играть\"") != side.npos;
        EXPECT_EQ(remembered, !GetParam().tooLong) << side.substr(0, 300);
    }

    test::TempDir dir;
    std::string translation;
    size_t menuLine = 0;
};

TEST_P(UnitOrderTest, TheSessionSavesAndRemembersTheClassLine) {
    test::FakeWindow window;
    TranslationSession session(window);
    window.openPaths.push_back(jar().string());
    session.open();
    ASSERT_TRUE(session.opened());
    // Confirms the computed index really points at the class line before anything is stored there.
    ASSERT_EQ(session.items().text(menuLine), "Play");
    session.storeTranslation(menuLine, translation);
    session.save();
    expectRemembered();
    if (GetParam().tooLong) {
        // Must be an ASSERT, since the next checks index boxes[0].
        ASSERT_EQ(window.boxes.size(), 1u);
        EXPECT_NE(window.boxes[0].text.find("too long for a class file"), std::string::npos);
        EXPECT_NE(window.boxes[0].text.find("(Menu.class)"), std::string::npos)
            << window.boxes[0].text;
    } else {
        EXPECT_TRUE(window.boxes.empty());
        // Reopened, the line shows its English and its translation.
        test::FakeWindow again;
        // A second session reads the jar and side file back from disk, so nothing held in the
        // first one can satisfy the checks.
        TranslationSession reopened(again);
        again.openPaths.push_back(jar().string());
        reopened.open();
        ASSERT_TRUE(reopened.opened());
        EXPECT_EQ(reopened.items().text(menuLine), "Play");
        EXPECT_EQ(reopened.items().record(menuLine).translation, "Играть");
    }
}

TEST_P(UnitOrderTest, ApplyReportsWhatTheClassTookAndRefused) {
    // Only the plain 0= key is seeded, so any 0.o or 0.w found afterwards was written by apply.
    test::writeFile(dir.path() / "game.rus",
                    utf8ToAnsi("[Menu.class]\r\n0=" + translation + "\r\n"));
    const test::CliResult result = test::runCli({"apply", jar().string()});
    expectRemembered();
    if (GetParam().tooLong) {
        EXPECT_EQ(result.code, 1);
        EXPECT_NE(result.err.find("game.jar!Menu.class: translation 0 is too long for a class "
                                  "file, not applied"),
                  std::string::npos)
            << result.err;
        // The leading ": " keeps a count such as 10 from matching.
        EXPECT_NE(result.out.find(": 0 translations applied"), std::string::npos) << result.out;
    } else {
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_NE(result.out.find(": 1 translation applied in 1 entry"), std::string::npos)
            << result.out;
        // The class now holds the translation, yet the listing must still give the English.
        const test::CliResult original = test::runCli({"strings", "--original", jar().string()});
        EXPECT_NE(original.out.find("Menu.class\t0\t3\tPlay\n"), std::string::npos) << original.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, UnitOrderTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must be unique: "class first, fits" becomes
                             // "class_first__fits".
                             std::string name = info.param.what;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
}  // namespace lexorin
