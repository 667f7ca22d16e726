/*
 * Puts a class file together in memory for tests. Pool entries go straight into one growing
 * buffer, while fields, methods and class attributes are kept as finished byte blocks until
 * build() writes everything in the order the class-file format fixes. Making a member or an
 * attribute also adds its names to the pool, so all of that has to come before build(), which only
 * reads the state. The free functions write a parsed class or pool entry back to bytes, read hex
 * text and make a small ready class.
 */
#include "tests/support/class_builder.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "classfile/class_file.h"
#include "classfile/data_output.h"

namespace lexorin::test {

int32_t ClassBuilder::utf8(std::string_view bytes) {
    if (auto found = utf8Indexes_.find(bytes); found != utf8Indexes_.end())
        return found->second;
    int32_t index = newUtf8(bytes);
    // Only texts added here are remembered: one added by newUtf8 is not found later, so asking for
    // the same text here makes a second entry.
    utf8Indexes_.emplace(std::string(bytes), index);
    return index;
}

int32_t ClassBuilder::newUtf8(std::string_view bytes) {
    // The length field has two bytes, so a text may hold at most 65535 bytes. They are written as
    // given, with no conversion to the class file's modified UTF-8.
    return entry(1, ByteWriter().u2(static_cast<uint32_t>(bytes.size())).bytes(bytes).data);
}

int32_t ClassBuilder::entry(uint8_t tag, const Bytes& body) {
    int32_t index = nextIndex_;
    pool_.u1(tag).bytes(body);
    // Tags 5 and 6 are Long and Double: one added at index 5 makes the next entry 7, and index 6
    // stays unusable.
    nextIndex_ += (tag == 5 || tag == 6) ? 2 : 1;
    return index;
}

Bytes ClassBuilder::attribute(std::string_view name, const Bytes& body, int64_t storedLength) {
    // A given length replaces only the number in the header; the body is still written whole, so
    // the two can be made to disagree.
    uint32_t length =
        storedLength < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(storedLength);
    return ByteWriter().u2(utf8(name)).u4(length).bytes(body).data;
}

Bytes ClassBuilder::code(const Bytes& code, const std::vector<Bytes>& nested,
                         int64_t storedLength) {
    ByteWriter body;
    // Fixed max_stack of 2 and max_locals of 1, then the code with its four-byte length; the last
    // u2 is the empty exception table.
    body.u2(2).u2(1).u4(static_cast<uint32_t>(code.size())).bytes(code).u2(0);
    body.u2(static_cast<uint32_t>(nested.size()));
    for (const Bytes& attribute : nested)
        body.bytes(attribute);
    return attribute("Code", body.data, storedLength);
}

Bytes ClassBuilder::member(uint16_t access, int32_t name, int32_t descriptor,
                           const std::vector<Bytes>& attributes) {
    ByteWriter out;
    out.u2(access).u2(name).u2(descriptor).u2(static_cast<uint32_t>(attributes.size()));
    for (const Bytes& attribute : attributes)
        out.bytes(attribute);
    return out.data;
}

void ClassBuilder::addField(std::string_view name, std::string_view descriptor,
                            const std::vector<Bytes>& attributes, uint16_t access) {
    // C++ leaves open which of the two utf8 calls runs first, so do not rely on whether the name
    // or the descriptor gets the lower index.
    fields_.push_back(member(access, utf8(name), utf8(descriptor), attributes));
}

void ClassBuilder::addMethod(std::string_view name, std::string_view descriptor,
                             const std::vector<Bytes>& attributes, uint16_t access) {
    methods_.push_back(member(access, utf8(name), utf8(descriptor), attributes));
}

Bytes ClassBuilder::build() const {
    ByteWriter out;
    out.u4(magic).u2(minor).u2(major);
    // The format's count is one more than the last index, which is what nextIndex_ holds: an empty
    // pool writes 1.
    out.u2(static_cast<uint32_t>(poolCountOverride >= 0 ? poolCountOverride : nextIndex_));
    out.bytes(pool_.data);
    out.u2(accessFlags).u2(thisClass).u2(superClass);
    out.u2(static_cast<uint32_t>(interfaces.size()));
    for (uint16_t index : interfaces)
        out.u2(index);
    // All three lists have the same form, a two-byte count and then the items, and must come in
    // this order.
    for (const auto* list : {&fields_, &methods_, &classAttributes_}) {
        out.u2(static_cast<uint32_t>(list->size()));
        for (const Bytes& item : *list)
            out.bytes(item);
    }
    return out.data;
}

namespace {

template <class Part>
Bytes writePart(const Part& part) {
    Bytes written;
    DataOutput output(written);
    part.write(output);
    output.finish();
    return written;
}

}  // namespace

Bytes writeClass(const ClassFile& classFile) {
    // Parts not yet made go out as the bytes they were read from; made, they must write the
    // same, so each round trip also tests the reading and writing of every part.
    Bytes written = writePart(classFile);
    classFile.buildParts();
    EXPECT_EQ(writePart(classFile), written)
        << "the class writes otherwise once its parts are made";
    return written;
}

Bytes writeEntry(const CpInfo& entry) {
    return writePart(entry);
}

Bytes hex(std::string_view digits) {
    Bytes out;
    // The high half of a byte whose second digit has not come yet, or -1 between bytes. For "CA",
    // C leaves 12 here and A then completes 12 << 4 | 10 = 0xCA.
    int pending = -1;
    for (char c : digits) {
        int value = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        // Every character that is not a hex digit is skipped, not only blanks, even between the
        // two digits of one byte.
        if (value < 0)
            continue;
        if (pending < 0) {
            pending = value;
        } else {
            out.push_back(static_cast<uint8_t>(pending << 4 | value));
            pending = -1;
        }
    }
    if (pending >= 0)
        throw std::invalid_argument("odd number of hex digits");
    return out;
}

Bytes classWith(const std::vector<std::string>& texts) {
    ClassBuilder builder;
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Game"));
    // newUtf8 keeps equal texts apart. "Game" takes indexes 1 and 2, so two equal texts get their
    // bytes at 3 and 5 and their String entries at 4 and 6.
    for (const std::string& text : texts)
        builder.stringAt(builder.newUtf8(text));
    builder.addMethod("run", "()V");
    return builder.build();
}

}  // namespace lexorin::test
