// An import read as a stream of the PO file does what one of its whole catalog does, whichever
// reader takes the file, and refuses in the same words.
#include "exchange/po_file_stream.h"

#include <gtest/gtest.h>

#include <memory>

#include "classfile/class_file.h"
#include "exchange/po_exchange.h"
#include "platform/error.h"
#include "tests/support/class_builder.h"
#include "tests/support/temp_dir.h"
#include "text/translatable_strings.h"

namespace lexorin {
namespace {

// One class loaded from fixed strings, built anew for each import so that two readers start from
// equal lines. "Play" is there twice, at 0 and 2, and "Café" is stored in UTF-8 so that a Latin-1
// file matches only after conversion.
struct Game {
    Game() {
        bytes = test::classWith({"Play", "Quit", "Play", "Options", "Caf\xC3\xA9"});
        classFile = load(std::span<const uint8_t>(bytes));
        collectStrings(*classFile, lines);
    }
    // The unit points into this object, so the Game must outlive any import that uses it.
    std::vector<PoUnit> units() {
        return {PoUnit{"Menu.class", "Menu.class:", classFile.get(), &lines, {}}};
    }
    // Takes the needsReview flag and the note along with the translation, so two imports count as
    // equal only if they also marked the lines alike.
    std::vector<std::tuple<std::string, bool, std::string>> records() const {
        std::vector<std::tuple<std::string, bool, std::string>> out;
        for (size_t i = 0; i < lines.count(); ++i)
            out.emplace_back(lines.record(i).translation, lines.record(i).needsReview,
                             lines.record(i).note);
        return out;
    }
    test::Bytes bytes;
    std::unique_ptr<ClassFile> classFile;
    StringList lines;
};

// The import gets a function that reads the file, not a catalog, and may call it more than once;
// the stream object stays the same across those calls and must live until the import returns.
PoImportSummary streamed(const std::filesystem::path& path, Game& game) {
    PoFileStream po(path);
    return importPoMessages(
        [&](const std::function<void(const PoMessage&)>& sink) { return po.read(sink); },
        game.units());
}

// Turns a refusal into text, so that the wording of two readers can be compared. Exceptions other
// than Error pass through and fail the test.
std::string messageOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(PoFileStreamTest, ImportsAsTheWholeCatalogDoes) {
    test::TempDir dir;
    const std::string utf8 =
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    // Mixes the ways a message can be matched or passed over: by context, by a context past the
    // five lines, by original alone, untranslated, obsolete and unknown.
    const std::string body =
        "# a note\nmsgctxt \"Menu.class:0\"\nmsgid \"Play\"\nmsgstr \"Играть\"\n\n"
        "#, fuzzy\nmsgctxt \"Menu.class:9\"\nmsgid \"Play\"\nmsgstr \"Игра\"\n\n"
        "msgid \"Quit\"\nmsgstr \"Выход\"\n\nmsgid \"Options\"\nmsgstr \"\"\n\n"
        "#~ msgid \"Gone\"\n#~ msgstr \"Нет\"\n\nmsgid \"Missing\"\nmsgstr \"Нету\"\n";
    std::string latin1 =
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
        "msgid \"Caf\xE9\"\nmsgstr \"Kaffee\"\n";
    std::string utf16 = "\xFF\xFE";
    // Adding a zero byte after each character gives UTF-16LE only because this text is pure ASCII.
    for (char c : utf8 + "msgid \"Quit\"\nmsgstr \"Exit\"\n") {
        utf16 += c;
        utf16 += '\0';
    }
    struct Case {
        const char* what;
        std::string text;
    };
    // The last case puts its \x41 escape after a body of good messages, so whatever was read
    // before it must be neither lost nor applied twice.
    for (const Case& c :
         {Case{"ours", utf8 + body}, Case{"Latin-1", latin1}, Case{"UTF-16", utf16},
          Case{"declined late", utf8 + body + "\nmsgid \"\\x41\"\nmsgstr \"a\"\n"}}) {
        const std::filesystem::path path = dir / "ru.po";
        test::writeFile(path, c.text);
        Game whole;
        const PoImportSummary expected = importPoCatalog(readPoFile(path), whole.units());
        Game stream;
        const PoImportSummary got = streamed(path, stream);
        EXPECT_EQ(englishText(summaryLine(got)), englishText(summaryLine(expected))) << c.what;
        EXPECT_EQ(stream.records(), whole.records()) << c.what;
    }
}

TEST(PoFileStreamTest, RefusesAsReadPoFileDoes) {
    test::TempDir dir;
    const std::string header =
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    // In turn: a header with no messages, a msgid with no msgstr, and an escape that is not known.
    for (const std::string& text :
         {header, header + "\nmsgid \"x\"\n", std::string("msgid \"x\"\nmsgstr \"\\q\"\n")}) {
        const std::filesystem::path path = dir / "bad.po";
        test::writeFile(path, text);
        Game game;
        const std::string expected = messageOf([&] { readPoFile(path); });
        // Without this check two readers that both accepted the text would agree on "(no error)"
        // and pass.
        EXPECT_NE(expected, "(no error)") << text;
        EXPECT_EQ(messageOf([&] { streamed(path, game); }), expected) << text;
    }
    Game game;
    EXPECT_EQ(messageOf([&] { streamed(dir / "missing.po", game); }),
              messageOf([&] { readPoFile(dir / "missing.po"); }));
}

TEST(PoFileStreamTest, AFileChangedBetweenTheReadsIsRefused) {
    test::TempDir dir;
    const std::filesystem::path path = dir / "ru.po";
    test::writeFile(path, "msgid \"Play\"\nmsgstr \"Играть\"\n");
    PoFileStream po(path);
    // Counts the passes over the file: the second one finds it rewritten, with two messages where
    // the first saw one. Importing from such a mix could use matches that no longer hold, so an
    // error is expected.
    size_t reads = 0;
    Game game;
    const std::string error = messageOf([&] {
        importPoMessages(
            [&](const std::function<void(const PoMessage&)>& sink) {
                // Written over in place, as an editor saving without a new file would.
                if (reads++ == 1)
                    test::writeFile(path,
                                    "msgid \"Play\"\nmsgstr \"Игра\"\n\nmsgid \"Quit\"\n"
                                    "msgstr \"Выход\"\n");
                return po.read(sink);
            },
            game.units());
    });
    EXPECT_NE(error.find("Unable to read"), std::string::npos) << error;
}

}  // namespace
}  // namespace lexorin
