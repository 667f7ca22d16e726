// Loads a class from arbitrary bytes and writes it back. A class that loads must come back as the
// bytes it was read from, up to the end of its last attribute; the one field the model computes
// instead of keeping, a Code attribute's attribute_length, may differ only where the file's own
// value disagrees with the Code attribute's content. The parts a load leaves unmade until used
// write the same bytes made or not, and so does the class read where its bytes lie.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "classfile/code_attr_info.h"
#include "classfile/data_input.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace lexorin;

bool codeLengthsAgree(const AttrList& attributes) {
    for (const auto& attribute : attributes) {
        if (const auto* code = dynamic_cast<const CodeAttrInfo*>(attribute.get())) {
            if (code->attribute_length != code->attributeLength() ||
                !codeLengthsAgree(code->attributes)) {
                return false;
            }
        }
    }
    return true;
}

bool codeLengthsAgree(const ClassFile& classFile) {
    auto membersAgree = [](const auto& members) {
        return std::all_of(members.begin(), members.end(),
                           [](const auto& member) { return codeLengthsAgree(member->attributes); });
    };
    return membersAgree(classFile.fields) && membersAgree(classFile.methods) &&
           codeLengthsAgree(classFile.attributes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceMessages();
    std::span<const uint8_t> input(data, size);
    DataInput in(input);
    std::unique_ptr<ClassFile> classFile = load(in);
    if (!classFile)
        return 0;
    // Everything read is written again, item for item; what lay past the end of the input was
    // read as zeros and goes out as zeros.
    size_t end = in.position();
    std::vector<uint8_t> written = fuzz::writeToMemory(*classFile);
    // Written before its parts were made, then after: the same bytes.
    classFile->buildParts();
    fuzz::require(fuzz::writeToMemory(*classFile) == written,
                  "the class is written otherwise once its parts are made");
    fuzz::require(written.size() >= end, "the class is written shorter than it was read");
    fuzz::require(in.overran() || written.size() == end,
                  "the class is written longer than it was read");
    if (codeLengthsAgree(*classFile)) {
        fuzz::require(
            std::equal(input.begin(), input.begin() + static_cast<ptrdiff_t>(end), written.begin()),
            "the class does not come back byte for byte");
        fuzz::require(std::all_of(written.begin() + static_cast<ptrdiff_t>(end), written.end(),
                                  [](uint8_t b) { return b == 0; }),
                      "bytes past the end of the input are not written as zeros");
    }

    // What was written is a class in its own right, and written again it stays the same, read
    // from a copy or where its bytes lie.
    std::unique_ptr<ClassFile> again = load(std::span<const uint8_t>(written));
    fuzz::require(again != nullptr, "the written class does not load");
    fuzz::require(fuzz::writeToMemory(*again) == written, "a second round trip changes the class");
    std::unique_ptr<ClassFile> inPlace = load(input, LentBytes::Kept);
    fuzz::require(inPlace != nullptr, "a class read where its bytes lie does not load");
    fuzz::require(fuzz::writeToMemory(*inPlace) == written,
                  "a class read where its bytes lie is written otherwise");
    return 0;
}
