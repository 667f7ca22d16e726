// What uses each CONSTANT_Utf8 entry: every use the model recognises, and bodies that do not scan.
#include "classfile/utf8_uses.h"

#include <gtest/gtest.h>

#include <set>

#include "classfile/class_file.h"
#include "tests/support/class_builder.h"
#include "tests/support/recording_message_service.h"

namespace lexorin {
namespace {

using test::Bytes;
using test::ByteWriter;
using test::ClassBuilder;
using Kind = Utf8UseKind;

/// The kinds of the uses of the entry holding `text`, each once, in the order met.
std::vector<Kind> kindsOf(const ClassFile& classFile, const Utf8Uses& uses, std::string_view text) {
    // Gathers over every entry with this text, so the result is the same whether the pool holds
    // the text once or several times. The order of first appearance is kept because the tests
    // compare whole vectors.
    std::vector<Kind> kinds;
    // Slot 0 is never an entry in a class file's pool, so the walk starts at 1. A slot that holds
    // no Utf8 entry gives null and is passed over.
    for (int32_t index = 1; index < classFile.pool().slotCount(); ++index) {
        Utf8CpInfo* entry = classFile.pool().utf8At(index);
        if (!entry || entry->bytes() != text)
            continue;
        for (const Utf8Use& use : uses.of(index)) {
            // Each use carries its own index, which has to agree with the index it was looked up
            // by.
            EXPECT_EQ(use.index, index);
            if (std::find(kinds.begin(), kinds.end(), use.kind) == kinds.end())
                kinds.push_back(use.kind);
        }
    }
    return kinds;
}

// Returns the first entry with this text, or 0 when there is none. Since 0 is never a valid pool
// index, a misspelt text in a test looks up an entry without uses instead of a wrong one.
int32_t indexOf(const ClassFile& classFile, std::string_view text) {
    for (int32_t index = 1; index < classFile.pool().slotCount(); ++index) {
        if (Utf8CpInfo* entry = classFile.pool().utf8At(index); entry && entry->bytes() == text)
            return index;
    }
    return 0;
}

/// A class that uses a Utf8 entry in every way the model knows; each text names its use. Every
/// attribute reads whole, also those whose layout names nothing and a Code kept as bytes.
Bytes classUsingEverything() {
    ClassBuilder b;
    auto u = [&](std::string_view text) { return b.utf8(text); };
    auto nameAndType = [&](std::string_view name, std::string_view descriptor) {
        // Tag 12 is a NameAndType entry. Its two texts count as referenced name and descriptor
        // through this entry alone, before any method reference or attribute points at it.
        return b.entry(12, ByteWriter().u2(u(name)).u2(u(descriptor)).data);
    };
    // Tag 19 is a Module entry and tag 20 below a Package entry, each holding just the index of
    // its name. Attributes refer to these entries and not to the text, which is why such texts are
    // expected to have two kinds: one from the pool entry, one from the attribute.
    auto module = [&](std::string_view name) { return b.entry(19, ByteWriter().u2(u(name)).data); };
    auto package = [&](std::string_view name) {
        return b.entry(20, ByteWriter().u2(u(name)).data);
    };

    // These entries give their texts a use from the pool itself, with no attribute involved.
    // "ClassName" returns later as a bootstrap argument and must still show only the one kind.
    b.classRef("ClassName");
    b.string("StringValue");
    nameAndType("ReferencedName", "ReferencedDescriptor");
    // Tag 16 is a MethodType entry, which holds the index of its descriptor.
    b.entry(16, ByteWriter().u2(u("MethodTypeDescriptor")).data);
    module("ModuleName");
    package("PackageName");
    // The header stores two-byte pool indexes of Class entries, hence the casts. Each text is
    // therefore used as a class name first and in its particular role second.
    b.thisClass = static_cast<uint16_t>(b.classRef("ThisClass"));
    b.superClass = static_cast<uint16_t>(b.classRef("SuperClass"));
    b.interfaces = {static_cast<uint16_t>(b.classRef("Interface"))};

    // An annotation with every kind of element value, arrays and annotations nested.
    Bytes annotation = ByteWriter()
                           .u2(u("AnnotationType"))
                           .u2(6)
                           .u2(u("AnnotationElementName"))
                           .u1('s')
                           .u2(u("AnnotationString"))
                           .u2(u("AnnotationElementName"))
                           .u1('e')
                           .u2(u("AnnotationEnumType"))
                           .u2(u("AnnotationEnumConstant"))
                           .u2(u("AnnotationElementName"))
                           .u1('c')
                           .u2(u("AnnotationClass"))
                           .u2(u("AnnotationElementName"))
                           .u1('I')
                           .u2(b.entry(3, ByteWriter().u4(7).data))
                           .u2(u("AnnotationElementName"))
                           .u1('[')
                           .u2(2)
                           .u1('s')
                           .u2(u("AnnotationString"))
                           .u1('Z')
                           .u2(b.entry(3, ByteWriter().u4(1).data))
                           .u2(u("AnnotationElementName"))
                           .u1('@')
                           .u2(u("AnnotationType"))
                           .u2(0)
                           .data;
    // An annotation list is a two-byte count followed by the annotations. The same bytes serve the
    // field's visible and invisible attributes and the method's parameter annotations, so those
    // repeated uses fold into one kind in kindsOf.
    Bytes annotations = ByteWriter().u2(1).bytes(annotation).data;

    // The text "Signature" is both the attribute's name and the signature it holds, so one text is
    // expected with two kinds.
    b.addField("FieldName", "FieldDescriptor",
               {b.attribute("Signature", ByteWriter().u2(u("Signature")).data),
                b.attribute("RuntimeVisibleAnnotations", annotations),
                b.attribute("RuntimeInvisibleAnnotations", annotations)});

    // One row: start 0, length 1 (the method body is one byte long), name, descriptor, slot 0.
    Bytes localVariables = ByteWriter()
                               .u2(1)
                               .u2(0)
                               .u2(1)
                               .u2(u("LocalVariableName"))
                               .u2(u("LocalVariableDescriptor"))
                               .u2(0)
                               .data;
    // The row has the same shape as above, but its fourth field is a signature instead of a
    // descriptor. The variable name is shared between both tables.
    Bytes localVariableTypes = ByteWriter()
                                   .u2(1)
                                   .u2(0)
                                   .u2(1)
                                   .u2(u("LocalVariableName"))
                                   .u2(u("LocalVariableSignature"))
                                   .u2(0)
                                   .data;
    // One type annotation per shape of target_info, each with a type_path step.
    ByteWriter typeAnnotations;
    // Pairs a target type with the bytes of its target_info, whose width depends on the type: none
    // for 0x13, one byte for 0x00, three for 0x47. For 0x40 it is itself a table: count 1, then
    // start 0, length 1 and slot 0, eight bytes in all. A width misjudged by the reader shifts
    // everything after it, so the annotation type would no longer be found.
    const std::vector<std::pair<uint8_t, Bytes>> targets = {
        {0x00, {0}},       {0x10, {0, 1}},
        {0x11, {0, 0}},    {0x13, {}},
        {0x16, {0}},       {0x17, {0, 0}},
        {0x42, {0, 0}},    {0x43, {0, 0}},
        {0x47, {0, 0, 0}}, {0x40, {0, 1, 0, 0, 0, 1, 0, 0}},
    };
    typeAnnotations.u2(static_cast<uint32_t>(targets.size()));
    for (const auto& [target, info] : targets) {
        // After the target comes a type_path of one step (kind 3, argument 0), then the annotation
        // type and zero element pairs. For 0x00 the bytes are 00 00 01 03 00, followed by the type
        // index and 00 00.
        typeAnnotations.u1(target).bytes(info).u1(1).u1(3).u1(0);
        typeAnnotations.u2(u("AnnotationType")).u2(0);
    }
    // The stack map and character range bodies are not complete tables: 00 01 FF 07 announces a
    // full frame and stops one byte into it. They must still not be listed as unread, because
    // their layouts hold no Utf8 index and nothing in them needs decoding.
    Bytes code = b.code({0xB1}, {b.attribute("LocalVariableTable", localVariables),
                                 b.attribute("LocalVariableTypeTable", localVariableTypes),
                                 b.attribute("RuntimeVisibleTypeAnnotations", typeAnnotations.data),
                                 b.attribute("StackMapTable", test::hex("00 01 FF 07")),
                                 b.attribute("StackMap", test::hex("00")),
                                 b.attribute("CharacterRangeTable", test::hex("01"))});
    // The count here is one byte, unlike most tables. The second parameter has name index 0,
    // meaning it has no name, and must not produce a use.
    Bytes parameters = ByteWriter().u1(2).u2(u("ParameterName")).u2(0).u2(0).u2(0x10).data;
    // Two parameters: the first has an empty list, the second the full one. The reader has to step
    // over the empty list correctly to reach the names.
    Bytes parameterAnnotations = ByteWriter().u1(2).u2(0).bytes(annotations).data;
    // AnnotationDefault holds a bare element value, with no annotation type or element name before
    // it. The invisible type annotations have a count of zero, which is a complete body.
    b.addMethod(
        "MethodName", "MethodDescriptor",
        {code, b.attribute("Exceptions", ByteWriter().u2(1).u2(b.classRef("ThrownException")).data),
         b.attribute("MethodParameters", parameters),
         b.attribute("RuntimeVisibleParameterAnnotations", parameterAnnotations),
         b.attribute("RuntimeInvisibleParameterAnnotations", parameterAnnotations),
         b.attribute("RuntimeInvisibleTypeAnnotations", ByteWriter().u2(0).data),
         b.attribute("AnnotationDefault", ByteWriter().u1('s').u2(u("AnnotationString")).data)});

    b.addAttribute(b.attribute("SourceFile", ByteWriter().u2(u("SourceFile")).data));
    // The first row fills outer class and simple name; the second has 0 for both, as a class
    // without them would. Those zeros must be taken as absent and not as uses of entry 0.
    b.addAttribute(b.attribute("InnerClasses", ByteWriter()
                                                   .u2(2)
                                                   .u2(b.classRef("InnerClass"))
                                                   .u2(b.classRef("OuterClass"))
                                                   .u2(u("InnerClassName"))
                                                   .u2(0)
                                                   .u2(b.classRef("InnerClass"))
                                                   .u2(0)
                                                   .u2(0)
                                                   .u2(0)
                                                   .data));
    // A record component carries its own attribute list, so this Signature is reached only by
    // descending from Record into the component.
    Bytes componentSignature = b.attribute("Signature", ByteWriter().u2(u("Signature")).data);
    b.addAttribute(b.attribute("Record", ByteWriter()
                                             .u2(1)
                                             .u2(u("RecordComponentName"))
                                             .u2(u("RecordComponentDescriptor"))
                                             .u2(1)
                                             .bytes(componentSignature)
                                             .data));
    // The version text appears twice, for the module itself and for the one it requires. The
    // export names one target module while the opened package has a target count of 0, so the
    // reader meets both a filled and an empty inner list before going on to uses and provides.
    b.addAttribute(b.attribute("Module", ByteWriter()
                                             .u2(module("ModuleName"))
                                             .u2(0)
                                             .u2(u("ModuleVersion"))
                                             .u2(1)  // requires
                                             .u2(module("RequiredModule"))
                                             .u2(0)
                                             .u2(u("ModuleVersion"))
                                             .u2(1)  // exports
                                             .u2(package("ExportedPackage"))
                                             .u2(0)
                                             .u2(1)
                                             .u2(module("TargetModule"))
                                             .u2(1)  // opens
                                             .u2(package("OpenedPackage"))
                                             .u2(0)
                                             .u2(0)
                                             .u2(1)  // uses
                                             .u2(b.classRef("UsedService"))
                                             .u2(1)  // provides
                                             .u2(b.classRef("ProvidedService"))
                                             .u2(1)
                                             .u2(b.classRef("ServiceImplementation"))
                                             .data));
    b.addAttribute(
        b.attribute("ModulePackages", ByteWriter().u2(1).u2(package("ModulePackage")).data));
    // This text gets three kinds: it names the class, it names the attribute, and it is the main
    // class. NestHost below works the same way.
    b.addAttribute(
        b.attribute("ModuleMainClass", ByteWriter().u2(b.classRef("ModuleMainClass")).data));
    b.addAttribute(b.attribute("NestHost", ByteWriter().u2(b.classRef("NestHost")).data));
    b.addAttribute(
        b.attribute("NestMembers", ByteWriter().u2(1).u2(b.classRef("NestMember")).data));
    b.addAttribute(b.attribute("PermittedSubclasses",
                               ByteWriter().u2(1).u2(b.classRef("PermittedSubclass")).data));
    // The method is given through a NameAndType entry, so its name and descriptor each have a use
    // from that entry and another from this attribute.
    b.addAttribute(b.attribute(
        "EnclosingMethod", ByteWriter()
                               .u2(b.classRef("EnclosingClass"))
                               .u2(nameAndType("EnclosingMethodName", "EnclosingMethodDescriptor"))
                               .data));
    b.addAttribute(b.attribute("Deprecated", {}));
    b.addAttribute(b.attribute("SourceDebugExtension", test::hex("53 4D 41 50")));

    // A string concatenation's recipe handed to its bootstrap method.
    int32_t concat = b.entry(10, ByteWriter()
                                     .u2(b.classRef("java/lang/invoke/StringConcatFactory"))
                                     .u2(nameAndType("makeConcatWithConstants", "()V"))
                                     .data);
    // Tag 15 is a MethodHandle entry and kind 6 a static call. RecognisesEveryUse later checks
    // that the bootstrap argument's use leads back to a handle entry.
    int32_t handle = b.entry(15, ByteWriter().u1(6).u2(concat).data);
    // Three arguments: a String, an Integer and a Class. Only the String's text is expected to
    // gain the bootstrap argument kind; "ClassName" keeps its single kind.
    b.addAttribute(b.attribute("BootstrapMethods", ByteWriter()
                                                       .u2(1)
                                                       .u2(handle)
                                                       .u2(3)
                                                       .u2(b.string("BootstrapArgument"))
                                                       .u2(b.entry(3, ByteWriter().u4(1).data))
                                                       .u2(b.classRef("ClassName"))
                                                       .data));
    // Code where the JVM ignores it, kept as bytes: its nested attributes still name entries.
    Bytes strayLocals = ByteWriter()
                            .u2(1)
                            .u2(0)
                            .u2(1)
                            .u2(u("StrayLocalName"))
                            .u2(u("LocalVariableDescriptor"))
                            .u2(0)
                            .data;
    // "StrayLocalName" occurs nowhere else in the class, so finding its use proves that the
    // attributes inside this Code were walked.
    b.addAttribute(b.code({0xB1}, {b.attribute("LocalVariableTable", strayLocals)}));
    return b.build();
}

TEST(Utf8UsesTest, RecognisesEveryUse) {
    test::RecordingMessageService messages;
    Bytes bytes = classUsingEverything();
    std::unique_ptr<ClassFile> classFile = load(bytes);
    ASSERT_NE(classFile, nullptr);
    // The exact round trip shows that the loaded model lost nothing of the input, so a missing use
    // below points at the use collection and not at loading.
    ASSERT_EQ(test::writeClass(*classFile), bytes);
    Utf8Uses uses(*classFile);

    // The order within each list matters, since vectors are compared. Kinds that come from the
    // pool entries stand first, then those from the header, members and attributes.
    const struct {
        std::string_view text;
        std::vector<Kind> kinds;
    } cases[] = {
        {"ClassName", {Kind::ClassName}},
        {"StringValue", {Kind::StringValue}},
        {"ReferencedName", {Kind::ReferencedName}},
        {"ReferencedDescriptor", {Kind::ReferencedDescriptor}},
        {"MethodTypeDescriptor", {Kind::MethodTypeDescriptor}},
        {"ModuleName", {Kind::ModuleName}},
        {"PackageName", {Kind::PackageName}},
        {"ThisClass", {Kind::ClassName, Kind::ThisClass}},
        {"SuperClass", {Kind::ClassName, Kind::SuperClass}},
        {"Interface", {Kind::ClassName, Kind::Interface}},
        {"FieldName", {Kind::FieldName}},
        {"FieldDescriptor", {Kind::FieldDescriptor}},
        {"MethodName", {Kind::MethodName}},
        {"MethodDescriptor", {Kind::MethodDescriptor}},
        {"Code", {Kind::AttributeName}},
        {"Deprecated", {Kind::AttributeName}},
        {"SourceFile", {Kind::AttributeName, Kind::SourceFile}},
        {"LocalVariableName", {Kind::LocalVariableName}},
        {"LocalVariableDescriptor", {Kind::LocalVariableDescriptor}},
        {"InnerClass", {Kind::ClassName, Kind::InnerClass}},
        {"OuterClass", {Kind::ClassName, Kind::OuterClass}},
        {"InnerClassName", {Kind::InnerClassName}},
        {"ThrownException", {Kind::ClassName, Kind::ThrownException}},
        {"Signature", {Kind::AttributeName, Kind::Signature}},
        {"LocalVariableSignature", {Kind::LocalVariableSignature}},
        {"ParameterName", {Kind::ParameterName}},
        {"AnnotationType", {Kind::AnnotationType}},
        {"AnnotationElementName", {Kind::AnnotationElementName}},
        {"AnnotationString", {Kind::AnnotationString}},
        {"AnnotationEnumType", {Kind::AnnotationEnumType}},
        {"AnnotationEnumConstant", {Kind::AnnotationEnumConstant}},
        {"AnnotationClass", {Kind::AnnotationClass}},
        {"RecordComponentName", {Kind::RecordComponentName}},
        {"RecordComponentDescriptor", {Kind::RecordComponentDescriptor}},
        {"ModuleVersion", {Kind::ModuleVersion}},
        {"RequiredModule", {Kind::ModuleName, Kind::RequiredModule}},
        {"ExportedPackage", {Kind::PackageName, Kind::ExportedPackage}},
        {"OpenedPackage", {Kind::PackageName, Kind::OpenedPackage}},
        {"TargetModule", {Kind::ModuleName, Kind::TargetModule}},
        {"UsedService", {Kind::ClassName, Kind::UsedService}},
        {"ProvidedService", {Kind::ClassName, Kind::ProvidedService}},
        {"ServiceImplementation", {Kind::ClassName, Kind::ServiceImplementation}},
        {"ModulePackage", {Kind::PackageName, Kind::ModulePackage}},
        {"ModuleMainClass", {Kind::ClassName, Kind::AttributeName, Kind::ModuleMainClass}},
        {"NestHost", {Kind::ClassName, Kind::AttributeName, Kind::NestHost}},
        {"NestMember", {Kind::ClassName, Kind::NestMember}},
        {"PermittedSubclass", {Kind::ClassName, Kind::PermittedSubclass}},
        {"EnclosingClass", {Kind::ClassName, Kind::EnclosingClass}},
        {"EnclosingMethodName", {Kind::ReferencedName, Kind::EnclosingMethodName}},
        {"EnclosingMethodDescriptor",
         {Kind::ReferencedDescriptor, Kind::EnclosingMethodDescriptor}},
        {"BootstrapArgument", {Kind::StringValue, Kind::BootstrapArgument}},
        {"StrayLocalName", {Kind::LocalVariableName}},
    };
    std::set<Kind> covered;
    for (const auto& c : cases) {
        EXPECT_EQ(kindsOf(*classFile, uses, c.text), c.kinds) << c.text;
        covered.insert(c.kinds.begin(), c.kinds.end());
        // An entry counts as used by Strings alone even when such a String is also a bootstrap
        // argument. In this table StringValue comes first wherever it occurs, so testing the first
        // kind is enough.
        EXPECT_EQ(uses.onlyStrings(indexOf(*classFile, c.text)), c.kinds[0] == Kind::StringValue)
            << c.text;
    }
    // Two uses are expected: the String entry first, the bootstrap argument second. The second
    // one's bootstrapMethod is a pool index leading to the method handle, not a position in the
    // BootstrapMethods table.
    std::span<const Utf8Use> argument = uses.of(indexOf(*classFile, "BootstrapArgument"));
    ASSERT_EQ(argument.size(), 2u);
    const auto* handle = classFile->pool().entryAt(argument[1].bootstrapMethod);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->tag(), kTagMethodHandle);
    EXPECT_TRUE(uses.unread().empty());
    // Fails for any kind up to BootstrapArgument that no case above covers, so a new kind needs
    // its own case. The loop ends at that enumerator, so a kind added after it would go unchecked.
    for (int kind = 0; kind <= static_cast<int>(Kind::BootstrapArgument); ++kind) {
        EXPECT_TRUE(covered.count(static_cast<Kind>(kind))) << utf8UseName(Kind(kind));
    }
    EXPECT_TRUE(messages.messages.empty());
}

TEST(Utf8UsesTest, NamesEachUseForTheUser) {
    // Inserting a name already in the set reports false, so two kinds sharing one name fail the
    // check and the message shows which name it was.
    std::set<std::string_view> names;
    for (int kind = 0; kind <= static_cast<int>(Kind::BootstrapArgument); ++kind) {
        std::string_view name = utf8UseName(static_cast<Kind>(kind));
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << name;
    }
    EXPECT_EQ(utf8UseName(Kind::MethodName), "method name");
    EXPECT_EQ(utf8UseName(Kind::ClassName), "class name");
}

// A body that does not read whole by its layout names nothing and is listed as unreadable; one
// whose layout is not known is listed as unknown. Either way the class is written back as it
// was, and no entry counts as used by Strings alone any more: the body may name any.
TEST(Utf8UsesTest, AttributesThatDoNotReadAreListed) {
    // Each body is built by a function that gets the builder, so it can add the pool entries it
    // needs, and the index of the victim, which it places where a name would be read.
    const struct {
        const char* what;
        std::string_view name;
        Bytes (*body)(ClassBuilder&, int32_t victim);
        /// Whether the victim is still used through something that reads well.
        std::vector<Kind> kinds;
        /// The attributes listed, by name, and whether each layout is known.
        std::vector<std::pair<std::string_view, bool>> unread;
    } cases[] = {
        {"trailing byte",
         "Signature",
         [](ClassBuilder&, int32_t v) { return ByteWriter().u2(v).u1(0).data; },
         {},
         {{"Signature", true}}},
        {"rows missing",
         "LocalVariableTypeTable",
         [](ClassBuilder&, int32_t v) {
             // Two rows are announced and one is given. The first row is complete and names the
             // victim twice, yet none of it may be reported: a body counts whole or not at all.
             return ByteWriter().u2(2).u2(0).u2(0).u2(v).u2(v).u2(0).data;
         },
         {},
         {{"LocalVariableTypeTable", true}}},
        {"unknown element tag in a second annotation",
         "RuntimeInvisibleAnnotations",
         [](ClassBuilder& b, int32_t v) {
             // The first annotation is well formed and uses the victim as element name and string.
             // The unknown tag 'x' in the second one makes the whole attribute unreadable, so the
             // uses already met in the first must be dropped too.
             return ByteWriter()
                 .u2(2)
                 .u2(b.utf8("LKeep;"))
                 .u2(1)
                 .u2(v)
                 .u1('s')
                 .u2(v)
                 .u2(b.utf8("LA;"))
                 .u2(1)
                 .u2(v)
                 .u1('x')
                 .u2(v)
                 .data;
         },
         {},
         {{"RuntimeInvisibleAnnotations", true}}},
        {"unknown type annotation target",
         "RuntimeInvisibleTypeAnnotations",
         [](ClassBuilder&, int32_t v) {
             // With an unknown target the width of its target_info is unknown too, so the place of
             // the annotation type cannot be determined.
             return ByteWriter().u2(1).u1(0x99).u1(0).u2(v).u2(0).data;
         },
         {},
         {{"RuntimeInvisibleTypeAnnotations", true}}},
        {"parameters missing",
         "RuntimeVisibleParameterAnnotations",
         [](ClassBuilder&, int32_t v) { return ByteWriter().u1(2).u2(1).u2(v).u2(0).data; },
         {},
         {{"RuntimeVisibleParameterAnnotations", true}}},
        {"nested deeper than the bound",
         "RuntimeInvisibleAnnotations",
         [](ClassBuilder& b, int32_t v) {
             // This body is complete: 300 arrays of one element each, wrapped around a string. It
             // is refused for its depth alone, so the number must stay above the reader's nesting
             // bound.
             ByteWriter body;
             body.u2(1).u2(b.utf8("LDeepType;")).u2(1).u2(b.utf8("deepElem"));
             for (int i = 0; i < 300; ++i)
                 body.u1('[').u2(1);
             return body.u1('s').u2(v).data;
         },
         {},
         {{"RuntimeInvisibleAnnotations", true}}},
        {"component missing",
         "Record",
         [](ClassBuilder&, int32_t v) { return ByteWriter().u2(2).u2(v).u2(v).u2(0).data; },
         {},
         {{"Record", true}}},
        {"module cut short",
         "Module",
         [](ClassBuilder&, int32_t v) { return ByteWriter().u2(0).u2(0).u2(v).u2(1).data; },
         {},
         {{"Module", true}}},
        {"class list cut short",
         "NestMembers",
         [](ClassBuilder& b, int32_t v) {
             // Two members are announced and one is given. The Class entry made here is a sound
             // use in itself, so the victim stays a class name but does not become a nest member.
             return ByteWriter().u2(2).u2(b.entry(7, ByteWriter().u2(v).data)).data;
         },
         {Kind::ClassName},
         {{"NestMembers", true}}},
        {"bootstrap arguments cut short",
         "BootstrapMethods",
         [](ClassBuilder& b, int32_t v) {
             // One of two arguments is missing, so the bootstrap argument use is dropped while the
             // String entry's own use remains.
             return ByteWriter().u2(1).u2(0).u2(2).u2(b.stringAt(v)).data;
         },
         {Kind::StringValue},
         {{"BootstrapMethods", true}}},
        {"typed kind kept as bytes",
         "SourceFile",
         [](ClassBuilder&, int32_t v) { return ByteWriter().u2(v).u1(0).data; },
         {},
         {{"SourceFile", true}}},
        {"only the broken attribute inside a record component",
         "Record",
         [](ClassBuilder& b, int32_t v) {
             // The nested attribute states its own length, so the reader can pass over its bad
             // body and finish the record. The component name therefore still counts, and only the
             // Signature is listed.
             Bytes broken = b.attribute("Signature", ByteWriter().u2(v).u1(0).data);
             return ByteWriter().u2(1).u2(v).u2(b.utf8("I")).u2(1).bytes(broken).data;
         },
         {Kind::RecordComponentName},
         {{"Signature", true}}},
        {"a layout not known",
         "SourceID",
         [](ClassBuilder&, int32_t v) { return ByteWriter().u2(v).data; },
         {},
         {{"SourceID", false}}},
        {"a layout not known inside a record component",
         "Record",
         [](ClassBuilder& b, int32_t v) {
             // Same shape as the broken Signature above, but listed with its layout as unknown.
             Bytes unknown = b.attribute("CompilationID", ByteWriter().u2(v).data);
             return ByteWriter().u2(1).u2(v).u2(b.utf8("I")).u2(1).bytes(unknown).data;
         },
         {Kind::RecordComponentName},
         {{"CompilationID", false}}},
        {"Code kept as bytes with a broken table inside",
         "Code",
         [](ClassBuilder& b, int32_t v) {
             // Written out by hand: stack 1, locals 1, code length 1, the return instruction, no
             // exception rows, one attribute. The inner table promises a row and holds only two
             // bytes, so it is listed while the Code around it is not.
             Bytes broken = b.attribute("LocalVariableTable", ByteWriter().u2(1).u2(v).data);
             return ByteWriter().u2(1).u2(1).u4(1).u1(0xB1).u2(0).u2(1).bytes(broken).data;
         },
         {},
         {{"LocalVariableTable", true}}},
        {"an attribute in a record component named by no Utf8 entry",
         "Record",
         [](ClassBuilder& b, int32_t v) {
             // The attribute's name index leads to a Class entry, so there is no name to list it
             // under. The failure goes to the Record as a whole, and the component name is lost
             // with it, unlike in the case of the broken Signature.
             return ByteWriter().u2(1).u2(v).u2(b.utf8("I")).u2(1).u2(b.classRef("X")).u4(0).data;
         },
         {},
         {{"Record", true}}},
        {"a layout naming nothing, whatever it holds",
         "StackMapTable",
         [](ClassBuilder&, int32_t v) { return ByteWriter().u2(v).u1(0xFF).data; },
         {},
         {}},
    };
    for (const auto& c : cases) {
        test::RecordingMessageService messages;
        ClassBuilder b;
        b.thisClass = static_cast<uint16_t>(b.classRef("Game"));
        int32_t victim = b.utf8("Victim");
        // Nothing refers to this entry, which shows below that the answer of onlyStrings is
        // withdrawn for the whole pool and not just for entries near the bad attribute.
        int32_t unused = b.utf8("Unused");
        b.addAttribute(b.attribute(c.name, c.body(b, victim)));
        Bytes bytes = b.build();
        std::unique_ptr<ClassFile> classFile = load(bytes);
        ASSERT_NE(classFile, nullptr) << c.what;
        EXPECT_EQ(test::writeClass(*classFile), bytes) << c.what;
        Utf8Uses uses(*classFile);
        EXPECT_EQ(kindsOf(*classFile, uses, "Victim"), c.kinds) << c.what;
        // The attribute's own name is read from its header, so it remains a use however bad the
        // body is.
        EXPECT_EQ(kindsOf(*classFile, uses, c.name), std::vector<Kind>{Kind::AttributeName})
            << c.what;
        // Turns the names expected into pool indexes, the form in which attributes are listed. In
        // the nested cases this is the inner attribute's name.
        std::vector<UnreadAttribute> unread;
        for (const auto& [name, layoutKnown] : c.unread)
            unread.push_back({indexOf(*classFile, name), layoutKnown});
        EXPECT_EQ(std::vector<UnreadAttribute>(uses.unread().begin(), uses.unread().end()), unread)
            << c.what;
        // One listed attribute is enough to make this false, even for the cut bootstrap arguments,
        // where StringValue is the victim's only known use. With nothing listed it is true, also
        // for an entry without any uses.
        EXPECT_EQ(uses.onlyStrings(victim), c.unread.empty()) << c.what;
        EXPECT_EQ(uses.onlyStrings(unused), c.unread.empty()) << c.what;
    }
}

// Indexes that name no entry, or an entry of another kind, are uses of nothing that matters.
TEST(Utf8UsesTest, IndexesOutsideThePoolAreHarmless) {
    test::RecordingMessageService messages;
    ClassBuilder b;
    b.thisClass = 999;
    // An Integer entry where a Class is expected: the index is valid but leads to no class name.
    b.superClass = static_cast<uint16_t>(b.entry(3, ByteWriter().u4(0).data));
    b.addAttribute(b.attribute("NestMembers", ByteWriter().u2(2).u2(0).u2(999).data));
    b.addAttribute(b.attribute("EnclosingMethod", ByteWriter().u2(999).u2(999).data));
    b.addAttribute(b.attribute("Signature", ByteWriter().u2(999).data));
    Bytes bytes = b.build();
    std::unique_ptr<ClassFile> classFile = load(bytes);
    ASSERT_NE(classFile, nullptr);
    Utf8Uses uses(*classFile);
    // A Signature holds a Utf8 index directly, so the use is recorded without looking the entry
    // up. The other attributes and the header reach a text only through a Class or NameAndType
    // entry, and there is none at 999 to follow.
    EXPECT_EQ(uses.of(999).size(), 1u) << "the signature names it, nothing else can";
    EXPECT_TRUE(uses.of(0).empty());
    EXPECT_TRUE(uses.of(-1).empty());
}

}  // namespace
}  // namespace lexorin
