#include "classfile/attr_info.h"

#include <algorithm>
#include <memory_resource>
#include <optional>
#include <string>

#include "classfile/class_file.h"
#include "classfile/code_attr_info.h"
#include "classfile/constant_pool.h"
#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "classfile/typed_attr_info.h"
#include "platform/keep_list.h"
#include "platform/message_service.h"

namespace lexorin {

namespace {

using MakeAttrInfo = Placed<AttrInfo> (*)(ClassFile&, int32_t, uint32_t);

template <class Kind>
Placed<AttrInfo> make(ClassFile& owner, int32_t nameIndex, uint32_t length) {
    std::pmr::polymorphic_allocator<> allocator(&owner.memory());
    return Placed<AttrInfo>(allocator.new_object<Kind>(owner, nameIndex, length));
}

struct TypedKind {
    std::string_view name;
    MakeAttrInfo make;
    /// Whether the body is parsed from its stored attribute_length bytes. Code computes its own
    /// length and so reads its fields straight from the stream.
    bool framed;
};

/// The typed kinds, by the exact name that picks each; any other name gives the generic kind.
constexpr TypedKind kTypedKinds[] = {
    {CodeAttrInfo::kName, make<CodeAttrInfo>, false},
    {ConstantValueAttrInfo::kName, make<ConstantValueAttrInfo>, true},
    {ExceptionsAttrInfo::kName, make<ExceptionsAttrInfo>, true},
    {LineNumberTableAttrInfo::kName, make<LineNumberTableAttrInfo>, true},
    {SourceFileAttrInfo::kName, make<SourceFileAttrInfo>, true},
    {LocalVariableTableAttrInfo::kName, make<LocalVariableTableAttrInfo>, true},
    {InnerClassesAttrInfo::kName, make<InnerClassesAttrInfo>, true},
    {SyntheticAttrInfo::kName, make<SyntheticAttrInfo>, true},
};

const TypedKind* typedKindNamed(std::string_view name) {
    for (const TypedKind& kind : kTypedKinds) {
        if (kind.name == name)
            return &kind;
    }
    return nullptr;
}

/// The kind an attribute named by `nameIndex` is read as; false, after the message, when the
/// name is no Utf8 entry. A name that is a typed kind's, or other plain ASCII, is its own text;
/// only another one needs the entry's decoding.
bool findKind(ClassFile& classFile, int32_t nameIndex, const TypedKind*& kind) {
    std::optional<std::string_view> name = classFile.pool().utf8BytesAt(nameIndex);
    if (!name) {
        showModelMessage(Problem(ProblemId::InconsistentReference));
        return false;
    }
    kind = typedKindNamed(*name);
    if (!kind && !isPlainAscii(*name))
        kind = typedKindNamed(classFile.pool().utf8At(nameIndex)->text());
    return true;
}

/// A kind as recorded in AttributeKinds: 0 for the generic kind, else its place in kTypedKinds
/// plus one.
uint8_t kindCode(const TypedKind* kind) {
    return kind ? static_cast<uint8_t>(kind - std::begin(kTypedKinds) + 1) : 0;
}

const TypedKind* kindOfCode(uint8_t code) {
    return code == 0 ? nullptr : &kTypedKinds[code - 1];
}

/// The kind its name gives an attribute of `place`: none for a Code attribute outside a method.
const TypedKind* kindIn(AttributePlace place, const TypedKind* kind) {
    bool codeAllowed = place == AttributePlace::Method || place == AttributePlace::Code;
    return kind && kind->name == CodeAttrInfo::kName && !codeAllowed ? nullptr : kind;
}

bool checkAttribute(DataInput& input, ClassFile& classFile, AttributePlace place, bool& exact) {
    int32_t nameIndex = input.readU2();
    uint32_t length = input.readU4();
    AttributeKinds& kinds = classFile.attributeKinds();
    const TypedKind* kind = nullptr;
    size_t slot = static_cast<size_t>(nameIndex) % kinds.cachedNames.size();
    if (kinds.cachedNames[slot] == nameIndex) {
        kind = kindOfCode(kinds.cachedKinds[slot]);
    } else {
        if (!findKind(classFile, nameIndex, kind))
            return false;
        kinds.cachedNames[slot] = nameIndex;
        kinds.cachedKinds[slot] = kindCode(kind);
    }
    kind = kindIn(place, kind);
    kinds.recorded.push_back(kindCode(kind));
    if (kind && !kind->framed) {
        size_t begin = input.position();
        if (!CodeAttrInfo::checkBody(input, classFile, exact))
            return false;
        exact = exact && input.position() - begin == length;
        return true;
    }
    if (length > input.remaining())
        return false;
    input.readSpan(length);
    return true;
}

Placed<AttrInfo> readAs(MakeAttrInfo makeKind, DataInput& input, ClassFile& classFile,
                        int32_t nameIndex, uint32_t length) {
    Placed<AttrInfo> attribute = makeKind(classFile, nameIndex, length);
    if (!attribute->readBody(input))
        return nullptr;
    return attribute;
}

}  // namespace

void AttrInfo::filterAttributes(const KeepList&) {}

void AttrInfo::markRefs(ConstantPool& pool) {
    pool.markEntry(attribute_name_index);
    markBodyRefs(pool);
}

void AttrInfo::markBodyRefs(ConstantPool&) {}

bool AttrInfo::readBody(DataInput& input) {
    // A length the file cannot hold is a damaged file, not a reason to allocate it.
    if (attribute_length > input.remaining())
        return false;
    raw_ = input.readSpan(attribute_length);
    return true;
}

void AttrInfo::write(DataOutput& output) const {
    if (!output.isOpen()) {
        showModelMessage(Problem(ProblemId::NoOutputStream));
        return;
    }
    output.writeU2(static_cast<uint32_t>(attribute_name_index));
    output.writeU4(attributeLength());
    writeBody(output);
}

void AttrInfo::writeBody(DataOutput& output) const {
    output.writeBytes(raw_.data(), raw_.size());
}

Placed<AttrInfo> createAttrInfo(DataInput& input, ClassFile& classFile, AttributePlace place) {
    if (!input.isOpen()) {
        showModelMessage(Problem(ProblemId::NoInputStream));
        return nullptr;
    }
    int32_t nameIndex = input.readU2();
    uint32_t length = input.readU4();
    const TypedKind* kind = nullptr;
    AttributeKinds& kinds = classFile.attributeKinds();
    if (kinds.replaying && kinds.replayed < kinds.recorded.size()) {
        kind = kindOfCode(kinds.recorded[kinds.replayed++]);
    } else if (findKind(classFile, nameIndex, kind)) {
        kind = kindIn(place, kind);
    } else {
        return nullptr;
    }
    if (!kind)
        return readAs(make<AttrInfo>, input, classFile, nameIndex, length);
    if (!kind->framed)
        return readAs(kind->make, input, classFile, nameIndex, length);

    // A body that takes more or fewer bytes than its stored length would make the rest of the
    // class misread, or be written back different; such a body stays raw bytes.
    if (length > input.remaining())
        return nullptr;
    DataInput body = input.take(length);
    Placed<AttrInfo> typed = kind->make(classFile, nameIndex, length);
    if (typed->readBody(body) && !body.overran() && body.remaining() == 0)
        return typed;
    DataInput raw(body.contents());
    return readAs(make<AttrInfo>, raw, classFile, nameIndex, length);
}

bool readAttributes(DataInput& input, ClassFile& classFile, AttributePlace place, AttrList& list) {
    uint16_t count = input.readU2();
    list.reserve(std::min<size_t>(count, input.remaining() / 6));  // 6: an attribute's header
    for (uint16_t i = 0; i < count; ++i) {
        Placed<AttrInfo> attribute = createAttrInfo(input, classFile, place);
        if (!attribute)
            return false;
        list.push_back(std::move(attribute));
    }
    return true;
}

bool checkAttributes(DataInput& input, ClassFile& classFile, AttributePlace place, bool& exact) {
    uint16_t count = input.readU2();
    for (uint16_t i = 0; i < count; ++i) {
        if (!checkAttribute(input, classFile, place, exact))
            return false;
    }
    return true;
}

void writeAttributes(DataOutput& output, const AttrList& list) {
    output.writeU2(static_cast<uint32_t>(list.size()));
    for (const auto& attribute : list)
        attribute->write(output);
}

void filterAttributeList(AttrList& list, const KeepList& keep) {
    AttrList kept;
    for (auto& attribute : list) {
        if (keep.indexOf(std::string(attribute->kindName())) < 0)
            continue;
        attribute->filterAttributes(keep);
        kept.push_back(std::move(attribute));
    }
    list = std::move(kept);
}

}  // namespace lexorin
