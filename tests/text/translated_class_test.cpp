// Writing a translated class when a text is also a name: the name keeps its entry.
#include "text/translated_class.h"

#include <gtest/gtest.h>

#include <span>

#include "classfile/class_file.h"
#include "platform/ansi_code_page.h"
#include "platform/output_file.h"
#include "tests/support/class_builder.h"
#include "tests/support/recording_message_service.h"
#include "text/shared_lines.h"
#include "text/translatable_strings.h"

namespace lexorin {
namespace {

using test::Bytes;
using test::ByteWriter;
using test::ClassBuilder;

/// How a class uses the shared text besides a CONSTANT_String entry.
struct Sharing {
    const char* what;
    std::string_view text;
    void (*use)(ClassBuilder&);
    std::vector<Utf8UseKind> uses;
};

const Sharing kSharings[] = {
    {"method name",
     "run",
     [](ClassBuilder& b) { b.addMethod("run", "()V", {b.code({0xB1})}); },
     {Utf8UseKind::MethodName}},
    {"field name",
     "count",
     [](ClassBuilder& b) { b.addField("count", "I"); },
     {Utf8UseKind::FieldName}},
    {"descriptor",
     "()V",
     [](ClassBuilder& b) { b.addMethod("stop", "()V", {b.code({0xB1})}); },
     {Utf8UseKind::MethodDescriptor}},
    {"class name", "Game", [](ClassBuilder&) {}, {Utf8UseKind::ClassName, Utf8UseKind::ThisClass}},
    {"attribute name",
     "Code",
     [](ClassBuilder& b) { b.addMethod("stop", "()V", {b.code({0xB1})}); },
     {Utf8UseKind::AttributeName}},
    {"source file",
     "Game.java",
     [](ClassBuilder& b) {
         b.addAttribute(b.attribute("SourceFile", ByteWriter().u2(b.utf8("Game.java")).data));
     },
     {Utf8UseKind::SourceFile}},
    {"annotation string",
     "Caption",
     [](ClassBuilder& b) {
         Bytes annotation = ByteWriter()
                                .u2(1)
                                .u2(b.utf8("LLabel;"))
                                .u2(1)
                                .u2(b.utf8("value"))
                                .u1('s')
                                .u2(b.utf8("Caption"))
                                .data;
         b.addAttribute(b.attribute("RuntimeVisibleAnnotations", annotation));
     },
     {Utf8UseKind::AnnotationString}},
};

/// A class with a text of its own ("Play", or what replaced it) and the shared text of `how`.
/// With `moved` set, the shared line's String entry names entry `moved` instead, a last entry
/// holding `movedText`: the class as a translation of the shared line writes it.
Bytes sharingClass(const Sharing& how, std::string_view playText = "Play", int32_t moved = 0,
                   std::string_view movedText = {}) {
    ClassBuilder b;
    b.thisClass = static_cast<uint16_t>(b.classRef("Game"));
    b.stringAt(b.newUtf8(playText));
    int32_t shared = b.utf8(how.text);
    b.stringAt(moved ? moved : shared);
    how.use(b);
    b.addMethod("main", "([Ljava/lang/String;)V", {b.code({0xB1})}, 0x9);
    if (moved) {
        EXPECT_EQ(b.newUtf8(movedText), moved);
    }
    return b.build();
}

std::string utf8Of(std::string_view text) {
    return std::string(text);
}

struct Opened {
    std::unique_ptr<ClassFile> classFile;
    StringList list;
};

Opened open(const Bytes& bytes) {
    Opened opened{load(std::span<const uint8_t>(bytes)), {}};
    EXPECT_NE(opened.classFile, nullptr);
    if (opened.classFile)
        collectStrings(*opened.classFile, opened.list);
    return opened;
}

TranslatedClassWrite writeTo(Bytes& sink, Opened& opened) {
    sink.clear();
    return writeTranslatedClass(*opened.classFile, opened.list, createMemoryFile(sink));
}

// Takes every byte and then fails, as a full disk does.
class FailingFile final : public OutputFile {
  public:
    void write(const uint8_t*, size_t) override {}
    bool commit() override { return false; }
};

TEST(TranslatedClassTest, SharedTextGoesIntoAnAppendedEntryAndTheNameStays) {
    test::RecordingMessageService messages;
    const std::string play = "Играть";
    const std::string first = "Бег";
    const std::string second = "Снова";
    for (const Sharing& how : kSharings) {
        Bytes original = sharingClass(how);
        Opened opened = open(original);
        ASSERT_EQ(opened.list.count(), 2u) << how.what;
        int32_t appended = opened.classFile->pool().slotCount();
        opened.list.record(0).translation = play;
        opened.list.record(1).translation = first;

        Bytes written;
        TranslatedClassWrite result = writeTo(written, opened);

        EXPECT_EQ(result.status, TranslatedClassWrite::Status::Written) << how.what;
        EXPECT_EQ(result.applied, (std::vector<size_t>{0, 1})) << how.what;
        EXPECT_TRUE(result.refused.empty()) << how.what;
        EXPECT_EQ(result.moved, (std::vector<MovedLine>{{1, appended}})) << how.what;
        EXPECT_EQ(written, sharingClass(how, utf8Of(play), appended, utf8Of(first))) << how.what;

        // The model is the class as read again, so a second save writes the same class, and
        // one with another translation appends it in the same place.
        EXPECT_EQ(test::writeClass(*opened.classFile), original) << how.what;
        Bytes again;
        writeTo(again, opened);
        EXPECT_EQ(again, written) << how.what;
        opened.list.record(1).translation = second;
        result = writeTo(written, opened);
        EXPECT_EQ(result.moved, (std::vector<MovedLine>{{1, appended}})) << how.what;
        EXPECT_EQ(written, sharingClass(how, utf8Of(play), appended, utf8Of(second))) << how.what;
    }
    EXPECT_TRUE(messages.messages.empty());
}

// Two Strings naming one entry: the entry takes a translation only when both lines have it;
// otherwise each translated line gets an entry of its own and the other keeps its text.
TEST(TranslatedClassTest, StringsSharingAnEntryKeepTheirOwnTranslations) {
    const struct {
        const char* what;
        std::string first;
        std::string second;
        std::vector<size_t> moved;
    } cases[] = {
        {"the first translated", "Go", "", {0}},
        {"the second translated", "", "Go", {1}},
        {"both the same", "Go", "Go", {}},
        {"both differently", "Go", "Run", {0, 1}},
    };
    for (const auto& c : cases) {
        ClassBuilder b;
        b.thisClass = static_cast<uint16_t>(b.classRef("Game"));
        b.string("Play");
        b.string("Play");
        b.addMethod("run", "()V");
        Opened opened = open(b.build());
        ASSERT_EQ(opened.list.count(), 2u) << c.what;
        const int32_t appended = opened.classFile->pool().slotCount();
        opened.list.record(0).translation = c.first;
        opened.list.record(1).translation = c.second;

        Bytes written;
        TranslatedClassWrite result = writeTo(written, opened);

        std::vector<size_t> moved;
        for (const MovedLine& line : result.moved)
            moved.push_back(line.position);
        EXPECT_EQ(moved, c.moved) << c.what;
        Opened reloaded = open(written);
        EXPECT_EQ(reloaded.list.text(0), c.first.empty() ? "Play" : c.first) << c.what;
        EXPECT_EQ(reloaded.list.text(1), c.second.empty() ? "Play" : c.second) << c.what;
        EXPECT_EQ(reloaded.classFile->pool().slotCount(),
                  appended + static_cast<int32_t>(c.moved.size()))
            << c.what;
    }
}

// A class with an attribute that cannot be read for what it names takes every translation in
// an entry of its own, since the attribute may name any entry; those entries, which nothing read
// from the file names, take the next translations in place.
TEST(TranslatedClassTest, UnreadAttributeLeavesEveryEntryAsItIs) {
    const struct {
        const char* what;
        std::string_view name;
        Bytes (*body)(ClassBuilder&);
    } cases[] = {
        {"a layout not known", "SourceID",
         [](ClassBuilder& b) { return ByteWriter().u2(b.utf8("Play")).data; }},
        {"a known layout that does not read", "Signature",
         [](ClassBuilder& b) { return ByteWriter().u2(b.utf8("Play")).u1(0).data; }},
    };
    for (const auto& c : cases) {
        ClassBuilder b;
        b.thisClass = static_cast<uint16_t>(b.classRef("Game"));
        b.string("Play");
        b.string("Quit");
        b.addAttribute(b.attribute(c.name, c.body(b)));
        const Bytes original = b.build();
        Opened opened = open(original);
        const int32_t appended = opened.classFile->pool().slotCount();
        opened.list.record(0).translation = "Go";
        opened.list.record(1).translation = "Stop";

        Bytes written;
        TranslatedClassWrite result = writeTo(written, opened);

        EXPECT_EQ(result.moved, (std::vector<MovedLine>{{0, appended}, {1, appended + 1}}))
            << c.what;
        Opened reloaded = open(written);
        EXPECT_EQ(reloaded.list.text(0), "Go") << c.what;
        EXPECT_EQ(reloaded.list.text(1), "Stop") << c.what;
        Opened before = open(original);
        for (int32_t index = 1; index < appended; ++index) {
            if (Utf8CpInfo* entry = before.classFile->pool().utf8At(index)) {
                EXPECT_EQ(reloaded.classFile->pool().utf8At(index)->bytes(), entry->bytes())
                    << c.what << ", entry " << index;
            }
        }

        // The model is the class as read again: the next save appends in the same place.
        opened.list.record(0).translation = "Again";
        opened.list.record(1).translation.clear();
        result = writeTo(written, opened);
        EXPECT_EQ(result.moved, (std::vector<MovedLine>{{0, appended}})) << c.what;
        EXPECT_EQ(open(written).list.text(0), "Again") << c.what;
    }
}

// Each shared line gets an entry of its own, also when two lines share one name.
TEST(TranslatedClassTest, LinesSharingANameEachGetTheirOwnEntry) {
    ClassBuilder b;
    b.thisClass = static_cast<uint16_t>(b.classRef("Game"));
    b.string("run");
    b.string("run");
    b.string("run");
    b.addMethod("run", "()V");
    Opened opened = open(b.build());
    int32_t next = opened.classFile->pool().slotCount();
    opened.list.record(0).translation = "one";
    opened.list.record(2).translation = "three";

    Bytes written;
    TranslatedClassWrite result = writeTo(written, opened);

    EXPECT_EQ(result.moved, (std::vector<MovedLine>{{0, next}, {2, next + 1}}));
    Opened reloaded = open(written);
    std::vector<std::string> texts;
    for (size_t i = 0; i < reloaded.list.count(); ++i)
        texts.push_back(reloaded.list.text(i));
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "run", "three"}));
    EXPECT_EQ(reloaded.classFile->pool().utf8At(reloaded.classFile->methods[0]->name_index)->text(),
              "run");
}

TEST(TranslatedClassTest, FailedWritePutsTheModelBackWhole) {
    Bytes original = sharingClass(kSharings[0]);
    Opened opened = open(original);
    opened.list.record(0).translation = "Go";
    opened.list.record(1).translation = "Dash";

    TranslatedClassWrite result =
        writeTranslatedClass(*opened.classFile, opened.list, std::make_unique<FailingFile>());

    EXPECT_EQ(result.status, TranslatedClassWrite::Status::Failed);
    EXPECT_TRUE(result.moved.empty());
    EXPECT_EQ(test::writeClass(*opened.classFile), original);

    // The model still takes the same translations afterwards.
    Bytes written;
    const int32_t appended = opened.classFile->pool().slotCount();
    result = writeTo(written, opened);
    EXPECT_EQ(result.moved, (std::vector<MovedLine>{{1, appended}}));
}

// A pool that cannot take one more entry refuses a shared translation as it does a long one;
// the lines that need no new entry are still stored.
TEST(TranslatedClassTest, PoolWithoutRoomRefusesTheSharedTranslation) {
    const struct {
        const char* what;
        int32_t slotCount;
        bool lastIsLong;
        std::vector<size_t> applied;
        std::vector<size_t> refused;
        /// A damaged class: its signature names the slot past the pool's end.
        bool signaturePastTheEnd = false;
    } cases[] = {
        {"full pool", 65535, false, {0}, {1, 2}},
        {"room for one", 65534, false, {0, 1}, {2}},
        {"a Long last, its second slot outside the pool", 1000, true, {0}, {1, 2}},
        {"the next slot named as a signature", 1000, false, {0}, {1, 2}, true},
    };
    for (const auto& c : cases) {
        test::RecordingMessageService messages;
        ClassBuilder b;
        b.thisClass = static_cast<uint16_t>(b.classRef("Game"));
        b.string("Play");
        b.string("run");
        b.string("run");
        b.addMethod("run", "()V");
        if (c.signaturePastTheEnd)
            b.addAttribute(b.attribute("Signature", ByteWriter().u2(c.slotCount).data));
        while (b.poolCount() < c.slotCount - 1)
            b.newUtf8(std::to_string(b.poolCount()));
        if (c.lastIsLong) {
            b.entry(5, ByteWriter().u4(0).u4(1).data);
            b.poolCountOverride = b.poolCount() - 1;
        } else {
            b.newUtf8("last");
        }
        Opened opened = open(b.build());
        ASSERT_NE(opened.classFile, nullptr) << c.what;
        for (size_t i = 0; i < 3; ++i)
            opened.list.record(i).translation = "t" + std::to_string(i);

        Bytes written;
        TranslatedClassWrite result = writeTo(written, opened);

        EXPECT_EQ(result.status, TranslatedClassWrite::Status::Written) << c.what;
        EXPECT_EQ(result.applied, c.applied) << c.what;
        EXPECT_EQ(result.refused, c.refused) << c.what;
        Opened reloaded = open(written);
        ASSERT_NE(reloaded.classFile, nullptr) << c.what;
        EXPECT_LE(reloaded.classFile->pool().slotCount(), 65535) << c.what;
        EXPECT_EQ(reloaded.list.text(1), c.applied.size() == 2 ? "t1" : "run") << c.what;
        EXPECT_TRUE(messages.messages.empty()) << c.what;
    }
}

TEST(SharedLinesTest, NamesTheOtherUsesOfEachSharedLine) {
    ClassBuilder b;
    b.thisClass = static_cast<uint16_t>(b.classRef("Game"));
    b.string("Play");
    b.string("run");
    b.string("Game");
    b.entry(12, ByteWriter().u2(b.utf8("run")).u2(b.utf8("()V")).data);
    b.addMethod("run", "()V");
    Opened opened = open(b.build());

    std::vector<SharedLine> shared = sharedLines(*opened.classFile, opened.list);

    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[0].position, 1u);
    EXPECT_EQ(describeUses(shared[0]), "referenced member name, method name");
    EXPECT_EQ(shared[1].position, 2u);
    EXPECT_EQ(describeUses(shared[1]), "class name, this class");
    for (const Sharing& how : kSharings) {
        Opened one = open(sharingClass(how));
        EXPECT_EQ(sharedLines(*one.classFile, one.list),
                  (std::vector<SharedLine>{{1, how.uses, {}, {}, false}}))
            << how.what;
    }
}

}  // namespace
}  // namespace lexorin
