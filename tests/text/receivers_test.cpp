// What receives each text of a javac-built game: the first call taking it (or what was built from
// it), and the mark that call gives, for each kind of receiver reached directly, through a local,
// through a static array, through an append chain and through a concatenation.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "classfile/class_file.h"
#include "tests/support/game_fixture.h"
#include "tests/support/receivers_game.h"
#include "tests/support/temp_dir.h"
#include "text/line_context.h"
#include "text/translatable_strings.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;

class ReceiversTest : public ::testing::Test {
  public:
    static void SetUpTestSuite() {
        if (!test::haveJavaTools())
            return;
        built_ = std::make_unique<test::TempDir>();
        test::buildReceiversGame(built_->path());
    }
    static void TearDownTestSuite() { built_.reset(); }
    void SetUp() override {
        if (!built_)
            GTEST_SKIP() << "no javac, jar and java; install openjdk-17-jdk-headless";
    }

    /// Each line of the class by its text: "<receiver> | <mark>" of its first use, and whether
    /// the call takes what was built from the text.
    struct Seen {
        std::string receiver;
        std::string mark;
        bool built = false;
        std::string place;
    };
    static std::map<std::string, Seen> receiversOf(const std::string& name) {
        std::map<std::string, Seen> seen;
        std::unique_ptr<ClassFile> classFile =
            load(built_->path() / "classes" / "com" / "game" / (name + ".class"));
        EXPECT_TRUE(classFile) << name;
        if (!classFile)
            return seen;
        StringList list;
        collectStrings(*classFile, list);
        const std::vector<LineContext> contexts = lineContexts(*classFile, list);
        for (size_t position = 0; position < list.count(); ++position) {
            const LineContext& context = contexts[position];
            Seen& line = seen[list.text(position)];
            line.mark = std::string(markName(context.mark));
            if (!context.uses.empty()) {
                line.receiver = context.uses.front().receiver;
                line.built = context.uses.front().call && context.uses.front().call->built;
                line.place = joinedPlaces(context);
            }
        }
        return seen;
    }

    static inline std::unique_ptr<test::TempDir> built_;
};

struct Row {
    const char* text;
    const char* receiver;
    const char* mark;
};

void expectRows(const std::map<std::string, ReceiversTest::Seen>& seen,
                std::initializer_list<Row> rows, bool built) {
    for (const Row& row : rows) {
        auto line = seen.find(row.text);
        ASSERT_NE(line, seen.end()) << row.text;
        EXPECT_EQ(line->second.receiver, row.receiver) << row.text;
        EXPECT_EQ(line->second.mark, row.mark) << row.text;
        EXPECT_EQ(line->second.built, built) << row.text;
    }
}

constexpr const char* kOpen = "RecordStore.openRecordStore(String,boolean)";
constexpr const char* kDecode = "new String(byte[],String)";
constexpr const char* kForName = "Class.forName(String)";
constexpr const char* kImage = "Image.createImage(String)";
constexpr const char* kDraw = "Graphics.drawString(String,int,int,int)";

TEST_F(ReceiversTest, EachKindReachedDirectly) {
    expectRows(receiversOf("Receivers"),
               {{"scores direct", kOpen, "record store name"},
                {"UTF-8", kDecode, "charset name"},
                {"MIDlet-Version", "Receivers.getAppProperty(String)", "application property name"},
                {"com.game.DirectPlugin", kForName, "class name"},
                {"/res/readme.txt", "Class.getResourceAsStream(String)", "resource path"},
                {"Shown directly", kDraw, ""},
                // It looks like a resource path; the receiver's mark wins.
                {"saves.dat", kOpen, "record store name"}},
               false);
}

TEST_F(ReceiversTest, EachKindReachedThroughALocal) {
    expectRows(receiversOf("Receivers"),
               {{"scores local", kOpen, "record store name"},
                {"ISO-8859-1", kDecode, "charset name"},
                {"Vendor-Local", "Receivers.getAppProperty(String)", "application property name"},
                {"LocalPlugin", kForName, "class name"},
                {"local.png", kImage, "resource path"},
                {"Shown from a local", kDraw, ""}},
               false);
}

TEST_F(ReceiversTest, EachKindReachedThroughAStaticArrayFilledInTheStaticInitialiser) {
    const auto seen = receiversOf("Receivers");
    expectRows(seen,
               {{"scores array", kOpen, "record store name"},
                {"UTF-16BE", kDecode, "charset name"},
                {"Vendor-Array", "Receivers.getAppProperty(String)", "application property name"},
                {"com.game.ArrayPlugin", kForName, "class name"},
                {"/res/array.png", kImage, "resource path"},
                {"Shown from the array", kDraw, ""}},
               false);
    // The place is where the array is filled; the arrow names where the element goes.
    EXPECT_EQ(seen.at("scores array").place.rfind("Receivers.<clinit>()@", 0), 0u)
        << seen.at("scores array").place;
    EXPECT_NE(seen.at("scores array").place.find(std::string(" \u2192 ") + kOpen),
              std::string::npos);
}

TEST_F(ReceiversTest, EachKindReachedThroughAnAppendChain) {
    expectRows(receiversOf("Chains"),
               {{"scores chain ", kOpen, "record store name"},
                {"Cp", kDecode, "charset name"},
                {"Vendor-Chain-", "Chains.getAppProperty(String)", "application property name"},
                {"com.game.ChainPlugin", kForName, "class name"},
                {"/res/chain", kImage, "resource path"},
                {".png", kImage, "resource path"},
                {"Shown from a chain ", kDraw, ""}},
               true);
}

TEST_F(ReceiversTest, EachKindReachedThroughAConcatenation) {
    expectRows(
        receiversOf("Concat"),
        {{"scores concat \x01", kOpen, "record store name"},
         {"windows-125\x01", kDecode, "charset name"},
         {"Vendor-Concat-\x01", "Concat.getAppProperty(String)", "application property name"},
         {"com.game.ConcatPlugin\x01", kForName, "class name"},
         {"/res/concat\x01.png", kImage, "resource path"},
         {"Shown from a concatenation \x01", kDraw, ""}},
        true);
}

TEST_F(ReceiversTest, AMethodOfTheClassIsTheReceiverAndWhatItDoesGivesTheMark) {
    const auto seen = receiversOf("Receivers");
    const ReceiversTest::Seen& path = seen.at("/res/lang.properties");
    // Loader.load is another class's method: named, but not looked into; Receivers.open is the
    // class's own, which hands the path to getResourceAsStream.
    EXPECT_EQ(path.receiver, "Loader.load(String)");
    EXPECT_EQ(path.mark, "resource path");
    EXPECT_NE(path.place.find("Receivers.texts()@"), std::string::npos) << path.place;
    EXPECT_NE(path.place.find("\u2192 Receivers.open(String)"), std::string::npos) << path.place;
    // A text that is only returned reaches no call.
    EXPECT_EQ(seen.at("You have %d lives").receiver, "");
    EXPECT_EQ(seen.at("You have %d lives").mark, "");
}

}  // namespace
}  // namespace lexorin
