/*
 * Checks how the string constants of a class become lines of a list, and how a new text is put
 * into a constant pool entry. The classes are built in memory, loaded from their bytes, and handed
 * to collectStrings or replaceUtf8. Collected lines are compared by text and pool index. Edits are
 * judged by writing the class out and comparing all its bytes with those of an expected class, so
 * a stray change elsewhere shows as well. The replacement tests share one small class whose target
 * entry sits at a known index.
 */
#include "text/translatable_strings.h"

#include <gtest/gtest.h>

#include <span>

#include "classfile/class_file.h"
#include "classfile/data_output.h"
#include "tests/support/class_builder.h"
#include "tests/support/recording_message_service.h"

namespace lexorin {
namespace {

using test::Bytes;
using test::ClassBuilder;
using test::hex;

// The span only views the bytes, and several callers pass a temporary that is gone before the
// class is used, so the loaded class must not point into them.
std::unique_ptr<ClassFile> loadClass(const Bytes& bytes) {
    return load(std::span<const uint8_t>(bytes));
}

// Copies byte for byte without decoding, so expected bytes such as C0 80 can be passed to
// classHolding, which takes text.
std::string text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

struct Line {
    std::string text;
    int32_t cpIndex;
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints a failed comparison as
// "first" @1 instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << '"' << line.text << "\" @" << line.cpIndex;
}

std::vector<Line> linesOf(const StringList& list) {
    std::vector<Line> lines;
    for (size_t i = 0; i < list.count(); ++i) {
        // Collecting must leave translations blank. The check is not fatal, so the whole list is
        // still returned for comparison.
        EXPECT_TRUE(list.record(i).translation.empty());
        lines.push_back({list.text(i), list.record(i).cpIndex});
    }
    return lines;
}

// The order is that of the String entries, not of the texts they name: entry 2 names entry 5, so
// "second" comes before "first". Entries 2, 3 and 7 give lines; the other String entries give
// none.
TEST(CollectStringsTest, OneLinePerStringConstantInPoolOrder) {
    test::RecordingMessageService messages;
    ClassBuilder builder;
    int32_t first = builder.newUtf8("first");                   // 1
    // The literal indexes 5, 6, 10 and 99 depend on the order of the builder calls. An entry
    // inserted among them shifts the later ones and must be matched here.
    builder.stringAt(5);                                        // 2: names an entry further on
    int32_t stringEntry = builder.stringAt(first);              // 3
    builder.stringAt(6);                                        // 4: an empty text
    int32_t second = builder.newUtf8("second");                 // 5
    builder.newUtf8("");                                        // 6
    builder.stringAt(first);                                    // 7: the same entry again
    builder.stringAt(99);                                       // 8: outside the pool
    builder.stringAt(stringEntry);                              // 9: not a CONSTANT_Utf8 entry
    // E0 opens a three-byte sequence, and nothing follows it.
    builder.newUtf8("\xE0");                                    // 10: malformed, so no text
    builder.stringAt(10);                                       // 11
    // Tag 5 is a Long, which takes two pool slots, so wide + 1 is slot 13 and the next entry gets
    // index 14.
    int32_t wide = builder.entry(5, hex("00000001 00000002"));  // 12 and 13
    builder.stringAt(wide + 1);                                 // 14: the empty slot after a Long
    builder.stringAt(0);                                        // 15
    auto classFile = loadClass(builder.build());
    ASSERT_TRUE(classFile);

    StringList list;
    // A line put in beforehand shows that collecting appends and does not clear the list.
    list.add("already there", data{42, {}});
    collectStrings(*classFile, list);
    EXPECT_EQ(linesOf(list),
              (std::vector<Line>{
                  {"already there", 42}, {"second", second}, {"first", first}, {"first", first}}));
    // Unusable references are skipped quietly, with no message to the user.
    EXPECT_TRUE(messages.messages.empty());
}

// The first class has Utf8 entries for names and a descriptor but no String entry; the second has
// String entries that name only empty text.
TEST(CollectStringsTest, NoLinesWithoutNonEmptyStringConstants) {
    ClassBuilder noStrings;
    noStrings.thisClass = static_cast<uint16_t>(noStrings.classRef("Menu"));
    noStrings.addField("title", "Ljava/lang/String;");
    ClassBuilder onlyEmpty;
    onlyEmpty.string("");
    onlyEmpty.string("");
    for (const ClassBuilder* builder : {&noStrings, &onlyEmpty}) {
        auto classFile = loadClass(builder->build());
        ASSERT_TRUE(classFile);
        StringList list;
        collectStrings(*classFile, list);
        EXPECT_TRUE(list.empty());
    }
}

// Thousands of String entries may name one long text (a hostile class does): the lines share it,
// so the list takes a few bytes per line, not a copy of the text each.
TEST(CollectStringsTest, LinesNamingOneEntryShareItsText) {
    ClassBuilder builder;
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Big"));
    // 65000 bytes still fit the two-byte length of a Utf8 entry, whose limit is 65535.
    const int32_t longText = builder.newUtf8(std::string(65000, 'A'));
    for (int i = 0; i < 1000; ++i)
        builder.stringAt(longText);
    builder.string("Other");
    auto classFile = loadClass(builder.build());
    ASSERT_TRUE(classFile);
    StringList list;
    collectStrings(*classFile, list);
    ASSERT_EQ(list.count(), 1001u);
    // Comparing addresses, not contents, is what proves the sharing: equal copies would pass a
    // comparison of values while taking about 65 MB.
    for (size_t i = 1; i < 1000; ++i)
        ASSERT_EQ(&list.text(i), &list.text(0)) << i;
    EXPECT_EQ(list.text(1000), "Other");
    // A line given a text of its own leaves the others as they were.
    list.setText(1, "changed");
    EXPECT_EQ(list.text(0), std::string(65000, 'A'));
    EXPECT_EQ(list.text(1), "changed");
}

// Lines show the texts exactly as the class holds them, in every script; the entries keep their
// bytes until a translation replaces them.
TEST(CollectStringsTest, ListsTextsAsTheClassHoldsThem) {
    const struct {
        const char* name;
        // Class files use a modified UTF-8: the zero character is C0 80, and a character above
        // U+FFFF is two surrogates of three bytes each.
        std::string classUtf8;
    } cases[] = {
        {"ASCII", "Hi!"},
        {"Russian word", "Меню"},
        {"line break", "a\r\nb"},
        {"numero sign", "№"},
        {"supplementary character as two surrogates", "a\xED\xA0\xBD\xED\xB8\x80z"},
        {"character Windows-1251 lacks", "中"},
        {"zero character", "\xC0\x80"},
        {"lone surrogate", "\xED\xA0\x80"},
    };
    ClassBuilder builder;
    for (const auto& c : cases)
        builder.stringAt(builder.newUtf8(c.classUtf8));
    const Bytes original = builder.build();
    auto classFile = loadClass(original);
    ASSERT_TRUE(classFile);
    StringList list;
    collectStrings(*classFile, list);
    ASSERT_EQ(list.count(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(list.text(i), cases[i].classUtf8) << cases[i].name;
    }
    // Collecting only reads, so the class must still write out exactly as it was loaded.
    EXPECT_EQ(test::writeClass(*classFile), original);
}

// A class holding `target` at a fixed place among other entries.
Bytes classHolding(std::string_view target) {
    // The first string takes entries 1 (its text) and 2 (the String), which puts the target at 3.
    // Whatever is added later must stay after it.
    ClassBuilder builder;
    builder.string("kept");
    builder.stringAt(builder.newUtf8(target));  // index 3
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Menu"));
    builder.addMethod("run", "()V", {builder.code(hex("B1"))});
    return builder.build();
}
// Tied to the order of calls in classHolding; the refusal test also counts on entry 2 being a
// String.
constexpr int32_t kTargetIndex = 3;

TEST(ReplaceUtf8Test, StoresTheTranslationAsItIs) {
    const struct {
        const char* name;
        std::string translation;
        // Spelled out in hex so the expected encoding is visible: U+0410 is D0 90.
        Bytes stored;
    } cases[] = {
        {"Cyrillic A", "А", hex("D0 90")},
        {"ASCII", "Hi", hex("48 69")},
        {"line break of the translation box", "a\r\nb", hex("61 0D 0A 62")},
        {"numero sign", "№", hex("E2 84 96")},
        {"emoji as surrogates", "\xED\xA0\xBD\xED\xB8\x80", hex("ED A0 BD ED B8 80")},
        {"zero character", "\xC0\x80", hex("C0 80")},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto classFile = loadClass(classHolding("old text"));
        ASSERT_TRUE(classFile);
        EXPECT_TRUE(replaceUtf8(*classFile, kTargetIndex, c.translation));
        // The expected class is built with the new text from the start, so equality covers the
        // entry's length field and everything after it, even when the text grows or shrinks.
        EXPECT_EQ(test::writeClass(*classFile), classHolding(text(c.stored)));
    }
}

TEST(ReplaceUtf8Test, RefusesWhatNoEntryCanHoldAndChangesNothing) {
    const struct {
        const char* name;
        int32_t cpIndex;
        std::string ansi;
    } cases[] = {
        {"CONSTANT_String entry", 2, "x"},
        {"slot 0", 0, "x"},
        {"negative index", -1, "x"},
        {"index past the pool", 1000, "x"},
        {"65536 ASCII bytes", kTargetIndex, std::string(65536, 'a')},
        {"65536 bytes of Cyrillic", kTargetIndex,
         [] {
             // Each letter is two bytes, so 32768 of them make 65536, one more than an entry can
             // hold. The limit counts bytes, not characters.
             std::string text;
             for (int i = 0; i < 32768; ++i)
                 text += "я";
             return text;
         }()},
    };
    const Bytes original = classHolding("old text");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded anew for each row, so a change made by one refused call cannot show up under
        // another row's name.
        auto classFile = loadClass(original);
        ASSERT_TRUE(classFile);
        EXPECT_FALSE(replaceUtf8(*classFile, c.cpIndex, c.ansi));
        EXPECT_EQ(test::writeClass(*classFile), original);
    }
}

TEST(ReplaceUtf8Test, AcceptsTheLargestEntry) {
    // 32767 letters of two bytes are 65534 bytes; the "a" added below brings the text to exactly
    // 65535.
    std::string cyrillic;
    for (int i = 0; i < 32767; ++i)
        cyrillic += "я";
    for (const std::string& text : {std::string(65535, 'a'), cyrillic + "a"}) {
        auto classFile = loadClass(classHolding("old text"));
        ASSERT_TRUE(classFile);
        ASSERT_TRUE(replaceUtf8(*classFile, kTargetIndex, text));
        // Confirms that the text really sits on the limit, which depends on the letter being two
        // bytes in the source.
        ASSERT_EQ(text.size(), 65535u);
        EXPECT_EQ(test::writeClass(*classFile), classHolding(text));
    }
}

}  // namespace
}  // namespace lexorin
