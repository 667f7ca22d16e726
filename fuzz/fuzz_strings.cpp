// Lists the texts of a class from arbitrary bytes and saves a translation for each, as Save
// does. The written class must load again, list the same lines with each translation where its
// text was, and keep every name, descriptor and attribute name as it read before; a save that
// fails must leave the class as it was, and a second save must append nothing.
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <tuple>

#include "classfile/constant_pool.h"
#include "classfile/utf8_uses.h"
#include "fuzz/fuzz_support.h"
#include "platform/output_file.h"
#include "text/string_list.h"
#include "text/translatable_strings.h"
#include "text/translated_class.h"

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

/// Takes every byte and then fails, as a full disk does.
class FailingFile final : public OutputFile {
  public:
    void write(const uint8_t*, size_t) override {}
    bool commit() override { return false; }
};

/// Every use other than a CONSTANT_String's text, with the bytes of the entry it names.
std::set<std::tuple<int32_t, Utf8UseKind, std::string>> namesOf(const ClassFile& classFile) {
    std::set<std::tuple<int32_t, Utf8UseKind, std::string>> names;
    Utf8Uses uses(classFile);
    for (int32_t index = 0; index < classFile.pool().slotCount(); ++index) {
        const Utf8CpInfo* entry = classFile.pool().utf8At(index);
        for (const Utf8Use& use : uses.of(index)) {
            if (use.kind != Utf8UseKind::StringValue)
                names.emplace(index, use.kind, entry ? std::string(entry->bytes()) : "");
        }
    }
    return names;
}

TranslatedClassWrite writeToMemory(ClassFile& classFile, const StringList& list,
                                   std::vector<uint8_t>& sink) {
    sink.clear();
    return writeTranslatedClass(classFile, list, createMemoryFile(sink));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceMessages();
    std::unique_ptr<ClassFile> classFile = load(std::span<const uint8_t>(data, size));
    if (!classFile)
        return 0;
    const std::vector<uint8_t> untranslated = fuzz::writeToMemory(*classFile);
    const auto names = namesOf(*classFile);
    const Utf8Uses uses(*classFile);
    const int32_t slotCount = classFile->pool().slotCount();

    StringList list;
    collectStrings(*classFile, list);
    for (size_t p = 0; p < list.count(); ++p)
        list.record(p).translation = translationOf(list.text(p));

    TranslatedClassWrite failed =
        writeTranslatedClass(*classFile, list, std::make_unique<FailingFile>());
    fuzz::require(failed.status == TranslatedClassWrite::Status::Failed, "a failed save succeeded");
    fuzz::require(fuzz::writeToMemory(*classFile) == untranslated,
                  "a failed save left the class changed");

    std::vector<uint8_t> translated;
    TranslatedClassWrite result = writeToMemory(*classFile, list, translated);
    fuzz::require(result.status == TranslatedClassWrite::Status::Written, "the save failed");

    // What each line shows now: a moved line its own translation; a line written in place the
    // translation stored last into its entry, as every line naming that entry does.
    std::vector<std::string> expected(list.count());
    std::vector<int32_t> cpIndexes(list.count());
    for (size_t p = 0; p < list.count(); ++p) {
        expected[p] = list.text(p);
        cpIndexes[p] = list.record(p).cpIndex;
    }
    size_t nextMoved = 0;
    for (size_t p : result.applied) {
        bool shared = !uses.onlyStrings(list.record(p).cpIndex);
        fuzz::require(
            shared == (nextMoved < result.moved.size() && result.moved[nextMoved].position == p),
            "a line was moved although its entry is no name, or the other way");
        if (nextMoved < result.moved.size() && result.moved[nextMoved].position == p) {
            fuzz::require(result.moved[nextMoved].cpIndex >= slotCount,
                          "a moved line names an old entry");
            cpIndexes[p] = result.moved[nextMoved++].cpIndex;
            expected[p] = list.record(p).translation;
            continue;
        }
        for (size_t q = 0; q < list.count(); ++q) {
            if (list.record(q).cpIndex == list.record(p).cpIndex)
                expected[q] = list.record(p).translation;
        }
    }
    fuzz::require(nextMoved == result.moved.size(), "a moved line was not applied");
    const ConstantPool& pool = classFile->pool();
    const CpInfo* last = pool.entryAt(pool.slotCount() - 1);
    bool poolFull = pool.slotCount() == ConstantPool::kMaxSlotCount ||
                    (last && (last->tag() == kTagLong || last->tag() == kTagDouble));
    // A damaged class may name slots past its pool's end; an entry appended there would become
    // that name, so the line is refused.
    bool slotNamed = false;
    for (int32_t index = slotCount; index <= slotCount + static_cast<int32_t>(list.count());
         ++index)
        slotNamed = slotNamed || !uses.of(index).empty();
    for (size_t p : result.refused) {
        fuzz::require(encodeClassUtf8(list.record(p).translation).size() > kMaxUtf8Bytes ||
                          (!uses.onlyStrings(list.record(p).cpIndex) && (poolFull || slotNamed)),
                      "a translation that fits was refused");
    }

    std::unique_ptr<ClassFile> reloaded = load(std::span<const uint8_t>(translated));
    fuzz::require(reloaded != nullptr, "the translated class does not load");
    fuzz::require(
        reloaded->pool().slotCount() == slotCount + static_cast<int32_t>(result.moved.size()),
        "the pool grew by other than the moved lines");
    StringList after;
    collectStrings(*reloaded, after);
    fuzz::require(after.count() == list.count(), "the translated class lists other lines");
    for (size_t p = 0; p < list.count(); ++p) {
        fuzz::require(after.record(p).cpIndex == cpIndexes[p], "a line names another entry");
        fuzz::require(after.text(p) == expected[p], "a line does not show its translation");
    }
    fuzz::require(namesOf(*reloaded) == names, "a name, descriptor or attribute name changed");

    // Saved again with the lines naming their own entries, nothing more is appended.
    for (const MovedLine& line : result.moved)
        list.record(line.position).cpIndex = line.cpIndex;
    std::vector<uint8_t> again;
    TranslatedClassWrite second = writeToMemory(*classFile, list, again);
    fuzz::require(second.moved.empty() && classFile->pool().slotCount() ==
                                              slotCount + static_cast<int32_t>(result.moved.size()),
                  "a second save appended entries");
    return 0;
}
