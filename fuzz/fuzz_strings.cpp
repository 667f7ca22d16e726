// Lists the texts of a class from arbitrary bytes and stores a translation for each, as Save
// does. The written class must load again, list the same lines with each translation where its
// text was, and differ from the untranslated class in nothing but the translated entries.
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "app/string_list.h"
#include "app/translatable_strings.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace lexorin;

// A translation made from the text itself, so the fuzzer steers it: each byte's high bit flipped
// (Latin becomes Cyrillic and back, so one-, two- and three-byte forms all occur), after a Cyrillic
// letter that keeps it from ever being an attribute kind's name. Zero bytes are left out: the
// translation box never holds one.
std::string translationOf(const std::string& text) {
    std::string translation = "\xC0";
    for (char c : text) {
        if (c != '\0' && c != '\x80')
            translation += static_cast<char>(c ^ '\x80');
    }
    return translation;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceMessages();
    std::unique_ptr<ClassFile> classFile = load(std::span<const uint8_t>(data, size));
    if (!classFile)
        return 0;
    const std::vector<uint8_t> untranslated = fuzz::writeToMemory(*classFile);

    StringList list;
    collectStrings(*classFile, list);
    std::vector<std::string> expected(list.count());
    for (size_t p = 0; p < list.count(); ++p)
        expected[p] = list.text(p);

    std::map<int32_t, std::string> originalBytes;
    for (size_t p = 0; p < list.count(); ++p) {
        int32_t cpIndex = list.record(p).cpIndex;
        std::string translation = translationOf(list.text(p));
        Utf8CpInfo* entry = classFile->pool().utf8At(cpIndex);
        fuzz::require(entry != nullptr, "a listed line names no CONSTANT_Utf8 entry");
        originalBytes.emplace(cpIndex, entry->bytes());
        if (!replaceUtf8(*classFile, cpIndex, translation)) {
            fuzz::require(encodeClassUtf8(translation).size() > kMaxUtf8Bytes,
                          "a translation that fits was refused");
            continue;
        }
        // Lines naming the same entry show the translation stored last.
        for (size_t q = 0; q < list.count(); ++q) {
            if (list.record(q).cpIndex == cpIndex)
                expected[q] = translation;
        }
    }

    const std::vector<uint8_t> translated = fuzz::writeToMemory(*classFile);
    std::unique_ptr<ClassFile> reloaded = load(std::span<const uint8_t>(translated));
    fuzz::require(reloaded != nullptr, "the translated class does not load");
    StringList after;
    collectStrings(*reloaded, after);
    fuzz::require(after.count() == list.count(), "the translated class lists other lines");
    for (size_t p = 0; p < list.count(); ++p) {
        fuzz::require(after.record(p).cpIndex == list.record(p).cpIndex,
                      "a line names another entry after translation");
        fuzz::require(after.text(p) == expected[p], "a line does not show its translation");
    }

    // Put the old bytes back: what is left must be the untranslated class, byte for byte.
    for (const auto& [cpIndex, bytes] : originalBytes)
        reloaded->pool().utf8At(cpIndex)->setBytes(bytes);
    fuzz::require(fuzz::writeToMemory(*reloaded) == untranslated,
                  "translating changed more than the translated entries");
    return 0;
}
