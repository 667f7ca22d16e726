// `lexorin-cli export-po` and `import-po`: PO files beside classes and their side files.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/command.h"
#include "platform/ansi_code_page.h"
#include "tests/support/class_builder.h"
#include "tests/support/cli_run.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"
#include "text/side_file.h"

namespace lexorin::cli {
namespace {

namespace fs = std::filesystem;

// Each test gets a temporary folder holding a class and, where needed, its side file: the same
// stem with the extension `.rus`, in the ANSI code page. The commands find that file through the
// class path alone, so both have to lie in one folder.
class PoCommandsTest : public ::testing::Test {
  protected:
    // Returns the path as a string, ready to stand among the command-line arguments and at the
    // head of the expected messages.
    std::string writeClass(const std::string& name, const std::vector<std::string>& texts) {
        test::writeFile(dir / name, test::classWith(texts));
        return (dir / name).string();
    }

    // GoogleTest makes a new fixture object per test, so the folder starts empty each time and no
    // side file or PO file carries over.
    test::TempDir dir;
    test::RecordingMessageService messages;
};

TEST_F(PoCommandsTest, ExportWritesBesideTheClassOrToOut) {
    std::string menu = writeClass("Menu.class", {"Play", "a\xC0\x80z", "Quit"});
    test::writeFile(dir / "Menu.rus", "[data]\r\n0=" + utf8ToAnsi("Играть") + "\r\n");

    test::CliResult result = test::runCli({"export-po", menu});
    EXPECT_EQ(result.code, 0) << result.err;
    const std::string po = (dir / "Menu.po").string();
    EXPECT_EQ(result.out, po + ": 2 messages exported, 1 left out, 0 marked fuzzy\n");
    EXPECT_NE(result.err.find("cannot hold the original (U+0000, U+0004 or a lone surrogate): 1\n"),
              std::string::npos)
        << result.err;
    const std::string text = test::readText(po);
    EXPECT_NE(text.find("#: Menu.class\nmsgctxt \"0\"\nmsgid \"Play\"\nmsgstr \"Играть\"\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("msgctxt \"2\"\nmsgid \"Quit\"\nmsgstr \"\"\n"), std::string::npos);

    const std::string out = (dir / "ru.po").string();
    result = test::runCli({"export-po", "-o", out, menu});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, out + ": 2 messages exported, 1 left out, 0 marked fuzzy\n");
    // The reference inside the file names the class, so the same text comes out wherever `-o` puts
    // it.
    EXPECT_EQ(test::readText(out), text);
}

TEST_F(PoCommandsTest, ImportWritesTheSideFileAndPrintsTheSummary) {
    std::string menu = writeClass("Menu.class", {"Play", "Quit", "Help"});
    test::writeFile(dir / "Menu.rus", "[data]\r\n2=" + utf8ToAnsi("Помощь") + "\r\n");
    const std::string po = (dir / "ru.po").string();
    // Five messages follow the header. Play and Quit are new to the side file, Help is there
    // already, and Exit and Credits match no line of the class.
    test::writeFile(po,
                    std::string("msgid \"\"\nmsgstr \"Content-Type: text/plain; "
                                "charset=UTF-8\\n\"\n\n"
                                "msgctxt \"0\"\nmsgid \"Play\"\nmsgstr \"Играть\"\n\n"
                                "msgctxt \"1\"\nmsgid \"Quit\"\nmsgstr \"Quitter \xE2\x9C\x93\"\n\n"
                                "msgctxt \"2\"\nmsgid \"Help\"\nmsgstr \"Помощь\"\n\n"
                                "#, fuzzy\nmsgid \"Exit\"\nmsgstr \"Выход\"\n\n"
                                "msgid \"Credits\"\nmsgstr \"Авторы\"\n"));

    test::CliResult result = test::runCli({"import-po", po, menu});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, po + ": 2 imported, 1 unchanged, 2 not found, 0 fuzzy, 0 refused\n");
    EXPECT_EQ(result.err, "");
    // The check mark Windows-1251 lacks is kept exactly beside the form other readers know.
    EXPECT_EQ(test::readText(dir / "Menu.rus"),
              test::kSideHeader + utf8ToAnsi("[data]\r\n2=Помощь\r\n0=Играть\r\n1=Quitter ?\r\n") +
                  "1.x=\"Quitter \\u2713\"\r\n");
}

TEST_F(PoCommandsTest, ExportThenImportKeepsTheSideFile) {
    std::string menu = writeClass("Menu.class", {"Play", "Quit", "Play"});
    const std::string side =
        "[data]\r\n0=" + utf8ToAnsi("Играть") + "\r\n1=\r\n2=" + utf8ToAnsi("Ещё") + "\r\n";
    test::writeFile(dir / "Menu.rus", side);
    // Asserted, because the import below reads the Menu.po this run writes beside the class.
    ASSERT_EQ(test::runCli({"export-po", menu}).code, 0);
    test::CliResult result = test::runCli({"import-po", (dir / "Menu.po").string(), menu});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(test::readText(dir / "Menu.rus"), side);
}

TEST_F(PoCommandsTest, ExitCodes) {
    std::string menu = writeClass("Menu.class", {"Play"});
    test::writeFile(dir / "broken.class", std::string("not a class"));
    // The msgstr has no closing quote, so the file can be read from disk but not parsed.
    test::writeFile(dir / "broken.po", std::string("msgid \"Play\"\nmsgstr \"Игр\n"));
    test::writeFile(dir / "ok.po", std::string("msgid \"Play\"\nmsgstr \"Играть\"\n"));
    fs::create_directory(dir / "locked");
    std::string lockedClass = (dir / "locked" / "Menu.class").string();
    // The copy has to come before the permissions change, after which nothing can be created in
    // the folder.
    fs::copy_file(menu, lockedClass);
    // Read and execute still let the class inside be opened, so both commands get as far as
    // writing their output and fail there.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const std::string missing = (dir / "missing.po").string();

    struct Case {
        std::vector<std::string> args;
        // 2 is for a command line that cannot be carried out as written, 1 for files that cannot
        // be loaded, read or written.
        int code;
        // The start of the expected error output, not the whole of it. The broken.po case gives
        // just the path and leaves the wording after it open.
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"export-po"}, 2, "lexorin-cli export-po: no file given\n"},
        {{"export-po", menu, menu}, 2, "lexorin-cli export-po: more than one file given\n"},
        {{"export-po", menu, "-o"}, 2, "lexorin-cli export-po: -o needs a value\n"},
        {{"export-po", menu, "-x"}, 2, "lexorin-cli export-po: unknown option '-x'\n"},
        {{"export-po", (dir / "broken.class").string()},
         1,
         (dir / "broken.class").string() + ": not loaded\n"},
        {{"export-po", lockedClass},
         1,
         "Unable to write to " + (dir / "locked" / "Menu.po").string() + ": Permission denied\n"},
        {{"import-po", menu}, 2, "lexorin-cli import-po: a PO file and a class file are needed\n"},
        {{"import-po", "-o", menu}, 2, "lexorin-cli import-po: unknown option '-o'\n"},
        {{"import-po", (dir / "ok.po").string(), (dir / "broken.class").string()},
         1,
         (dir / "broken.class").string() + ": not loaded\n"},
        {{"import-po", missing, menu},
         1,
         "Unable to read " + missing + ": No such file or directory\n"},
        {{"import-po", (dir / "broken.po").string(), menu}, 1, (dir / "broken.po").string()},
        {{"import-po", (dir / "ok.po").string(), lockedClass},
         1,
         "Unable to write to " + (dir / "locked" / "Menu.rus").string() + ": Permission denied\n"},
    };
    for (const Case& c : cases) {
        // The first case has no second argument, so `args[1]` is read only after the size check.
        SCOPED_TRACE(c.args.size() > 1 ? c.args[0] + " " + c.args[1] : c.args[0]);
        test::CliResult result = test::runCli(c.args);
        EXPECT_EQ(result.code, c.code) << result.err;
        // Searching backwards from position 0 can match nowhere but at the start, so a result of 0
        // means the output begins with `c.err`.
        EXPECT_EQ(result.err.rfind(c.err, 0), 0u) << result.err;
        if (c.code != 0) {
            EXPECT_EQ(result.out, "");
        }
    }
    // The imports that failed on a missing or broken PO file left no side file behind for the
    // class.
    EXPECT_FALSE(fs::exists(dir / "Menu.rus"));
    // Likewise, the refused export left no empty or partial PO file.
    EXPECT_FALSE(fs::exists(dir / "locked" / "Menu.po"));
}

}  // namespace
}  // namespace lexorin::cli
