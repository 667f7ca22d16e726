#include "classfile/class_file.h"

#include <algorithm>

#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "platform/message_service.h"

namespace lexorin {

namespace {

constexpr uint32_t kMagic = 0xCAFEBABE;

}  // namespace

bool ClassFile::read(DataInput& input, LentBytes lent) {
    if (input.readsLentBytes() && lent == LentBytes::Kept) {
        // Read where they are: the caller keeps them for the class's life.
    } else if (input.readsLentBytes()) {
        // One copy into the class's own memory, beside the parts made from it.
        std::span<const uint8_t> lent = input.contents();
        auto* copy = static_cast<uint8_t*>(memory_.allocate(std::max<size_t>(lent.size(), 1), 1));
        std::copy(lent.begin(), lent.end(), copy);
        input.readFrom({copy, lent.size()});
    } else {
        images_.push_back(input.detachBytes());
    }
    magic = input.readU4();
    minor_version = input.readU2();
    major_version = input.readU2();
    if (magic != kMagic) {
        showModelMessage(Problem(ProblemId::NotAClassFile));
        return false;
    }
    if (!readPool(input))
        return false;
    access_flags = input.readU2();
    this_class = input.readU2();
    super_class = input.readU2();
    uint16_t interfaceCount = input.readU2();
    interfaces.resize(interfaceCount);
    for (int32_t& index : interfaces)
        index = input.readU2();
    return readParts(input);
}

bool ClassFile::readParts(DataInput& input) {
    const size_t begin = input.position();
    bool exact = true;
    if (!checkMembers(input, AttributePlace::Field, exact) ||
        !checkMembers(input, AttributePlace::Method, exact) ||
        !checkAttributes(input, *this, AttributePlace::Class, exact)) {
        return false;
    }
    std::span<const uint8_t> image = input.contents();
    // partsImage_ runs to the end of the input, while partsBytes_ stops where the check stopped.
    // With parts from 500 to 900 in a 910-byte image they hold 410 and 400 bytes, and write leaves
    // out the last 10.
    partsImage_ = image.subspan(begin);
    partsBytes_ = image.subspan(begin, input.position() - begin);
    partsBuilt_ = false;
    // Parts that would not go out as the bytes they came from (a Code attribute's stored length
    // that its content contradicts, bytes missing at the end and read as zeros) are made now,
    // so that the class is written as its parts say.
    if (!exact || input.overran())
        buildParts();
    return true;
}

bool ClassFile::checkMembers(DataInput& input, AttributePlace place, bool& exact) {
    uint16_t count = input.readU2();
    for (uint16_t i = 0; i < count; ++i) {
        input.readU2();  // access_flags
        input.readU2();  // name_index
        input.readU2();  // descriptor_index
        if (!checkAttributes(input, *this, place, exact))
            return false;
    }
    return true;
}

void ClassFile::buildParts() const {
    if (partsBuilt_)
        return;
    // Set before reading starts, so a nested call returns at once.
    partsBuilt_ = true;
    // A class is only ever made by a load, never as a const object: making its parts fills in
    // what it already holds.
    auto& self = const_cast<ClassFile&>(*this);
    self.attributeKinds_.replaying = true;
    DataInput input(partsImage_);
    // The order must match readParts: recorded kinds are replayed by position, not by name.
    self.readMembers(input, fields.stored()) && self.readMembers(input, methods.stored()) &&
        readAttributes(input, self, AttributePlace::Class, attributes.stored());
    self.attributeKinds_.replaying = false;
    self.attributeKinds_.recorded.clear();
}

bool ClassFile::readPool(DataInput& input) {
    pool_ = ConstantPool::read(*this, input);
    return pool_ != nullptr;
}

template <class Member>
bool ClassFile::readMembers(DataInput& input, std::vector<Placed<Member>>& members) {
    uint16_t count = input.readU2();
    // The count is capped by what the input can hold: 65535 claimed members with 80 bytes left
    // reserve room for 10.
    members.reserve(std::min<size_t>(count, input.remaining() / 8));  // 8: a member's fixed part
    for (uint16_t i = 0; i < count; ++i) {
        Placed<Member> member(
            std::pmr::polymorphic_allocator<>(&memory_).new_object<Member>(*this));
        if (!member->read(input))
            return false;
        members.push_back(std::move(member));
    }
    return true;
}

void ClassFile::write(DataOutput& output) const {
    if (!output.isOpen()) {
        showModelMessage(Problem(ProblemId::NoOutputStream));
        return;
    }
    output.writeU4(magic);
    output.writeU2(static_cast<uint32_t>(minor_version));
    output.writeU2(static_cast<uint32_t>(major_version));
    pool_->write(output);
    output.writeU2(static_cast<uint32_t>(access_flags));
    output.writeU2(static_cast<uint32_t>(this_class));
    output.writeU2(static_cast<uint32_t>(super_class));
    output.writeU2(static_cast<uint32_t>(interfaces.size()));
    for (int32_t index : interfaces)
        output.writeU2(static_cast<uint32_t>(index));
    if (!partsBuilt_) {
        output.writeBytes(partsBytes_.data(), partsBytes_.size());
        return;
    }
    output.writeU2(static_cast<uint32_t>(fields.stored().size()));
    for (const auto& field : fields.stored())
        field->write(output);
    output.writeU2(static_cast<uint32_t>(methods.stored().size()));
    for (const auto& method : methods.stored())
        method->write(output);
    writeAttributes(output, attributes.stored());
}

namespace {

std::unique_ptr<ClassFile> loadFrom(DataInput& input, LentBytes lent) {
    if (!input.isOpen()) {
        showModelMessage(Problem(ProblemId::NoInputStream));
        return nullptr;
    }
    auto classFile = std::make_unique<ClassFile>(input.contents().size());
    if (!classFile->read(input, lent))
        return nullptr;
    return classFile;
}

}  // namespace

std::unique_ptr<ClassFile> load(DataInput& input) {
    return loadFrom(input, LentBytes::Copied);
}

// The input ends with this call; the class outlives it because read has already copied or taken
// over the bytes.
std::unique_ptr<ClassFile> load(const std::filesystem::path& path) {
    DataInput input(path);
    return load(input);
}

std::unique_ptr<ClassFile> load(std::span<const uint8_t> bytes, LentBytes lent) {
    DataInput input(bytes);
    return loadFrom(input, lent);
}

}  // namespace lexorin
