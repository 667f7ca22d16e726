// Review state and notes on the PO road: a translation needing review goes out fuzzy and a note
// as translator comments; an import takes them back by the rules that keep a round trip exact.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classfile/class_file.h"
#include "exchange/po_exchange.h"
#include "tests/support/class_builder.h"
#include "tests/support/recording_message_service.h"
#include "text/line_text.h"
#include "text/translatable_strings.h"

namespace lexorin {
namespace {

/// A class whose string constants hold `texts`, with its lines.
struct Lines {
    // The steps depend on each other: load gets a view of `bytes`, and the strings are collected
    // from the loaded class. That is why all three are members, with `bytes` declared before
    // `classFile` so that it is destroyed after it. The tests rely on position i in the list being
    // texts[i].
    explicit Lines(const std::vector<std::string>& texts) {
        bytes = test::classWith(texts);
        classFile = load(std::span<const uint8_t>(bytes));
        collectStrings(*classFile, list);
    }
    // The unit points into this object, which must therefore outlive it. An import given the unit
    // changes `list` through that pointer, even when the unit itself is const, and shown() then
    // sees the result.
    PoUnit unit() { return PoUnit{"Game.class", {}, classFile.get(), &list, {}}; }
    // Writes straight into the record, past any import rule, to set up the state a test starts
    // from.
    void set(size_t position, std::string translation, bool needsReview, std::string note) {
        data& record = list.record(position);
        record.translation = std::move(translation);
        record.needsReview = needsReview;
        record.note = std::move(note);
    }
    /// Each line as "translation", "?" while it needs review, "#note" for its note.
    std::vector<std::string> shown() const {
        // For example, "Выход" needing review with the note "ask" becomes "Выход?#ask", and an
        // untouched line becomes an empty string. One comparison of lists thus covers translation,
        // review state and note of all lines.
        std::vector<std::string> out;
        for (size_t i = 0; i < list.count(); ++i) {
            const data& record = list.record(i);
            out.push_back(record.translation + (record.needsReview ? "?" : "") +
                          (record.note.empty() ? "" : "#" + record.note));
        }
        return out;
    }

    test::RecordingMessageService messages;
    std::vector<uint8_t> bytes;
    std::unique_ptr<ClassFile> classFile;
    StringList list;
};

// Stands before each import case, with a comment on the header entry. If it were taken for a note,
// the expected notes or the count of changed notes would no longer match.
const std::string kHeader =
    "# The header's comments are no note.\n"
    "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

TEST(PoReview, ExportWritesNeedsReviewAsFuzzyAndNotesAsTranslatorComments) {
    // The four lines are the combinations that matter: needing review with a note, reviewed,
    // needing review while the line breaks already make it fuzzy, and needing review without a
    // translation.
    Lines lines({"Play", "Quit", "\nStart", "Help"});
    lines.set(0, "Играть", true, "first line\n  indented\r\nafter CR LF");
    lines.set(1, "Выход", false, "");
    lines.set(2, "Старт", true, "");  // fuzzy for its line breaks already
    lines.set(3, "", true, "no translation yet");
    const PoUnit unit = lines.unit();
    PoExportSummary summary;
    const PoCatalog catalog = buildPoCatalog({&unit, 1}, "Game.class", summary);
    ASSERT_EQ(catalog.messages.size(), 4u);
    EXPECT_TRUE(catalog.messages[0].fuzzy);
    // The CR LF of the note has become a plain line break, while the two blanks of the indented
    // line are kept.
    EXPECT_EQ(catalog.messages[0].comments, "first line\n  indented\nafter CR LF");
    EXPECT_FALSE(catalog.messages[1].fuzzy);
    EXPECT_EQ(catalog.messages[1].comments, "");
    EXPECT_TRUE(catalog.messages[2].fuzzy);
    EXPECT_FALSE(catalog.messages[3].fuzzy) << "an untranslated message is never fuzzy";
    EXPECT_EQ(catalog.messages[3].comments, "no translation yet");
    EXPECT_EQ(summary.fuzzy, std::vector<std::string>{"2"});
    EXPECT_EQ(summary.toReview, std::vector<std::string>{"0"});
    EXPECT_EQ(summaryLine(summary), "4 messages exported, 0 left out, 2 marked fuzzy");
    EXPECT_NE(detailLines(summaryDetails(summary))
                  .find("Marked fuzzy, the translation needs review: 0\n"),
              std::string::npos);

    // In the file: "# " before each line of the note, and it reads back as it was written.
    const std::vector<uint8_t> bytes = formatPo(catalog);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("# first line\n#   indented\n# after CR LF\n"), std::string::npos) << text;
    const PoCatalog read = parsePo(bytes, "Game.po");
    // The last line gains a break that the note did not have, as a comment line in the file ends
    // with one.
    EXPECT_EQ(read.messages[0].comments, "first line\n  indented\nafter CR LF\n");
}

TEST(PoReview, ImportTakesFuzzyAsNeedsReviewAndCommentsAsNotes) {
    // `shown` is what Lines::shown() must return after the import, with the lines the file does
    // not mention included, so a change to a wrong line fails too.
    struct Case {
        const char* what;
        std::string po;
        std::vector<std::string> shown;
        std::string summary;
    };
    // Before each import: line 0 "Play" reviewed, 1 "Quit" needing review with a note, 2
    // "\nStart" (a leading line break) needing review, 3 "Help" untranslated.
    const std::vector<Case> cases = {
        {"fuzzy: needs review, the translation changed or not",
         "#, fuzzy\nmsgctxt \"0\"\nmsgid \"Play\"\nmsgstr \"Играть\"\n\n"
         "#, fuzzy\nmsgctxt \"3\"\nmsgid \"Help\"\nmsgstr \"Помощь\"\n",
         {"Играть?", "Выход?#ask", "Старт?", "Помощь?"},
         "1 imported, 1 unchanged, 0 not found, 2 fuzzy, 0 refused"},
        {"not fuzzy: reviewed",
         "msgctxt \"1\"\nmsgid \"Quit\"\nmsgstr \"Выход\"\n\n"
         "msgctxt \"2\"\nmsgid \"\\nStart\"\nmsgstr \"Старт\"\n",
         {"Играть", "Выход#ask", "Старт", ""},
         "0 imported, 2 unchanged, 0 not found, 0 fuzzy, 0 refused"},
        {"fuzzy for its line breaks alone, translation unchanged: the line stays as it is",
         "#, fuzzy\nmsgctxt \"2\"\nmsgid \"\\nStart\"\nmsgstr \"Старт\"\n",
         {"Играть", "Выход?#ask", "Старт?", ""},
         "0 imported, 1 unchanged, 0 not found, 0 fuzzy, 0 refused"},
        {"fuzzy with line breaks and a new translation: needs review",
         "#, fuzzy\nmsgctxt \"2\"\nmsgid \"\\nStart\"\nmsgstr \"Начало\"\n",
         {"Играть", "Выход?#ask", "Начало?", ""},
         "1 imported, 0 unchanged, 0 not found, 1 fuzzy, 0 refused"},
        {"comments are notes; a message without any keeps the note",
         "# play it\nmsgctxt \"0\"\nmsgid \"Play\"\nmsgstr \"Играть\"\n\n"
         "#, fuzzy\nmsgctxt \"1\"\nmsgid \"Quit\"\nmsgstr \"Выход\"\n\n"
         "# two\n#  lines\nmsgctxt \"3\"\nmsgid \"Help\"\nmsgstr \"\"\n",
         {"Играть#play it", "Выход?#ask", "Старт?", "#two\n lines"},
         "0 imported, 2 unchanged, 0 not found, 1 fuzzy, 0 refused; notes changed: 2"},
        {"a note-only message leaves its line to a translated message without context",
         "# for line 0\nmsgctxt \"0\"\nmsgid \"Play\"\nmsgstr \"\"\n\n"
         "msgid \"Play\"\nmsgstr \"Снова\"\n",
         {"Снова#for line 0", "Выход?#ask", "Старт?", ""},
         "1 imported, 0 unchanged, 0 not found, 0 fuzzy, 0 refused; notes changed: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, since an import changes the lines and the next case expects
        // the starting state.
        Lines lines({"Play", "Quit", "\nStart", "Help"});
        lines.set(0, "Играть", false, "");
        lines.set(1, "Выход", true, "ask");
        lines.set(2, "Старт", true, "");
        const std::string po = kHeader + c.po;
        const PoCatalog catalog =
            parsePo({reinterpret_cast<const uint8_t*>(po.data()), po.size()}, "in.po");
        const PoUnit unit = lines.unit();
        const PoImportSummary summary = importPoCatalog(catalog, {&unit, 1});
        EXPECT_EQ(lines.shown(), c.shown);
        EXPECT_EQ(summaryLine(summary), c.summary);
    }
}

}  // namespace
}  // namespace lexorin
