#include "classfile/class_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "tests/support/class_builder.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"

namespace lexorin {
namespace {

using test::Bytes;
using test::ByteWriter;
using test::ClassBuilder;
using test::hex;

// A class with something of every part: wide entries, interfaces, members, attributes of kinds
// the model keeps as raw bytes, and u2 values of 0x8000 and above.
ClassBuilder richClass() {
    ClassBuilder b;
    b.thisClass = static_cast<uint16_t>(b.classRef("Rich"));
    b.superClass = static_cast<uint16_t>(b.classRef("java/lang/Object"));
    b.accessFlags = 0x8021;
    b.interfaces = {0x8000, 0xFFFF};
    b.string("hello");
    b.entry(5, hex("00 00 00 01 FF FF FF FF"));
    b.entry(6, hex("7F F8 00 00 00 00 00 00"));
    b.entry(4, hex("7F C0 00 01"));
    b.addField("count", "I", {b.attribute("Deprecated", {})}, 0xFFFF);
    b.addMethod("run", "()V", {b.attribute("Signature", hex("80 01"))});
    b.addAttribute(b.attribute("SourceDebugExtension", hex("01 02 03 04 05")));
    return b;
}

TEST(ClassFile, WellFormedClassRoundTrips) {
    Bytes bytes = richClass().build();
    auto classFile = load(bytes);
    ASSERT_TRUE(classFile);
    EXPECT_EQ(test::writeClass(*classFile), bytes);
    EXPECT_EQ(classFile->interfaces, (std::vector<int32_t>{0x8000, 0xFFFF}));
    EXPECT_EQ(classFile->fields[0]->access_flags, 0xFFFF);
    EXPECT_EQ(classFile->methods[0]->attributes[0]->kindName(), "Unknown");
}

TEST(ClassFile, RealClassesRoundTrip) {
    for (const char* name : {"Greeting.class", "Greeting$Inner.class", "Plain.class"}) {
        Bytes bytes = test::readFile(std::string(LEXORIN_TEST_DATA) + "/classes/" + name);
        ASSERT_FALSE(bytes.empty()) << name;
        auto classFile = load(bytes);
        ASSERT_TRUE(classFile) << name;
        EXPECT_EQ(test::writeClass(*classFile), bytes) << name;
    }
}

// A class read where its bytes lie (the caller keeps them) is the one a copy would give: written
// as read, with a changed entry, and once its parts are made.
TEST(ClassFile, BytesKeptByTheCallerReadAsACopy) {
    const Bytes bytes = richClass().build();
    for (LentBytes lent : {LentBytes::Copied, LentBytes::Kept}) {
        SCOPED_TRACE(lent == LentBytes::Kept ? "kept" : "copied");
        auto classFile = load(bytes, lent);
        ASSERT_TRUE(classFile);
        EXPECT_EQ(test::writeClass(*classFile), bytes);
        EXPECT_EQ(classFile->methods[0]->attributes[0]->kindName(), "Unknown");
        EXPECT_EQ(test::writeClass(*classFile), bytes);
        for (int32_t index = 1; index < classFile->pool().slotCount(); ++index) {
            if (Utf8CpInfo* entry = classFile->pool().utf8At(index);
                entry && entry->text() == "hello")
                entry->setBytes("bye");
        }
        const Bytes written = test::writeClass(*classFile);
        EXPECT_EQ(written.size(), bytes.size() - 2);
        EXPECT_NE(
            std::search(written.begin(), written.end(), std::begin("bye"), std::end("bye") - 1),
            written.end());
    }
}

TEST(ClassFile, WideEntriesLeaveTheNextSlotEmpty) {
    ClassBuilder b;
    int32_t before = b.utf8("x");
    int32_t wide = b.entry(5, hex("00 00 00 01 FF FF FF FF"));
    int32_t after = b.utf8("y");
    int32_t last = b.entry(6, hex("00 00 00 00 00 00 00 00"));  // pool ends with it
    b.poolCountOverride = last + 1;
    auto classFile = load(b.build());
    ASSERT_TRUE(classFile);
    const ConstantPool& pool = classFile->pool();
    EXPECT_EQ(pool.slotCount(), last + 1);
    EXPECT_TRUE(pool.entryAt(before));
    EXPECT_EQ(pool.entryAt(wide)->tag(), kTagLong);
    EXPECT_FALSE(pool.entryAt(wide + 1));
    EXPECT_EQ(pool.entryAt(after)->tag(), kTagUtf8);
    EXPECT_EQ(pool.entryAt(last)->tag(), kTagDouble);
    for (int32_t index : {0, -1, pool.slotCount()})
        EXPECT_FALSE(pool.entryAt(index)) << index;
    EXPECT_EQ(test::writeClass(*classFile), b.build());
}

TEST(ClassFile, PoolOfOneSlotIsEmpty) {
    auto classFile = load(ClassBuilder().build());
    ASSERT_TRUE(classFile);
    EXPECT_EQ(classFile->pool().slotCount(), 1);
    EXPECT_EQ(test::writeClass(*classFile), ClassBuilder().build());
}

TEST(ClassFile, AttributeKindDependsOnTheExactName) {
    ClassBuilder b;
    b.addMethod("m", "()V", {b.attribute("code", hex("01")), b.attribute("CODE", hex("02"))});
    auto classFile = load(b.build());
    ASSERT_TRUE(classFile);
    for (const auto& attribute : classFile->methods[0]->attributes) {
        EXPECT_EQ(attribute->kindName(), "Unknown");
    }
    EXPECT_EQ(test::writeClass(*classFile), b.build());
}

TEST(ClassFile, BytesAfterTheLastAttributeAreNeitherReadNorWritten) {
    Bytes bytes = richClass().build();
    Bytes padded = bytes;
    padded.insert(padded.end(), {0xDE, 0xAD});
    DataInput in(padded);
    auto classFile = load(in);
    ASSERT_TRUE(classFile);
    EXPECT_EQ(in.remaining(), 2u);
    EXPECT_EQ(test::writeClass(*classFile), bytes);
}

// Fields, methods and attributes are made when first used, each attribute of the kind its name
// gave at load: a pool entry changed before then does not change what the attribute is.
TEST(ClassFile, PartsMadeLaterKeepTheKindsTheLoadFound) {
    ClassBuilder b;
    b.addMethod("m", "()V", {b.code(hex("B1"))});
    b.addAttribute(b.attribute("SourceFile", ByteWriter().u2(b.utf8("A.java")).data));
    Bytes bytes = b.build();
    auto classFile = load(bytes);
    ASSERT_TRUE(classFile);
    EXPECT_EQ(test::writeClass(*classFile), bytes);

    classFile->pool().utf8At(b.utf8("Code"))->setBytes("Kode");
    classFile->pool().utf8At(b.utf8("SourceFile"))->setBytes("Source");
    EXPECT_EQ(classFile->methods[0]->attributes[0]->kindName(), "Code");
    EXPECT_EQ(classFile->attributes[0]->kindName(), "SourceFile");
    // Loaded again, the new names make both attributes of the generic kind.
    auto again = load(test::writeClass(*classFile));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->methods[0]->attributes[0]->kindName(), "Unknown");
    EXPECT_EQ(again->attributes[0]->kindName(), "Unknown");
}

// Entries are made from the class's bytes when first asked for; the pool is written as those
// bytes until some entry has been made, then each made entry as it stands and the others as read.
TEST(ClassFile, PoolWritesEachChangeAndTheRestAsRead) {
    struct Change {
        const char* name;
        std::vector<std::pair<std::string, std::string>> replaced;  // content before, after
    };
    const std::vector<Change> cases = {
        {"nothing asked for", {}},
        {"every entry only read", {{"", ""}}},
        {"first entry", {{"Rich", "Poor"}}},
        {"an entry in the middle, longer", {{"hello", "\xD0\x9F\xD1\x80\xD0\xB8"}}},
        {"last entry, emptied", {{"SourceDebugExtension", ""}}},
        {"two entries", {{"hello", "bye"}, {"count", "total"}}},
    };
    for (const Change& c : cases) {
        ClassBuilder original = richClass();
        auto classFile = load(original.build());
        ASSERT_TRUE(classFile) << c.name;
        ConstantPool& pool = classFile->pool();
        std::string expected(reinterpret_cast<const char*>(original.build().data()),
                             original.build().size());
        for (const auto& [before, after] : c.replaced) {
            if (before.empty()) {
                for (int32_t index = 0; index < pool.slotCount(); ++index)
                    pool.entryAt(index);
                continue;
            }
            for (int32_t index = 1; index < pool.slotCount(); ++index) {
                Utf8CpInfo* entry = pool.utf8At(index);
                if (!entry || entry->bytes() != before)
                    continue;
                entry->setBytes(after);
                auto lengthOf = [](const std::string& content) {
                    return std::string{static_cast<char>(content.size() >> 8),
                                       static_cast<char>(content.size())};
                };
                size_t at = expected.find(lengthOf(before) + before);
                ASSERT_NE(at, std::string::npos) << c.name;
                expected.replace(at, 2 + before.size(), lengthOf(after) + after);
            }
        }
        EXPECT_EQ(test::writeClass(*classFile), Bytes(expected.begin(), expected.end())) << c.name;
    }
}

// The last entry cut short by the end of the file reads, and is written, padded with zeros; so
// does the rest of the class.
TEST(ClassFile, PoolCutShortInItsLastEntryIsWrittenPadded) {
    ClassBuilder b;
    b.utf8("abc");
    b.utf8("defgh");
    Bytes whole = b.build();  // header 10 bytes, the entries 6 and 8
    // Where the file ends, and how long the pool is written: the second entry keeps its length
    // when that was read whole, else its length reads as 0.
    for (auto [cut, poolWritten] : {std::pair<size_t, size_t>{21, 24}, {18, 19}, {17, 19}}) {
        Bytes bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        auto classFile = load(bytes);
        ASSERT_TRUE(classFile) << cut;
        Bytes expected = bytes;
        expected.resize(poolWritten + 14, 0);  // then flags, classes and empty counts
        EXPECT_EQ(test::writeClass(*classFile), expected) << cut;
        EXPECT_EQ(classFile->pool().utf8At(1)->bytes(), "abc") << cut;
    }
}

struct LoadFailure {
    const char* name;
    Bytes bytes;
    std::vector<Message> messages;
};

std::vector<LoadFailure> loadFailures() {
    std::vector<LoadFailure> cases;
    const Message inconsistent = test::modelMessage("Inconsistent reference to Constant Pool.");
    {
        ClassBuilder b;
        b.magic = 0xCAFEBABF;
        cases.push_back({"wrong magic", b.build(), {test::modelMessage("Not a Class File!")}});
    }
    cases.push_back({"empty file", {}, {test::modelMessage("Not a Class File!")}});
    {
        ClassBuilder b;
        b.entry(13, {});
        cases.push_back({"unknown tag", b.build(), {}});
    }
    {
        ClassBuilder b;
        b.utf8("x");
        b.poolCountOverride = 5;  // the file ends inside the pool: a zero tag
        cases.push_back({"pool cut short", b.build(), {}});
    }
    for (uint16_t nameIndex : {0, 2, 200}) {  // slot 0, a Class entry, past the pool
        ClassBuilder b;
        b.classRef("Name");  // index 1 is its Utf8, index 2 the Class entry
        b.addAttribute(ByteWriter().u2(nameIndex).u4(0).data);
        cases.push_back({"bad attribute name", b.build(), {inconsistent}});
    }
    {
        ClassBuilder b;
        b.addMethod("m", "()V", {ByteWriter().u2(0).u4(0).data});
        cases.push_back({"bad member attribute name", b.build(), {inconsistent}});
    }
    {
        ClassBuilder b;
        b.addAttribute(b.attribute("Huge", hex("01 02"), 0xFFFFFFFF));
        cases.push_back({"attribute longer than the file", b.build(), {}});
    }
    return cases;
}

TEST(ClassFile, DamagedFilesDoNotLoad) {
    for (const LoadFailure& c : loadFailures()) {
        test::RecordingMessageService messages;
        EXPECT_FALSE(load(c.bytes)) << c.name;
        EXPECT_EQ(messages.messages, c.messages) << c.name;
    }
}

TEST(ClassFile, MissingFileReportsNoInputStream) {
    test::RecordingMessageService messages;
    test::TempDir dir;
    EXPECT_FALSE(load(dir / "missing.class"));
    EXPECT_EQ(messages.messages, std::vector{test::modelMessage("No input stream was provided.")});
}

// Counts of 65535 with nothing behind them: missing bytes read as zero, so the file loads with
// that many empty members, and no allocation is made from a length the file does not hold.
TEST(ClassFile, LargeCountsWithNothingBehindStayBounded) {
    Bytes bytes = ByteWriter().u4(0xCAFEBABE).u4(0).u2(1).u2(0).u2(0).u2(0).u2(0).u2(0xFFFF).data;
    auto classFile = load(bytes);
    ASSERT_TRUE(classFile);
    EXPECT_EQ(classFile->fields.size(), 65535u);
    EXPECT_TRUE(classFile->methods.empty());
}

TEST(ClassFile, WritesToFilesAgainAndAgainAndOverItsOwnFile) {
    test::TempDir dir;
    Bytes bytes = richClass().build();
    test::writeFile(dir / "A.class", bytes);
    auto classFile = load(dir / "A.class");
    ASSERT_TRUE(classFile);
    for (const char* name : {"B.class", "C.class", "A.class"}) {
        DataOutput out(dir / name);
        classFile->write(out);
        EXPECT_TRUE(out.finish());
        EXPECT_EQ(test::readFile(dir / name), bytes) << name;
    }
}

TEST(ClassFile, ClosedOutputWritesNothingWithOneMessage) {
    test::RecordingMessageService messages;
    auto classFile = load(richClass().build());
    ASSERT_TRUE(classFile);
    DataOutput out(std::filesystem::path("/nonexistent/lexorin/A.class"));
    classFile->write(out);
    EXPECT_EQ(messages.messages, std::vector{test::modelMessage("No output stream was provided.")});
}

}  // namespace
}  // namespace lexorin
