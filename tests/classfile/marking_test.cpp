// Reference counts of constant-pool entries, marking and attribute filtering.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "classfile/class_file.h"
#include "classfile/code_attr_info.h"
#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "platform/keep_list.h"
#include "tests/support/class_builder.h"

namespace lexorin {
namespace {

using test::Bytes;
using test::ByteWriter;
using test::ClassBuilder;

/// The reference count of every slot that holds an entry, by index.
std::map<int32_t, int32_t> refCounts(const ConstantPool& pool) {
    std::map<int32_t, int32_t> counts;
    for (int32_t index = 0; index < pool.slotCount(); ++index) {
        // Slot 0 and the second slot of a long or double hold no entry, so they get no key in the
        // map.
        if (const CpInfo* entry = pool.entryAt(index))
            counts[index] = entry->refCount();
    }
    return counts;
}

/// Every slot with an entry, counted 0 unless `counted` says otherwise.
std::map<int32_t, int32_t> expectedCounts(const ConstantPool& pool,
                                          const std::map<int32_t, int32_t>& counted) {
    // Starting from the pool's own slots makes a comparison strict: an entry that a test does not
    // list must have count 0. An index in `counted` without an entry is left out of the result.
    std::map<int32_t, int32_t> counts = refCounts(pool);
    for (auto& [index, count] : counts) {
        auto found = counted.find(index);
        count = found == counted.end() ? 0 : found->second;
    }
    return counts;
}

// Plays a string of operations on one entry and checks its count, its written bytes and, for a
// Utf8, its text. A release that leaves the count at 0 empties a Utf8 entry for good, while
// resetRefs sets the count to 0 and leaves the content alone.
TEST(RefCount, OperationsOnOneEntry) {
    struct Case {
        const char* label;
        const char* entry;  // hex, tag and body
        const char* ops;    // '+' addRef, '-' release, '0' resetRefs
        int32_t count;
        const char* written;
        const char* text;  // for a CONSTANT_Utf8 entry
    };
    // The count stops at 0 and does not go negative: `-++` runs 0, 1, 2, and `-+-` runs 0, 1, 0.
    const Case cases[] = {
        {"two references, one released", "01 00 03 61 62 63", "++-", 1, "01 00 03 61 62 63", "abc"},
        {"the last reference released", "01 00 03 61 62 63", "+-", 0, "01 00 00", ""},
        {"released without a reference", "01 00 03 61 62 63", "-", 0, "01 00 00", ""},
        {"references after emptying bring nothing back", "01 00 03 61 62 63", "-++", 2, "01 00 00",
         ""},
        {"reset keeps the text", "01 00 03 61 62 63", "+++0", 0, "01 00 03 61 62 63", "abc"},
        {"another kind is never emptied", "03 00 00 00 2A", "-+-", 0, "03 00 00 00 2A", nullptr},
        {"another kind counts the same way", "08 00 05", "+++-", 2, "08 00 05", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Bytes bytes = test::hex(c.entry);
        DataInput input{std::span<const uint8_t>(bytes)};
        std::unique_ptr<CpInfo> entry = createCpInfo(input);
        ASSERT_TRUE(entry);
        for (const char* op = c.ops; *op; ++op) {
            if (*op == '+')
                entry->addRef();
            if (*op == '-')
                entry->release();
            if (*op == '0')
                entry->resetRefs();
        }
        EXPECT_EQ(entry->refCount(), c.count);
        EXPECT_EQ(test::writeEntry(*entry), test::hex(c.written));
        // `text` is null for the kinds that are not Utf8, which also keeps the static_cast below
        // from being applied to them.
        if (c.text) {
            EXPECT_EQ(static_cast<Utf8CpInfo&>(*entry).text(), c.text);
        }
    }
}

TEST(MarkEntry, EmptySlotsAddNothingAndIndexesPastThePoolThrow) {
    ClassBuilder b;
    int32_t name = b.utf8("A");
    // A long takes two slots, so the pool is slot 0, the name at 1 and the long at 2 and 3. The
    // slot count is 4, which makes 4 the first index that throws.
    int32_t wide = b.entry(5, test::hex("00 00 00 01 FF FF FF FF"));
    auto classFile = load(b.build());
    ASSERT_TRUE(classFile);
    ConstantPool& pool = classFile->pool();

    // Slots 0 and `wide + 1` are inside the pool but empty, so marking them is accepted and counts
    // nothing. The name is marked twice and ends at 2.
    for (int32_t index : {0, wide + 1, name, name})
        pool.markEntry(index);
    EXPECT_EQ(refCounts(pool), expectedCounts(pool, {{name, 2}}));
    for (int32_t index : {pool.slotCount(), pool.slotCount() + 1, 0xFFFF, -1}) {
        EXPECT_THROW(pool.markEntry(index), std::out_of_range) << index;
    }
    // The calls that threw left the counts as they were.
    EXPECT_EQ(refCounts(pool), expectedCounts(pool, {{name, 2}}));
}

// Runs the two marking passes of pool entries one after the other. Nothing resets the counts in
// between, so the second expectation is the first plus what markEntryRefs adds.
TEST(MarkRefs, EntriesMarkWhatTheirBodiesName) {
    ClassBuilder b;
    int32_t same = b.utf8("x");
    // One Utf8 serves as both name and descriptor, which tells counting each naming apart from
    // counting each entry once.
    int32_t nameAndType = b.entry(12, ByteWriter().u2(same).u2(same).data);
    // This adds the Utf8 "A" and a Class entry that names it. "A" is missing from both
    // expectations, so its count has to stay 0.
    int32_t owner = b.classRef("A");
    b.entry(10, ByteWriter().u2(owner).u2(nameAndType).data);
    int32_t text = b.utf8("hello");
    b.stringAt(text);
    auto classFile = load(b.build());
    ASSERT_TRUE(classFile);
    ConstantPool& pool = classFile->pool();

    // Each entry marks only what its own body names, so the whole pool has to be walked to collect
    // every reference.
    for (int32_t index = 0; index < pool.slotCount(); ++index) {
        if (CpInfo* entry = pool.entryAt(index))
            entry->markUtf8Refs(pool);
    }
    // A NameAndType naming one entry twice marks it twice; a Class entry marks nothing.
    EXPECT_EQ(refCounts(pool), expectedCounts(pool, {{same, 2}, {text, 1}}));

    for (int32_t index = 0; index < pool.slotCount(); ++index) {
        if (CpInfo* entry = pool.entryAt(index))
            entry->markEntryRefs(pool);
    }
    // A member reference marks its NameAndType, not its class.
    EXPECT_EQ(refCounts(pool), expectedCounts(pool, {{same, 2}, {text, 1}, {nameAndType, 1}}));
}

/// A Code attribute: one instruction, one handler catching `catchType`, then `nested`.
Bytes codeWithHandler(ClassBuilder& b, int32_t catchType, const std::vector<Bytes>& nested) {
    // The body is max stack, max locals, a four-byte code length, the code, the handler count, one
    // eight-byte handler, the nested count and the nested attributes. With one byte of code, that
    // is 21 bytes before the first nested attribute.
    ByteWriter body;
    body.u2(1).u2(2).u4(1).u1(0xB1).u2(1).u2(0).u2(1).u2(1).u2(static_cast<uint32_t>(catchType));
    body.u2(static_cast<uint32_t>(nested.size()));
    // Each nested attribute is already complete, with its name index and length, so it is appended
    // as it stands.
    for (const Bytes& attribute : nested)
        body.bytes(attribute);
    return b.attribute("Code", body.data);
}

/// A LocalVariableTable with one row per (name, descriptor) pair of indexes.
Bytes localVariables(ClassBuilder& b, const std::vector<std::pair<int32_t, int32_t>>& rows) {
    ByteWriter body;
    body.u2(static_cast<uint32_t>(rows.size()));
    for (auto [name, descriptor] : rows) {
        // A row is start, length, name index, descriptor index and variable slot, two bytes each,
        // so one row makes a body of 2 + 10 = 12 bytes. The indexes are not checked here, and a
        // test may pass one that lies outside the pool.
        body.u2(0)
            .u2(1)
            .u2(static_cast<uint32_t>(name))
            .u2(static_cast<uint32_t>(descriptor))
            .u2(0);
    }
    return b.attribute("LocalVariableTable", body.data);
}

// Marks a whole method and follows the marks down from its name and descriptor through Code to the
// nested tables. The expected map finds entries by text: `b.utf8` gives the index of a text the
// builder already holds, so calling it after the build still matches the loaded pool.
TEST(MarkRefs, MethodWithCodeMarksEachNamingOnce) {
    ClassBuilder b;
    int32_t catchType = b.classRef("java/lang/Exception");
    int32_t i = b.utf8("i");
    int32_t intType = b.utf8("I");
    Bytes lines = b.attribute("LineNumberTable", ByteWriter().u2(1).u2(0).u2(b.utf8("m")).data);
    // Two equal rows each count, so both `i` and `I` end at 2.
    Bytes locals = localVariables(b, {{i, intType}, {i, intType}});
    b.addMethod("run", "()V", {codeWithHandler(b, catchType, {lines, locals})});
    auto classFile = load(b.build());
    ASSERT_TRUE(classFile);
    ConstantPool& pool = classFile->pool();

    classFile->methods[0]->markRefs(pool);
    // The line-number rows (whose line 'm' happens to be a Utf8 index) and the catch type add
    // nothing.
    EXPECT_EQ(refCounts(pool), expectedCounts(pool, {{b.utf8("run"), 1},
                                                     {b.utf8("()V"), 1},
                                                     {b.utf8("Code"), 1},
                                                     {b.utf8("LineNumberTable"), 1},
                                                     {b.utf8("LocalVariableTable"), 1},
                                                     {i, 2},
                                                     {intType, 2}}));
}

// Shows how far marking gets before a bad index throws. The first row marks `a` and `I`; the
// second throws on its name, so its descriptor `J` stays at 0. Synthetic comes after Code in the
// method and is not reached, so its name stays at 0 too. Nothing is rolled back, and a caller that
// catches the exception is left with partial counts.
TEST(MarkRefs, StopsAtAnIndexPastThePoolKeepingWhatWasMarked) {
    ClassBuilder b;
    int32_t a = b.utf8("a");
    int32_t intType = b.utf8("I");
    int32_t longType = b.utf8("J");
    Bytes locals = localVariables(b, {{a, intType}, {0x7FFF, longType}});
    b.addMethod("run", "()V", {b.code({0xB1}, {locals}), b.attribute("Synthetic", {})});
    // The load succeeds in spite of 0x7FFF, because the row's indexes are not resolved until
    // marking.
    auto classFile = load(b.build());
    ASSERT_TRUE(classFile);
    ConstantPool& pool = classFile->pool();

    EXPECT_THROW(classFile->methods[0]->markRefs(pool), std::out_of_range);
    EXPECT_EQ(refCounts(pool), expectedCounts(pool, {{b.utf8("run"), 1},
                                                     {b.utf8("()V"), 1},
                                                     {b.utf8("Code"), 1},
                                                     {b.utf8("LocalVariableTable"), 1},
                                                     {a, 1},
                                                     {intType, 1}}));
}

// Marks a field, a method and the class's own attributes in turn and checks the summed counts. It
// fixes which attribute bodies are followed: only SourceFile and InnerClasses add a mark beyond
// the attribute's own name.
TEST(MarkRefs, AttributeBodies) {
    ClassBuilder b;
    int32_t source = b.utf8("A.java");
    int32_t innerName = b.utf8("B");
    int32_t innerClass = b.classRef("A$B");
    int32_t anonymous = b.classRef("A$1");
    int32_t outerClass = b.classRef("A");
    // ConstantValue points at this Integer entry, which still ends at 0, as do the Class entries
    // named by Exceptions and InnerClasses.
    int32_t constant = b.entry(3, test::hex("00 00 00 07"));
    int32_t thrown = b.classRef("E");
    // The Signature body holds this index, but the model keeps that attribute as raw bytes, so the
    // text gets no mark.
    int32_t signature = b.utf8("()TT;");
    b.addField("f", "I", {b.attribute("ConstantValue", ByteWriter().u2(constant).data)});
    b.addMethod(
        "m", "()V",
        {b.attribute("Exceptions", ByteWriter().u2(1).u2(thrown).data),
         b.attribute("Synthetic", {}), b.attribute("Signature", ByteWriter().u2(signature).data)});
    b.addAttribute(b.attribute("SourceFile", ByteWriter().u2(source).data));
    // Each row is inner class, outer class, inner name and flags. The first row describes an
    // anonymous class: its outer class and name are 0, so it marks nothing. The second row marks
    // "B" once.
    b.addAttribute(b.attribute("InnerClasses", ByteWriter()
                                                   .u2(2)
                                                   .u2(anonymous)
                                                   .u2(0)
                                                   .u2(0)
                                                   .u2(0)
                                                   .u2(innerClass)
                                                   .u2(outerClass)
                                                   .u2(innerName)
                                                   .u2(9)
                                                   .data));
    auto classFile = load(b.build());
    ASSERT_TRUE(classFile);
    ConstantPool& pool = classFile->pool();

    classFile->fields[0]->markRefs(pool);
    classFile->methods[0]->markRefs(pool);
    for (auto& attribute : classFile->attributes)
        attribute->markRefs(pool);
    // ConstantValue, Exceptions, Synthetic and the generic kind mark only their names; an
    // InnerClasses row marks only its inner name, when it has one.
    EXPECT_EQ(refCounts(pool), expectedCounts(pool, {{b.utf8("f"), 1},
                                                     {b.utf8("I"), 1},
                                                     {b.utf8("ConstantValue"), 1},
                                                     {b.utf8("m"), 1},
                                                     {b.utf8("()V"), 1},
                                                     {b.utf8("Exceptions"), 1},
                                                     {b.utf8("Synthetic"), 1},
                                                     {b.utf8("Signature"), 1},
                                                     {b.utf8("SourceFile"), 1},
                                                     {source, 1},
                                                     {b.utf8("InnerClasses"), 1},
                                                     {innerName, 1}}));
}

/// A method `run` holding Code {LineNumberTable, LocalVariableTable, StackMapTable}, Synthetic,
/// Signature and Exceptions, or only the attributes that a filter should keep. The pool is the
/// same in every case, so that a filtered class can be compared byte for byte.
struct FilterFixture {
    // The nested tables share one enum with the method's own attributes, so a single list can say
    // what remains at both levels.
    enum Attr { kCode, kSynthetic, kSignature, kExceptions, kLines, kLocals, kStackMap };

    // `kept` counts only when `all` is false: a list passed without the second argument still
    // gives every attribute. An empty list with `all` false gives a method with no attributes.
    explicit FilterFixture(const std::vector<Attr>& kept = {}, bool all = true) {
        // Every attribute is built here, even one that is left out later, because building it adds
        // its name and its operands to the pool. Skipping or reordering these calls for some cases
        // would move indexes, and the byte comparison would fail for reasons unrelated to
        // filtering.
        Bytes lines = b.attribute("LineNumberTable",
                                  ByteWriter().u2(3).u2(0).u2(1).u2(1).u2(2).u2(2).u2(3).data);
        Bytes locals = localVariables(b, {{b.utf8("x"), b.utf8("I")}});
        Bytes stackMap = b.attribute("StackMapTable", test::hex("00 00"));
        Bytes synthetic = b.attribute("Synthetic", {});
        Bytes signature = b.attribute("Signature", ByteWriter().u2(b.utf8("()V")).data);
        Bytes exceptions = b.attribute("Exceptions", ByteWriter().u2(1).u2(b.classRef("E")).data);
        auto keeps = [&](Attr a) {
            return all || std::find(kept.begin(), kept.end(), a) != kept.end();
        };
        std::vector<Bytes> nested;
        // Attributes are added in this fixed order, whatever the order in `kept`, so a case may
        // list its kinds freely.
        for (auto [attr, bytes] :
             {std::pair{kLines, &lines}, {kLocals, &locals}, {kStackMap, &stackMap}}) {
            if (keeps(attr))
                nested.push_back(*bytes);
        }
        // Code is also built when it is to be dropped, for the sake of the pool. Its nested tables
        // then vanish with it, even if `kept` names them.
        Bytes code = b.code(test::hex("03 3C B1"), nested);
        std::vector<Bytes> attributes;
        for (auto [attr, bytes] : {std::pair{kCode, &code},
                                   {kSynthetic, &synthetic},
                                   {kSignature, &signature},
                                   {kExceptions, &exceptions}}) {
            if (keeps(attr))
                attributes.push_back(*bytes);
        }
        b.addMethod("run", "()V", attributes);
    }

    ClassBuilder b;
};

// Filters a loaded method and compares the written class with one built from the start with only
// the expected attributes. The list is matched against the kind name, not the name stored in the
// pool. Signature and StackMapTable both have the kind "Unknown", so "Unknown" keeps them while
// their own names do not.
TEST(FilterAttributes, KeepsTheKindsOnTheList) {
    using F = FilterFixture;
    struct Case {
        const char* label;
        KeepList keep;
        std::vector<F::Attr> kept;
    };
    // A plain list ignores case; passing true as the second argument of KeepList makes it exact.
    // Then "code" no longer matches Code, and the method loses Code together with its three
    // tables, leaving Synthetic alone.
    const Case cases[] = {
        {"an empty list drops everything", {}, {}},
        {"Code alone loses its nested tables", {"Code"}, {F::kCode}},
        {"kind names match without regard to case",
         {"CODE", "linenumbertable", "Synthetic"},
         {F::kCode, F::kLines, F::kSynthetic}},
        {"a case-sensitive list needs the exact name",
         KeepList({"code", "Synthetic"}, true),
         {F::kSynthetic}},
        {"Unknown keeps every generic kind, nested or not",
         {"Unknown", "Code", "Exceptions"},
         {F::kCode, F::kStackMap, F::kSignature, F::kExceptions}},
        {"nested kinds without Code go with it",
         {"LineNumberTable", "LocalVariableTable", "Synthetic"},
         {F::kSynthetic}},
        {"a name stored in the pool is not a kind name",
         {"Signature", "StackMapTable", "Code"},
         {F::kCode}},
        {"everything",
         {"Code", "Unknown", "Synthetic", "Exceptions", "LineNumberTable", "LocalVariableTable"},
         {F::kCode, F::kSynthetic, F::kSignature, F::kExceptions, F::kLines, F::kLocals,
          F::kStackMap}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Filtering removes attributes from the model, so each case loads a fresh class.
        auto classFile = load(FilterFixture().b.build());
        ASSERT_TRUE(classFile);
        MethodInfo& method = *classFile->methods[0];
        // The flag has to be set before filtering, or the later check that it survives the loss of
        // the Synthetic attribute would mean nothing.
        ASSERT_TRUE(method.synthetic);
        // Marking first gives the attribute names counts above 0. A filter that released a dropped
        // name such as "LineNumberTable", counted once, would bring it to 0 and empty its text,
        // and both the count and the byte comparison would show it.
        method.markRefs(classFile->pool());
        std::map<int32_t, int32_t> counts = refCounts(classFile->pool());

        method.filterAttributes(c.keep);
        // The false is needed: without it the fixture would ignore `c.kept` and build the full
        // class.
        Bytes expected = FilterFixture(c.kept, false).b.build();
        EXPECT_EQ(test::writeClass(*classFile), expected);
        // Filtering moves no reference count and leaves the flag as read.
        EXPECT_EQ(refCounts(classFile->pool()), counts);
        EXPECT_TRUE(method.synthetic);
        // Filtering again with the same list changes nothing.
        method.filterAttributes(c.keep);
        EXPECT_EQ(test::writeClass(*classFile), expected);
    }
}

// Checks that the length reported by Code follows its nested attributes. The length leaves out
// Code's own six-byte header but includes the header of each nested attribute, which gives 61
// before filtering and 23 after.
TEST(FilterAttributes, CodeShrinksByEachDroppedAttribute) {
    auto classFile = load(FilterFixture().b.build());
    ASSERT_TRUE(classFile);
    // The cast to a reference throws if the first attribute is not Code, so a wrong kind fails the
    // test here.
    auto& code = dynamic_cast<CodeAttrInfo&>(*classFile->methods[0]->attributes[0]);
    // 12 + 3 bytes of code, then LineNumberTable (6 + 14), LocalVariableTable (6 + 12) and
    // StackMapTable (6 + 2).
    EXPECT_EQ(code.attributeLength(), 15u + 20 + 18 + 8);
    // The filter is called on Code itself, so Code need not be on the list; only its nested
    // attributes are tested. StackMapTable is the one generic kind among them and stays, with its
    // 6 + 2 bytes.
    code.filterAttributes(KeepList{"Unknown"});
    EXPECT_EQ(code.attributeLength(), 15u + 8);
    EXPECT_EQ(code.attributes.size(), 1u);
}

}  // namespace
}  // namespace lexorin
