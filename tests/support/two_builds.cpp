/*
 * Compiles two small Java programs into old.jar and new.jar, then translates the old one and saves
 * it over itself. Each source is text with placeholder class names; buildJar puts in the names of
 * its build, compiles the three classes together and packs them with one text resource.
 * buildTwoBuilds then opens old.jar, fills in lines found by entry name and original text, and
 * writes side file, archive and side file again in that order. new.jar is left in English.
 */
#include "tests/support/two_builds.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "platform/output_file.h"
#include "tests/support/java_tools.h"
#include "tests/support/temp_dir.h"
#include "translation/translation_file.h"

namespace lexorin::test {

namespace fs = std::filesystem;

namespace {

// One build's sources; MAIN, MENU and OPTS are the names this build's obfuscator chose.
struct Sources {
    std::string main;
    std::string menu;
    std::string options;
};

const char* const kOldMain = R"(public class MAIN {
    public static void main(String[] args) {
        MAIN game = new MAIN();
        for (String s : MENU.items(game)) System.out.println(s);
        for (String s : OPTS.items(game)) System.out.println(s);
        System.out.println(game.score(42));
        System.out.println(help());
        System.out.println(over());
        System.out.println(credits());
    }
    String score(int n) { return "Score: " + n; }
    static String help() { return "Press 5 to jump"; }
    static String over() { return "Game over"; }
    static String credits() { return "Made by Somebody"; }
}
)";

// Against the old source, help() has a changed text, over() keeps its text but takes an int,
// credits() is gone and back() adds a "Back" to this class, which had none.
const char* const kNewMain = R"(public class MAIN {
    public static void main(String[] args) {
        MAIN game = new MAIN();
        System.out.println(MENU.title());
        for (String s : MENU.items(game)) System.out.println(s);
        for (String s : OPTS.items(game)) System.out.println(s);
        System.out.println(game.score(42));
        System.out.println(help());
        System.out.println(over(3));
        System.out.println(back(1));
    }
    String score(int n) { return "Score: " + n; }
    static String help() { return "Press 5 or 2 to jump"; }
    static String over(int lives) { return "Game over"; }
    static String back(int n) { return "Back"; }
}
)";

// Taking a MAIN puts that class's name into the method's descriptor, so items differs between the
// builds even where its text does not: it takes an a in the old build and a c in the new one.
const char* const kOldMenu = R"(public class MENU {
    static String[] items(MAIN game) { return new String[] {"New game", "Options", "Back"}; }
}
)";

const char* const kNewMenu = R"(public class MENU {
    static String title() { return "Main menu"; }
    static String[] items(MAIN game) { return new String[] {"New game", "Options", "Back"}; }
}
)";

const char* const kOptions = R"(public class OPTS {
    static String[] items(MAIN game) { return new String[] {"Sound", "Vibration", "Back"}; }
}
)";

// Replaces each placeholder wherever it occurs, even inside a longer word, so no game text may
// hold one in capitals; "Main menu" is left alone because case counts. The search resumes after
// the inserted name.
std::string named(std::string source, const std::map<std::string, std::string>& names) {
    for (const auto& [placeholder, name] : names) {
        for (size_t at = source.find(placeholder); at != std::string::npos;
             at = source.find(placeholder, at + name.size()))
            source.replace(at, placeholder.size(), name);
    }
    return source;
}

// Returns void because ASSERT_TRUE needs that; a failed one leaves only this function.
void buildJar(const fs::path& folder, const std::string& jarName,
              const std::map<std::string, std::string>& names, const std::string& mainSource,
              const std::string& menuSource, const std::string& intro) {
    const fs::path sources = folder / (jarName + "-src");
    const fs::path classes = folder / (jarName + "-classes");
    fs::create_directories(sources);
    fs::create_directories(classes / "res");
    // Release 8 joins strings with a StringBuilder, so "Score: " stays a constant of its own,
    // which the translation table looks up. From release 9 on it would be part of a longer
    // concatenation recipe.
    std::string javac =
        quoted(findProgram("javac")) + " --release 8 -encoding UTF-8 -d " + quoted(classes);
    for (const auto& [placeholder, source] :
         {std::pair{"MAIN", mainSource}, std::pair{"MENU", menuSource},
          std::pair{"OPTS", std::string(kOptions)}}) {
        // Java wants a public class in a file of its own name, so MAIN goes to a.java for the old
        // build and c.java for the new.
        const fs::path file = sources / (names.at(placeholder) + ".java");
        writeFile(file, named(source, names));
        javac += " " + quoted(file);
    }
    ASSERT_TRUE(runCommand(javac + " 2>&1")) << "javac failed";
    writeFile(classes / "res" / "intro.txt", intro);
    // With -C the entries are named from the classes folder, giving "a.class" and "res/intro.txt",
    // the names the translation table uses.
    ASSERT_TRUE(runCommand(quoted(findProgram("jar")) + " cf " + quoted(folder / jarName) + " -C " +
                           quoted(classes) + " . 2>&1"))
        << "jar failed";
}

}  // namespace

void buildTwoBuilds(const fs::path& folder) {
    buildJar(folder, "old.jar", {{"MAIN", "a"}, {"MENU", "b"}, {"OPTS", "c"}}, kOldMain, kOldMenu,
             "Welcome to the forest\nGood luck, hero\n");
    buildJar(folder, "new.jar", {{"MAIN", "c"}, {"MENU", "a"}, {"OPTS", "b"}}, kNewMain, kNewMenu,
             "Welcome to the forest\nGood luck, brave hero\n");

    // The old build translated: by entry and original.
    const std::map<std::pair<std::string, std::string>, std::string> translations = {
        {{"a.class", "Score: "}, "Счёт: "},
        {{"a.class", "Press 5 to jump"}, "Нажмите 5 для прыжка"},
        {{"a.class", "Game over"}, "Конец игры"},
        {{"a.class", "Made by Somebody"}, "Сделал Кто-то"},
        {{"b.class", "New game"}, "Новая игра"},
        {{"b.class", "Options"}, "Настройки"},
        {{"b.class", "Back"}, "Назад"},
        {{"c.class", "Sound"}, "Звук"},
        {{"c.class", "Vibration"}, "Вибрация"},
        {{"c.class", "Back"}, "Вернуться"},
        {{"res/intro.txt", "Welcome to the forest"}, "Добро пожаловать в лес"},
        {{"res/intro.txt", "Good luck, hero"}, "Удачи, герой"},
    };
    const std::string old = (folder / "old.jar").string();
    std::optional<Problem> error;
    std::unique_ptr<TranslationFile> file = TranslationFile::open(old, error);
    ASSERT_TRUE(file) << error;
    FileLines& lines = file->lines();
    size_t given = 0;
    for (size_t position = 0; position < lines.count(); ++position) {
        // The entry is part of the key because the text alone is ambiguous: "Back" becomes "Назад"
        // in b.class and "Вернуться" in c.class.
        auto found = translations.find({file->unitAt(position).entryName, lines.text(position)});
        if (found == translations.end())
            continue;
        // Cyrillic needs the file of lines written in UTF-8.
        file->unitAt(position).setWritesAsUtf8(true);
        data& record = lines.record(position);
        record.translation = found->second;
        record.needsReview = lines.text(position) == "Score: ";
        if (lines.text(position) == "Options")
            record.note = "A menu item: keep it short";
        ++given;
    }
    // All twelve translations must have found a line; a text that was missing or split differently
    // would leave the count short.
    ASSERT_EQ(given, translations.size());
    // Written before the archive is replaced, so the originals are already on disk when the
    // English leaves the jar.
    file->writeSideFile(sideFilePath(old));
    // Saved in place, as `apply` does: the English is then only in the side file.
    FileWrite written = file->write(old, SignatureHandling::Keep, createReplacingFile);
    ASSERT_EQ(written.status, FileWrite::Status::Written) << written.message;
    file->noteWritten(written.applied);
    file->writeSideFile(sideFilePath(old));
}

}  // namespace lexorin::test
