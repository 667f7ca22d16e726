#include "classfile/cp_info.h"

#include <cstring>
#include <type_traits>

#include "classfile/constant_pool.h"
#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "platform/message_service.h"

namespace lexorin {

void CpInfo::markUtf8Refs(ConstantPool&) {}

void CpInfo::markEntryRefs(ConstantPool&) {}

void CpInfo::write(DataOutput& output) const {
    if (!output.isOpen()) {
        showModelMessage(Problem(ProblemId::NoOutputStream));
        return;
    }
    output.writeU1(static_cast<uint32_t>(tag_));
    writeBody(output);
}

// A count already at zero stays there, so an extra release cannot make it negative.
void CpInfo::release() {
    if (refCount_ > 0)
        --refCount_;
}

template <int Tag, int FieldCount>
void FixedCpInfo<Tag, FieldCount>::readBody(DataInput& input) {
    for (int32_t& field : fields_)
        field = input.readU2();
}

template <int Tag, int FieldCount>
void FixedCpInfo<Tag, FieldCount>::writeBody(DataOutput& output) const {
    for (int32_t field : fields_)
        output.writeU2(static_cast<uint32_t>(field));
}

// The member templates are defined in this file, so each tag and field count used elsewhere needs
// its instantiation here, or its readBody and writeBody fail to link.
template class FixedCpInfo<kTagClass, 1>;
template class FixedCpInfo<kTagString, 1>;
template class FixedCpInfo<kTagNameAndType, 2>;
template class FixedCpInfo<kTagMethodType, 1>;
template class FixedCpInfo<kTagDynamic, 2>;
template class FixedCpInfo<kTagInvokeDynamic, 2>;
template class FixedCpInfo<kTagModule, 1>;
template class FixedCpInfo<kTagPackage, 1>;

void Utf8CpInfo::readBody(DataInput& input) {
    uint16_t length = input.readU2();
    std::span<const uint8_t> content = input.readSpan(length);
    bytes_ = std::string_view(reinterpret_cast<const char*>(content.data()), content.size());
    ownBytes_.clear();
    // The input ended before the stated length. With a length of 5 and 3 bytes left, the 3 are
    // copied and two zeros added; the view moves to the copy last, because the resize may
    // reallocate the buffer.
    if (content.size() < length) {
        ownBytes_.assign(bytes_);
        ownBytes_.resize(length);  // what the file did not hold reads as zeros
        bytes_ = ownBytes_;
    }
}

void Utf8CpInfo::writeBody(DataOutput& output) const {
    // The length field is two bytes, so the content must not exceed 65535 bytes.
    output.writeU2(static_cast<uint32_t>(bytes_.size()));
    output.writeBytes(reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size());
}

void Utf8CpInfo::release() {
    CpInfo::release();
    // Without references the content is dropped. Swapping with an empty string gives up the
    // buffer, whose capacity clear() could keep.
    if (refCount_ == 0) {
        bytes_ = {};
        std::string().swap(ownBytes_);
    }
}

bool isPlainAscii(std::string_view bytes) {
    // Eight bytes at a time: a word is plain when no byte has its high bit set or is zero.
    constexpr uint64_t kLow = 0x0101010101010101;
    constexpr uint64_t kHigh = 0x8080808080808080;
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        // Subtracting 1 from a zero byte sets its high bit; bytes that had the high bit already
        // are caught by or-ing in the word itself. 0x41 gives 0x40 & 0xBE = 0 and passes, 0x00
        // gives 0xFF & 0xFF and fails. A borrow into the next byte can start only at a zero byte,
        // so it cannot spoil a plain word.
        if (((word | ((word - kLow) & ~word)) & kHigh) != 0)
            return false;
    }
    bool plain = true;
    // The last bytes, up to seven, are tested singly: less 1, 0x01 to 0x7F become 0x00 to 0x7E and
    // pass, while 0x00 wraps to 0xFF and 0x80 gives 0x7F, so both fail. An empty string counts as
    // plain.
    for (; i < bytes.size(); ++i)
        plain &= static_cast<uint8_t>(static_cast<uint8_t>(bytes[i]) - 1) < 0x7F;
    return plain;
}

void Utf8CpInfo::setBytes(std::string bytes) {
    ownBytes_ = std::move(bytes);
    // The view must be set again after the move, since it may still point at the former contents.
    bytes_ = ownBytes_;
}

void WordCpInfo::readBody(DataInput& input) {
    bytes = input.readU4();
}

void WordCpInfo::writeBody(DataOutput& output) const {
    output.writeU4(bytes);
}

void DoubleWordCpInfo::readBody(DataInput& input) {
    high_bytes = input.readU4();
    low_bytes = input.readU4();
}

void DoubleWordCpInfo::writeBody(DataOutput& output) const {
    output.writeU4(high_bytes);
    output.writeU4(low_bytes);
}

void StringCpInfo::markUtf8Refs(ConstantPool& pool) {
    pool.markEntry(string_index());
}

void RefCpInfo::readBody(DataInput& input) {
    class_index = input.readU2();
    name_and_type_index = input.readU2();
}

void RefCpInfo::writeBody(DataOutput& output) const {
    output.writeU2(static_cast<uint32_t>(class_index));
    output.writeU2(static_cast<uint32_t>(name_and_type_index));
}

// Only the name-and-type entry is marked; class_index gets no reference here.
void RefCpInfo::markEntryRefs(ConstantPool& pool) {
    pool.markEntry(name_and_type_index);
}

void NameAndTypeCpInfo::markUtf8Refs(ConstantPool& pool) {
    pool.markEntry(name_index());
    pool.markEntry(descriptor_index());
}

void MethodHandleCpInfo::readBody(DataInput& input) {
    reference_kind = input.readU1();
    reference_index = input.readU2();
}

void MethodHandleCpInfo::writeBody(DataOutput& output) const {
    output.writeU1(static_cast<uint32_t>(reference_kind));
    output.writeU2(static_cast<uint32_t>(reference_index));
}

namespace {

/// The entry of the kind `tag` names, made by `make` from the kind's std::type_identity.
template <class Owner, class Make>
Owner makeEntry(int tag, Make make) {
    switch (tag) {
        case kTagUtf8:
            return make(std::type_identity<Utf8CpInfo>{});
        case kTagInteger:
            return make(std::type_identity<IntegerCpInfo>{});
        case kTagFloat:
            return make(std::type_identity<FloatCpInfo>{});
        case kTagLong:
            return make(std::type_identity<LongCpInfo>{});
        case kTagDouble:
            return make(std::type_identity<DoubleCpInfo>{});
        case kTagClass:
            return make(std::type_identity<ClassCpInfo>{});
        case kTagString:
            return make(std::type_identity<StringCpInfo>{});
        case kTagFieldref:
            return make(std::type_identity<FieldrefCpInfo>{});
        case kTagMethodref:
            return make(std::type_identity<MethodrefCpInfo>{});
        case kTagInterfaceMethodref:
            return make(std::type_identity<InterfaceMethodrefCpInfo>{});
        case kTagNameAndType:
            return make(std::type_identity<NameAndTypeCpInfo>{});
        case kTagMethodHandle:
            return make(std::type_identity<MethodHandleCpInfo>{});
        case kTagMethodType:
            return make(std::type_identity<MethodTypeCpInfo>{});
        case kTagDynamic:
            return make(std::type_identity<DynamicCpInfo>{});
        case kTagInvokeDynamic:
            return make(std::type_identity<InvokeDynamicCpInfo>{});
        case kTagModule:
            return make(std::type_identity<ModuleCpInfo>{});
        case kTagPackage:
            return make(std::type_identity<PackageCpInfo>{});
        default:
            return nullptr;
    }
}

template <class Owner, class Make>
Owner readEntry(DataInput& input, Make make) {
    if (!input.isOpen()) {
        showModelMessage(Problem(ProblemId::NoInputStream));
        return nullptr;
    }
    Owner entry = makeEntry<Owner>(input.readU1(), make);
    if (entry)
        entry->readBody(input);
    return entry;
}

}  // namespace

std::unique_ptr<CpInfo> createCpInfo(DataInput& input) {
    return readEntry<std::unique_ptr<CpInfo>>(
        input, []<class Kind>(std::type_identity<Kind>) { return std::make_unique<Kind>(); });
}

PlacedCpInfo createCpInfo(DataInput& input, std::pmr::memory_resource& memory) {
    std::pmr::polymorphic_allocator<> allocator(&memory);
    return readEntry<PlacedCpInfo>(input, [&]<class Kind>(std::type_identity<Kind>) {
        return PlacedCpInfo(allocator.new_object<Kind>());
    });
}

// Turns each one-, two- or three-byte sequence into one UTF-16 unit, so a character beyond U+FFFF
// comes as two separately encoded surrogates. On false, `out` holds the units decoded before the
// bad sequence.
bool decodeModifiedUtf8(std::string_view bytes, std::u16string& out) {
    out.clear();
    out.reserve(bytes.size());
    size_t i = 0;
    auto continuation = [&](size_t at, char16_t& bits) {
        if (at >= bytes.size())
            return false;
        auto b = static_cast<uint8_t>(bytes[at]);
        if ((b & 0xC0) != 0x80)
            return false;
        // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0x03 << 6 | 0x29
        // = 0xE9. A three-byte lead brings 4 bits, so 4 + 12 just fill the unit.
        bits = static_cast<char16_t>(bits << 6 | (b & 0x3F));
        return true;
    };
    while (i < bytes.size()) {
        auto lead = static_cast<uint8_t>(bytes[i]);
        char16_t unit = 0;
        if (lead < 0x80) {
            unit = lead;
            i += 1;
        } else if ((lead & 0xE0) == 0xC0) {
            unit = lead & 0x1F;
            if (!continuation(i + 1, unit))
                return false;
            i += 2;
        } else if ((lead & 0xF0) == 0xE0) {
            unit = lead & 0x0F;
            if (!continuation(i + 1, unit) || !continuation(i + 2, unit))
                return false;
            i += 3;
        } else {
            return false;  // a stray continuation byte, or a lead byte the format never uses
        }
        out += unit;
    }
    return true;
}

}  // namespace lexorin
