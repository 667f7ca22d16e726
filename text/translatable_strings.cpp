#include "text/translatable_strings.h"

#include <memory>
#include <unordered_map>

#include "classfile/class_file.h"

namespace lexorin {

namespace {

/// Calls `offer(stringIndex, utf8Index, text)` for each CONSTANT_String entry, in pool order,
/// whose CONSTANT_Utf8 text is not empty and well formed.
template <class Offer>
void forEachText(const ClassFile& classFile, Offer offer) {
    const ConstantPool& pool = classFile.pool();
    std::u16string units;
    for (int32_t index = 1; index < pool.slotCount(); ++index) {
        const CpInfo* entry = pool.entryAt(index);
        if (!entry || entry->tag() != kTagString)
            continue;
        int32_t utf8Index = static_cast<const StringCpInfo*>(entry)->string_index();
        Utf8CpInfo* utf8 = pool.utf8At(utf8Index);
        if (!utf8)
            continue;
        // A text the class cannot hold as its own form (malformed bytes) is offered to nobody.
        const std::string_view text = utf8->text();
        if (!text.empty() && (isPlainAscii(text) || decodeModifiedUtf8(text, units)))
            offer(index, utf8Index, text);
    }
}

}  // namespace

void collectStrings(const ClassFile& classFile, StringList& list) {
    // Lines whose String entries name one Utf8 entry share its text: the first line's.
    std::unordered_map<int32_t, size_t> shared;
    forEachText(classFile, [&](int32_t, int32_t utf8Index, std::string_view text) {
        auto [first, added] = shared.try_emplace(utf8Index, list.count());
        if (added)
            list.add(std::string(text), data{utf8Index, {}});
        else
            list.addSharing(first->second, data{utf8Index, {}});
    });
}

std::vector<int32_t> stringEntries(const ClassFile& classFile) {
    std::vector<int32_t> entries;
    forEachText(classFile, [&](int32_t stringIndex, int32_t, std::string_view) {
        entries.push_back(stringIndex);
    });
    return entries;
}

bool replaceUtf8(ClassFile& classFile, int32_t cpIndex, std::string_view translation) {
    Utf8CpInfo* entry = classFile.pool().utf8At(cpIndex);
    if (!entry)
        return false;
    if (translation.size() > kMaxUtf8Bytes)
        return false;
    entry->setBytes(std::string(translation));
    return true;
}

}  // namespace lexorin
