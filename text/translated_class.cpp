#include "text/translated_class.h"

#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <utility>

#include "classfile/class_file.h"
#include "classfile/data_output.h"
#include "classfile/utf8_uses.h"
#include "platform/output_file.h"
#include "text/line_breaks.h"
#include "text/translatable_strings.h"

namespace lexorin {

namespace {

/// What storing the translations changed in the model, so that it can be put back whole.
class ModelChanges {
  public:
    explicit ModelChanges(ClassFile& classFile)
        : classFile_(classFile), slotCount_(classFile.pool().slotCount()) {}

    /// Stores `bytes` in the entry at `cpIndex`, which only lines with this translation use.
    void replace(int32_t cpIndex, std::string bytes) {
        Utf8CpInfo* entry = classFile_.pool().utf8At(cpIndex);
        replaced_.try_emplace(cpIndex, entry->bytes());
        entry->setBytes(std::move(bytes));
    }
    /// Appends an entry holding `bytes` and points `string` at it; its index, or 0 when the
    /// pool has no slot left, or when the class (a damaged one) already names the next slot:
    /// the new entry would become what it names.
    int32_t moveTo(StringCpInfo& string, std::string bytes, const Utf8Uses& uses) {
        if (!uses.of(classFile_.pool().slotCount()).empty())
            return 0;
        int32_t index = classFile_.pool().appendUtf8(std::move(bytes));
        if (index == 0)
            return 0;
        repointed_.emplace_back(&string, string.string_index());
        string.setStringIndex(index);
        return index;
    }
    void undo() {
        for (auto it = repointed_.rbegin(); it != repointed_.rend(); ++it)
            it->first->setStringIndex(it->second);
        classFile_.pool().truncate(slotCount_);
        for (auto& [cpIndex, bytes] : replaced_)
            classFile_.pool().utf8At(cpIndex)->setBytes(std::move(bytes));
    }

  private:
    ClassFile& classFile_;
    int32_t slotCount_;
    /// The bytes each entry held before its first replacement.
    std::map<int32_t, std::string> replaced_;
    std::vector<std::pair<StringCpInfo*, int32_t>> repointed_;
};

/// The line's CONSTANT_String entry, when it still names the line's Utf8 entry.
StringCpInfo* stringEntryOf(const ClassFile& classFile, const std::vector<int32_t>& strings,
                            size_t position, int32_t cpIndex) {
    if (position >= strings.size())
        return nullptr;
    auto* entry = static_cast<StringCpInfo*>(classFile.pool().entryAt(strings[position]));
    return entry->string_index() == cpIndex ? entry : nullptr;
}

/// Which translations may be stored in the entry their line names: those of an entry that only
/// the CONSTANT_String entries of lines use, every one of those lines with that same
/// translation. Any other use (a name, another line's text, a String that is no line) would
/// change with the entry.
class InPlaceLines {
  public:
    InPlaceLines(const ClassFile& classFile, const StringList& list,
                 const std::vector<int32_t>& strings, const Utf8Uses& uses)
        : list_(list), uses_(uses), named_(list.count()) {
        for (size_t position = 0; position < list.count(); ++position) {
            int32_t cpIndex = list.record(position).cpIndex;
            named_[position] = stringEntryOf(classFile, strings, position, cpIndex) != nullptr;
            if (!named_[position])
                continue;
            Entry& entry = entries_.try_emplace(cpIndex, Entry{position, 0, true}).first->second;
            ++entry.lines;
            entry.sameTranslation =
                entry.sameTranslation &&
                list.record(position).translation == list.record(entry.firstLine).translation;
        }
    }

    bool inPlace(size_t position) const {
        int32_t cpIndex = list_.record(position).cpIndex;
        auto entry = entries_.find(cpIndex);
        if (!named_[position] || entry == entries_.end() || !entry->second.sameTranslation ||
            !uses_.onlyStrings(cpIndex))
            return false;
        std::span<const Utf8Use> uses = uses_.of(cpIndex);
        auto strings = std::count_if(uses.begin(), uses.end(), [](const Utf8Use& use) {
            return use.kind == Utf8UseKind::StringValue;
        });
        return static_cast<size_t>(strings) == entry->second.lines;
    }

  private:
    struct Entry {
        size_t firstLine = 0;
        /// The lines whose CONSTANT_String entry names it.
        size_t lines = 0;
        bool sameTranslation = true;
    };
    const StringList& list_;
    const Utf8Uses& uses_;
    /// By line: whether its CONSTANT_String entry names the line's entry.
    std::vector<bool> named_;
    std::map<int32_t, Entry> entries_;
};

}  // namespace

std::optional<std::string> textToStore(const ClassFile& classFile, const StringList& list,
                                       size_t position) {
    const data& record = list.record(position);
    const std::string& original = list.text(position);
    Utf8CpInfo* entry = classFile.pool().utf8At(record.cpIndex);
    // The entry shows another text than the line once the line shows an original that the class
    // on disk no longer holds (an earlier save wrote its translation there).
    const bool holdsOriginal = entry && entry->text() == original;
    if (!record.translation.empty()) {
        return withLineBreaksOf(record.translation, original);
    }
    if (!holdsOriginal)
        return original;  // the translation was emptied: the original goes back
    return std::nullopt;
}

bool holdsTextToStore(const ClassFile& classFile, const StringList& list) {
    for (size_t position = 0; position < list.count(); ++position) {
        if (textToStore(classFile, list, position))
            return true;
    }
    return false;
}

TranslatedClassWrite writeTranslatedClass(ClassFile& classFile, const StringList& list,
                                          std::unique_ptr<OutputFile> target) {
    TranslatedClassWrite result;
    DataOutput output(std::move(target));
    if (!output.isOpen()) {
        classFile.write(output);  // the model's own "No output stream was provided."
        return result;
    }
    // Worked out before anything changes: an entry appended below is a String's text alone.
    const Utf8Uses uses(classFile);
    const std::vector<int32_t> strings = stringEntries(classFile);
    const InPlaceLines inPlace(classFile, list, strings, uses);
    ModelChanges changes(classFile);
    for (size_t position = 0; position < list.count(); ++position) {
        const data& record = list.record(position);
        const std::optional<std::string> text = textToStore(classFile, list, position);
        if (!text)
            continue;
        std::string bytes = *text;  // a line text is already the class's form
        bool stored = false;
        if (bytes.size() <= kMaxUtf8Bytes && classFile.pool().utf8At(record.cpIndex)) {
            if (inPlace.inPlace(position)) {
                changes.replace(record.cpIndex, std::move(bytes));
                stored = true;
            } else if (StringCpInfo* string =
                           stringEntryOf(classFile, strings, position, record.cpIndex)) {
                int32_t index = changes.moveTo(*string, std::move(bytes), uses);
                stored = index != 0;
                if (stored)
                    result.moved.push_back({position, index});
            }
        }
        if (stored) {
            result.applied.push_back(position);
        } else {
            result.refused.push_back(position);
        }
    }
    classFile.write(output);
    if (output.finish()) {
        result.status = TranslatedClassWrite::Status::Written;
    } else {
        result.status = TranslatedClassWrite::Status::Failed;
        result.moved.clear();
    }
    // The model keeps the class as it was read, so that every save starts from the originals
    // and writes the same class for the same translations.
    changes.undo();
    return result;
}

}  // namespace lexorin
