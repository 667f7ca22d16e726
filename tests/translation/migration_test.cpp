// Finding the lines of one build in another: the descriptor pattern, and the rules a unit of its
// own shows (lone classes, names an obfuscator did not choose, one translation everywhere).
#include "translation/migration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "tests/support/game_fixture.h"
#include "tests/support/java_tools.h"
#include "tests/support/temp_dir.h"
#include "translation/translation_file.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;

TEST(DescriptorPatternTest, OnlyTheGamesOwnClassNamesDropOut) {
    auto game = [](const std::string& name) { return name == "a" || name == "com/game/Menu"; };
    const std::pair<const char*, const char*> cases[] = {
        {"(La;Ljava/lang/String;)V", "(L?;Ljava/lang/String;)V"},
        {"([[La;I)Lcom/game/Menu;", "([[L?;I)L?;"},
        {"(Ljavax/microedition/lcdui/Graphics;)V", "(Ljavax/microedition/lcdui/Graphics;)V"},
        // A class whose name holds an L is read whole.
        {"(LLa;)V", "(LLa;)V"},
        {"Ljava/lang/String;", "Ljava/lang/String;"},
        {"(La", "(La"},  // cut short: kept as it is
    };
    for (const auto& [descriptor, pattern] : cases)
        EXPECT_EQ(descriptorPattern(descriptor, game), pattern) << descriptor;
}

class MigrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::haveJavaTools())
            GTEST_SKIP() << "no javac; install openjdk-17-jdk-headless";
    }

    /// Compiles `sources` (file name, text) into `folder` and returns the class files' bytes by
    /// their path there.
    std::map<std::string, std::vector<uint8_t>> compile(
        const std::string& folder, const std::map<std::string, std::string>& sources) {
        const fs::path src = dir / (folder + "-src");
        const fs::path out = dir / folder;
        fs::create_directories(src);
        std::string javac =
            test::quoted(test::findProgram("javac")) + " --release 8 -d " + test::quoted(out);
        for (const auto& [name, text] : sources) {
            test::writeFile(src / name, text);
            javac += " " + test::quoted(src / name);
        }
        EXPECT_TRUE(test::runCommand(javac + " 2>&1")) << "javac failed";
        std::map<std::string, std::vector<uint8_t>> classes;
        for (const auto& entry : fs::recursive_directory_iterator(out)) {
            if (entry.is_regular_file())
                classes[fs::relative(entry.path(), out).generic_string()] =
                    test::readFile(entry.path());
        }
        return classes;
    }

    std::string jar(const std::string& name,
                    const std::map<std::string, std::vector<uint8_t>>& classes) {
        std::vector<std::pair<std::string, std::vector<uint8_t>>> files(classes.begin(),
                                                                        classes.end());
        test::writeFile(dir / name, test::makeZip(files));
        return (dir / name).string();
    }

    static std::unique_ptr<TranslationFile> open(const std::string& path) {
        std::optional<Problem> error;
        std::unique_ptr<TranslationFile> file = TranslationFile::open(path, error);
        EXPECT_TRUE(file) << error;
        return file;
    }

    /// Gives each line of `file` the translation `translations` has for its original.
    static void translate(TranslationFile& file,
                          const std::map<std::pair<std::string, std::string>, std::string>& by) {
        for (size_t position = 0; position < file.lines().count(); ++position) {
            auto found = by.find({file.unitAt(position).entryName, file.lines().text(position)});
            if (found != by.end())
                file.lines().record(position).translation = found->second;
        }
    }

    /// The translation of each line, with "?" after it for one needing review.
    static std::map<std::pair<std::string, std::string>, std::string> result(
        const TranslationFile& file) {
        std::map<std::pair<std::string, std::string>, std::string> lines;
        for (size_t position = 0; position < file.lines().count(); ++position) {
            const data& record = file.lines().record(position);
            lines[{file.unitAt(position).entryName, file.lines().text(position)}] =
                record.translation + (record.needsReview ? "?" : "");
        }
        return lines;
    }

    test::TempDir dir;
};

TEST_F(MigrationTest, LoneClassesOfTheDefaultPackageAreTheGamesOwn) {
    // The menu is a.class in one build and b.class in the other, and names itself in its method.
    const auto old = compile("old", {{"a.java",
                                      "public class a { String[] m(a x) { return new "
                                      "String[] {\"Play\", \"Quit\"}; } }"}});
    const auto fresh = compile("new", {{"b.java",
                                        "public class b { String[] m(b x) { return new "
                                        "String[] {\"Play\", \"Quit\"}; } }"}});
    test::writeFile(dir / "a.class", old.at("a.class"));
    test::writeFile(dir / "b.class", fresh.at("b.class"));
    auto from = open((dir / "a.class").string());
    auto to = open((dir / "b.class").string());
    ASSERT_TRUE(from && to);
    translate(*from, {{{"", "Play"}, "Играть"}, {{"", "Quit"}, "Выход"}});

    const MigrationReport report = migrateTranslations(*from, *to);
    EXPECT_EQ(englishText(summaryLine(report)),
              "matched 2 (0 to review), ambiguous 0, kept 0, new 0, gone 0");
    EXPECT_EQ(result(*to), (std::map<std::pair<std::string, std::string>, std::string>{
                               {{"", "Play"}, "Играть"}, {{"", "Quit"}, "Выход"}}));
}

TEST_F(MigrationTest, NamedEntriesAndOneTranslationEverywhere) {
    // "Back" is translated apart in the menu and the shop; "Buy" alike in both. In the new build
    // every method takes another parameter, so no line is loaded as it was.
    const auto old = compile("old", {{"Menu.java",
                                      "package com.game; public class Menu { static String[] m() { "
                                      "return new String[] {\"Back\", \"Buy\"}; } }"},
                                     {"Shop.java",
                                      "package com.game; public class Shop { static String[] m() { "
                                      "return new String[] {\"Back\", \"Buy\"}; } }"}});
    const auto fresh =
        compile("new", {{"Menu.java",
                         "package com.game; public class Menu { static String[] m(int i) { "
                         "return new String[] {\"Back\"}; } }"},
                        {"q.java",
                         "package com.game; public class q { static String[] m(int i) { "
                         "return new String[] {\"Back\", \"Buy\"}; } }"}});
    auto from = open(jar("old.jar", old));
    auto to = open(jar("new.jar", fresh));
    ASSERT_TRUE(from && to);
    translate(*from, {{{"com/game/Menu.class", "Back"}, "Назад"},
                      {{"com/game/Menu.class", "Buy"}, "Купить"},
                      {{"com/game/Shop.class", "Back"}, "Уйти"},
                      {{"com/game/Shop.class", "Buy"}, "Купить"}});

    const MigrationReport report = migrateTranslations(*from, *to);
    EXPECT_EQ(englishText(summaryLine(report)),
              "matched 2 (2 to review), ambiguous 1, kept 0, new 0, gone 0");
    EXPECT_EQ(result(*to), (std::map<std::pair<std::string, std::string>, std::string>{
                               // The same entry's name, which no obfuscator chose.
                               {{"com/game/Menu.class", "Back"}, "Назад?"},
                               // An obfuscator's name: two translations, left.
                               {{"com/game/q.class", "Back"}, ""},
                               // One translation wherever it was.
                               {{"com/game/q.class", "Buy"}, "Купить?"}}));
    ASSERT_EQ(report.ambiguous.size(), 1u);
    EXPECT_EQ(report.ambiguous[0].entry, "com/game/q.class");
    EXPECT_EQ(report.ambiguous[0].text, "Back");
}

TEST_F(MigrationTest, ALineLeftUntranslatedStaysSo) {
    // Two classes load "Back" alike, with no neighbours: the same load cannot tell them apart,
    // the entries' names can. The shop's was left untranslated, and stays so in a copy.
    const auto build =
        compile("both", {{"Menu.java",
                          "package com.game; public class Menu { static String m() { "
                          "return \"Back\"; } }"},
                         {"Shop.java",
                          "package com.game; public class Shop { static String m() { "
                          "return \"Back\"; } }"}});
    auto from = open(jar("old.jar", build));
    auto to = open(jar("new.jar", build));
    ASSERT_TRUE(from && to);
    translate(*from, {{{"com/game/Menu.class", "Back"}, "Назад"}});

    const MigrationReport report = migrateTranslations(*from, *to);
    EXPECT_EQ(englishText(summaryLine(report)),
              "matched 1 (1 to review), ambiguous 0, kept 0, new 0, gone 0");
    EXPECT_EQ(result(*to), (std::map<std::pair<std::string, std::string>, std::string>{
                               {{"com/game/Menu.class", "Back"}, "Назад?"},
                               {{"com/game/Shop.class", "Back"}, ""}}));
}

}  // namespace
}  // namespace lexorin
