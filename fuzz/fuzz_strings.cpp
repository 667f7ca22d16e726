// Lists the texts of a class from arbitrary bytes, some of them with a second String naming a
// line's entry, and saves translations as Save does: the same, another or none for lines that
// share an entry. The written class must load again and list the same lines, each with its own
// translation or, without one, its text; every entry not stored in place and every name,
// descriptor and attribute name must read as before. A save that fails must leave the class as
// it was, and a second save must write the same class. Every text, checked against itself, fails
// no check but being left unchanged.
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <tuple>

#include "classfile/constant_pool.h"
#include "classfile/data_output.h"
#include "classfile/utf8_uses.h"
#include "fuzz/fuzz_support.h"
#include "platform/output_file.h"
#include "text/line_text.h"
#include "text/string_list.h"
#include "text/translatable_strings.h"
#include "text/translated_class.h"
#include "text/translation_checks.h"

namespace {

using namespace lexorin;

// A translation made from the text itself, so the fuzzer steers it: each byte's high bit flipped
// and read as Windows-1251 (Latin becomes Cyrillic and back, so one-, two- and three-byte forms
// all occur), after a Cyrillic letter that keeps it from ever being an attribute kind's name.
std::string translationOf(const std::string& text) {
    std::string translation = "\xC0";
    for (char c : text) {
        if (c != '\0' && c != '\x80')
            translation += static_cast<char>(c ^ '\x80');
    }
    return lineTextFromAnsi(translation);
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
            if (use.kind != Utf8UseKind::StringValue && use.kind != Utf8UseKind::BootstrapArgument)
                names.emplace(index, use.kind, entry ? std::string(entry->bytes()) : "");
        }
    }
    return names;
}

/// Whether the pool cannot take one more entry.
bool poolFull(const ConstantPool& pool) {
    const CpInfo* last = pool.entryAt(pool.slotCount() - 1);
    return pool.slotCount() >= ConstantPool::kMaxSlotCount ||
           (last && (last->tag() == kTagLong || last->tag() == kTagDouble));
}

/// The class with one more CONSTANT_String entry, at the end of its pool, naming the Utf8 entry
/// `utf8Index`; none when the pool is full.
std::unique_ptr<ClassFile> withSecondString(const ClassFile& classFile, int32_t utf8Index) {
    const ConstantPool& pool = classFile.pool();
    if (poolFull(pool))
        return nullptr;
    std::vector<uint8_t> bytes = fuzz::writeToMemory(classFile);
    std::vector<uint8_t> poolBytes;
    DataOutput poolOutput(poolBytes);
    pool.write(poolOutput);
    poolOutput.finish();
    const size_t poolEnd = 8 + poolBytes.size();
    if (poolEnd > bytes.size())
        return nullptr;
    const auto count = static_cast<uint32_t>(pool.slotCount() + 1);
    bytes[8] = static_cast<uint8_t>(count >> 8);
    bytes[9] = static_cast<uint8_t>(count);
    const uint8_t entry[] = {kTagString, static_cast<uint8_t>(utf8Index >> 8),
                             static_cast<uint8_t>(utf8Index)};
    bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(poolEnd), std::begin(entry),
                 std::end(entry));
    return load(std::span<const uint8_t>(bytes));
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
    // The last byte steers the variations: a second String for some line's entry, and which
    // lines get which translation.
    const uint8_t steer = size > 0 ? data[size - 1] : 0;
    {
        StringList lines;
        collectStrings(*classFile, lines);
        if ((steer & 1) && !lines.empty()) {
            int32_t shared = lines.record(steer / 2 % lines.count()).cpIndex;
            if (std::unique_ptr<ClassFile> doubled = withSecondString(*classFile, shared))
                classFile = std::move(doubled);
        }
    }
    const std::vector<uint8_t> untranslated = fuzz::writeToMemory(*classFile);
    const auto names = namesOf(*classFile);
    const Utf8Uses uses(*classFile);
    const int32_t slotCount = classFile->pool().slotCount();
    const bool full = poolFull(classFile->pool());
    std::vector<std::string> utf8Before(static_cast<size_t>(slotCount));
    for (int32_t index = 0; index < slotCount; ++index) {
        if (const Utf8CpInfo* entry = classFile->pool().utf8At(index))
            utf8Before[static_cast<size_t>(index)] = entry->bytes();
    }

    // Each line one of three ways: the translation, the translation with one more letter, none.
    StringList list;
    collectStrings(*classFile, list);
    // A text checked against itself fails no check but, perhaps, being left unchanged.
    for (size_t p = 0; p < list.count(); ++p) {
        for (const CheckFinding& finding :
             checkTranslation(list.text(p), list.text(p), guessTextKind(list.text(p))))
            fuzz::require(finding.check == TranslationCheck::Unchanged,
                          "a text checked against itself failed a check");
        checkTranslation(list.text(p), translationOf(list.text(p)), TextKind::Ordinary);
    }
    for (size_t p = 0; p < list.count(); ++p) {
        switch ((p + steer / 2) % 3) {
            case 0:
                list.record(p).translation = translationOf(list.text(p));
                break;
            case 1:
                list.record(p).translation = translationOf(list.text(p)) + "Б";
                break;
            default:
                break;
        }
    }

    TranslatedClassWrite failed =
        writeTranslatedClass(*classFile, list, std::make_unique<FailingFile>());
    fuzz::require(failed.status == TranslatedClassWrite::Status::Failed, "a failed save succeeded");
    fuzz::require(fuzz::writeToMemory(*classFile) == untranslated,
                  "a failed save left the class changed");

    std::vector<uint8_t> translated;
    TranslatedClassWrite result = writeToMemory(*classFile, list, translated);
    fuzz::require(result.status == TranslatedClassWrite::Status::Written, "the save failed");

    // Whether a line's translation may go into its entry: only lines with that same translation
    // use it, through Strings, and no attribute the class could not read may.
    auto mayStoreInPlace = [&](size_t p) {
        const int32_t cpIndex = list.record(p).cpIndex;
        if (!uses.onlyStrings(cpIndex))
            return false;
        size_t strings = 0;
        for (const Utf8Use& use : uses.of(cpIndex))
            strings += use.kind == Utf8UseKind::StringValue;
        size_t lines = 0;
        for (size_t q = 0; q < list.count(); ++q) {
            if (list.record(q).cpIndex != cpIndex)
                continue;
            ++lines;
            if (list.record(q).translation != list.record(p).translation)
                return false;
        }
        return strings == lines;
    };
    // A damaged class may name slots past its pool's end; an entry appended there would become
    // that name, so the line is refused.
    bool slotNamed = false;
    for (int32_t index = slotCount; index <= slotCount + static_cast<int32_t>(list.count());
         ++index)
        slotNamed = slotNamed || !uses.of(index).empty();

    // What each line shows now: its own translation once applied, its text otherwise.
    std::vector<std::string> expected(list.count());
    std::vector<int32_t> cpIndexes(list.count());
    std::set<int32_t> storedInPlace;
    for (size_t p = 0; p < list.count(); ++p) {
        expected[p] = list.text(p);
        cpIndexes[p] = list.record(p).cpIndex;
    }
    size_t nextMoved = 0;
    for (size_t p : result.applied) {
        fuzz::require(!list.record(p).translation.empty(), "a line without translation applied");
        // As the class holds it: its line breaks as the original has them.
        expected[p] = textToStore(*classFile, list, p).value_or("");
        const bool moved = nextMoved < result.moved.size() && result.moved[nextMoved].position == p;
        fuzz::require(moved != mayStoreInPlace(p),
                      "a line was moved although it could be stored in place, or the other way");
        if (moved) {
            fuzz::require(result.moved[nextMoved].cpIndex >= slotCount,
                          "a moved line names an old entry");
            cpIndexes[p] = result.moved[nextMoved++].cpIndex;
        } else {
            storedInPlace.insert(list.record(p).cpIndex);
        }
    }
    fuzz::require(nextMoved == result.moved.size(), "a moved line was not applied");
    for (size_t p : result.refused) {
        fuzz::require(list.record(p).translation.size() > kMaxUtf8Bytes ||
                          (!mayStoreInPlace(p) && (full || slotNamed)),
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
    for (int32_t index = 0; index < slotCount; ++index) {
        const Utf8CpInfo* entry = reloaded->pool().utf8At(index);
        fuzz::require(!entry || storedInPlace.count(index) ||
                          entry->bytes() == utf8Before[static_cast<size_t>(index)],
                      "an entry not stored in place changed");
    }
    fuzz::require(namesOf(*reloaded) == names, "a name, descriptor or attribute name changed");

    // The model is the class as read again, so a second save writes the same class.
    fuzz::require(classFile->pool().slotCount() == slotCount, "the model kept an appended entry");
    std::vector<uint8_t> again;
    writeToMemory(*classFile, list, again);
    fuzz::require(again == translated, "a second save wrote another class");
    return 0;
}
