// What receives a game's texts, on the command line: the receiving call after each place of
// `strings --context`, the entry, line or key and the openers of a resource's lines, and the
// format flags and marks of a PO export, which msgfmt -c then checks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>

#include "exchange/po_file.h"
#include "tests/support/cli_run.h"
#include "tests/support/game_fixture.h"
#include "tests/support/receivers_game.h"
#include "tests/support/temp_dir.h"

namespace lexorin::cli {
namespace {

namespace fs = std::filesystem;

// Building the game needs the Java tools and is done once for the whole suite. Each test then
// works on its own copy of the jar, so whatever a test writes beside it stays out of the shared
// build.
class ReceiversCommandsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Leaving `built_` null is how the missing tools are passed on to `SetUp`, which skips
        // each test.
        if (!test::haveJavaTools())
            return;
        built_ = std::make_unique<test::TempDir>();
        test::buildReceiversGame(built_->path());
    }
    // Drops the shared build, with its temporary folder, once the last test of the suite has run,
    // instead of when the program's statics are destroyed.
    static void TearDownTestSuite() { built_.reset(); }
    void SetUp() override {
        // GTEST_SKIP returns from `SetUp`, so the copy below is not tried without a build, and
        // GoogleTest then does not run the test body.
        if (!built_)
            GTEST_SKIP() << "no javac, jar and java; install openjdk-17-jdk-headless";
        fs::copy_file(built_->path() / "receivers.jar", dir / "receivers.jar");
    }
    std::string jar() const { return (dir / "receivers.jar").string(); }

    // Null until the suite's set-up has found the tools and built the game.
    static inline std::unique_ptr<test::TempDir> built_;
    test::TempDir dir;
};

TEST_F(ReceiversCommandsTest, StringsNamesTheReceivingCallAfterEachPlace) {
    test::CliResult result = test::runCli({"strings", "--context", jar()});
    EXPECT_EQ(result.code, 0) << result.err;
    // Each string starts with the tab before the text and ends with the newline, so the text and
    // the whole context column have to match, while position and constant-pool index stay open.
    // The number after @ is the bytecode offset of the loading instruction. Places are parted by
    // "; ", each with its own arrow.
    for (const char* ending : {
             "\tscores direct\tReceivers.direct(Graphics, byte[])@0 \u2192 "
             "RecordStore.openRecordStore(String,boolean)\n",
             "\tscores concat \\x01\tConcat.concatenations(Graphics, byte[], int)@1 \u2192 "
             "RecordStore.openRecordStore(String,boolean)\n",
             "\t/res/lang.properties\tReceivers.texts()@0 \u2192 Loader.load(String); "
             "Receivers.texts()@6 \u2192 Receivers.open(String)\n",
             // Returned, not handed to a call: no arrow.
             "\tYou have %d lives\tReceivers.format(int, int)@7\n",
         })
        EXPECT_NE(result.out.find(ending), std::string::npos) << ending << "\n" << result.out;
}

// The JSON rows name the receiving call of each place, and its mark stands among the line's.
TEST_F(ReceiversCommandsTest, JsonRowsNameTheReceiverAndItsMark) {
    test::CliResult result = test::runCli({"strings", "--format", "json", "--context", jar()});
    ASSERT_EQ(result.code, 0) << result.err;
    const nlohmann::json rows = nlohmann::json::parse(result.out);
    // Without this flag the test would pass with nothing checked if no row had the text.
    bool found = false;
    for (const nlohmann::json& row : rows) {
        if (row["text"] != "scores direct")
            continue;
        found = true;
        EXPECT_EQ(row["marks"], nlohmann::json::array({"record-store"}));
        // Asserted, since indexing an empty constant JSON array on the next line would be
        // undefined.
        ASSERT_FALSE(row["context"].empty());
        EXPECT_EQ(row["context"][0]["receiver"], "RecordStore.openRecordStore(String,boolean)");
    }
    EXPECT_TRUE(found) << result.out.substr(0, 2000);
}

TEST_F(ReceiversCommandsTest, AResourceLineGivesItsEntryLineOrKeyAndThePlacesOpeningIt) {
    test::CliResult result = test::runCli({"strings", "--context", jar()});
    EXPECT_EQ(result.code, 0) << result.err;
    for (const char* line : {
             // Opened directly, the line numbered from 1 past the empty one.
             "res/readme.txt\t1\t-\tPress 5 to jump over the river.\tres/readme.txt line 3; "
             "opened in Receivers.direct(Graphics, byte[])@37\n",
             // Opened through one call into a method of the game, one of another class with no
             // texts of its own.
             "res/lang.properties\t0\t-\tStart the game\tres/lang.properties key menu.start; "
             "opened in Loader.load(String)@3, Receivers.open(String)@3\n",
             "res/lang.properties\t1\t-\tLeave the game\tres/lang.properties key menu.quit; "
             "opened in Loader.load(String)@3, Receivers.open(String)@3\n",
         })
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
}

TEST_F(ReceiversCommandsTest, APoExportFlagsFormatsAndNamesMarksSoMsgfmtChecksThem) {
    const fs::path msgfmt = test::findProgram("msgfmt");
    if (msgfmt.empty())
        GTEST_SKIP() << "no msgfmt; install gettext";
    const fs::path po = dir / "receivers.po";
    test::CliResult result = test::runCli({"export-po", jar(), "-o", po.string()});
    ASSERT_EQ(result.code, 0) << result.err;
    PoCatalog catalog = readPoFile(po);
    // Returns a reference into the catalog, so that `check` below can change the translation in
    // place before the catalog is written again.
    auto message = [&](const std::string& id) -> PoMessage& {
        for (PoMessage& m : catalog.messages) {
            if (m.id == id)
                return m;
        }
        // ADD_FAILURE records the failure without leaving the lambda, which still has to return a
        // message. The static one outlives the call, so the reference stays valid.
        ADD_FAILURE() << "no message " << id;
        static PoMessage none;
        return none;
    };
    // The flag follows the kind of placeholder: `%d` gives java-printf-format, `{0}` gives
    // java-format. It is what makes msgfmt compare the placeholders of msgid and msgstr.
    EXPECT_EQ(message("You have %d lives").formats, std::vector<std::string>{"java-printf-format"});
    EXPECT_EQ(message("{0} points").formats, std::vector<std::string>{"java-format"});
    // A text without placeholders gets no format flag.
    EXPECT_TRUE(message("scores direct").formats.empty());
    EXPECT_NE(message("scores direct")
                  .extractedComments.find("Mark: record store name (not for translation)\n"),
              std::string::npos)
        << message("scores direct").extractedComments;
    EXPECT_NE(message("scores direct")
                  .extractedComments.find("Used in Receivers.direct(Graphics, byte[])@0 \u2192 "
                                          "RecordStore.openRecordStore(String,boolean)\n"),
              std::string::npos);
    EXPECT_NE(message("saves.dat").extractedComments.find("Mark: record store name"),
              std::string::npos);

    // Sets both translations on every call, so no call depends on what an earlier one left in the
    // catalog. The compiled output is thrown away and msgfmt's messages go to a file in the test's
    // folder; the result is true when msgfmt accepts the PO file.
    auto check = [&](const std::string& lives, const std::string& points) {
        message("You have %d lives").translation = lives;
        message("{0} points").translation = points;
        writePoFile(po, catalog);
        return test::runCommand(test::quoted(msgfmt) + " -c -o /dev/null " + test::quoted(po) +
                                " 2>" + test::quoted(dir / "msgfmt.txt"));
    };
    // This has to pass for the two refusals below to mean anything: it shows that the rest of the
    // exported file satisfies msgfmt. Each refusal then loses one placeholder and keeps the other.
    EXPECT_TRUE(check("У вас %d жизней", "{0} очков")) << "msgfmt -c refused kept placeholders";
    EXPECT_FALSE(check("У вас много жизней", "{0} очков")) << "msgfmt -c passed a lost %d";
    EXPECT_FALSE(check("У вас %d жизней", "очков")) << "msgfmt -c passed a lost {0}";
}

}  // namespace
}  // namespace lexorin::cli
