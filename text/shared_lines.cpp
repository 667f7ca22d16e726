/*
 * Finds what else in a class uses the CONSTANT_Utf8 entry behind each line of a list, and words
 * those uses for the user. sharedLines gathers an entry's uses from Utf8Uses into one SharedLine
 * and copies it to every line naming that entry. Bootstrap uses are followed from their method
 * handle through the constant pool, both to name the method and to recognise the one that serves
 * records. The describing functions need only the gathered result, not the class.
 */
#include "text/shared_lines.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "classfile/class_file.h"
#include "text/line_text.h"

namespace lexorin {

namespace {

/// The text of the CONSTANT_Utf8 entry at `index` in UTF-8; empty when there is none.
std::string utf8TextAt(const ConstantPool& pool, int32_t index) {
    Utf8CpInfo* entry = pool.utf8At(index);
    return entry ? utf8FromLineText(entry->text()) : std::string();
}

/// The CONSTANT_Utf8 entries naming the class and the method a CONSTANT_MethodHandle entry
/// refers to; none when it names no method.
struct MethodNames {
    // Index of the class's name, already past its CONSTANT_Class entry. handleTarget does not
    // check that this or `name` leads to a CONSTANT_Utf8 entry; bootstrapMethodName does.
    int32_t owner = 0;
    int32_t name = 0;
};

// Goes from the handle to the member reference, then to its class and its name and type. Each tag
// is checked before the cast that relies on it, since an index may lead to an entry of another
// kind.
std::optional<MethodNames> handleTarget(const ConstantPool& pool, int32_t handleIndex) {
    const CpInfo* handle = pool.entryAt(handleIndex);
    if (!handle || handle->tag() != kTagMethodHandle)
        return std::nullopt;
    const CpInfo* member =
        pool.entryAt(static_cast<const MethodHandleCpInfo*>(handle)->reference_index);
    // A method handle may also refer to a field, which names no method.
    if (!member || (member->tag() != kTagMethodref && member->tag() != kTagInterfaceMethodref))
        return std::nullopt;
    const auto* reference = static_cast<const RefCpInfo*>(member);
    const CpInfo* owner = pool.entryAt(reference->class_index);
    const CpInfo* nameAndType = pool.entryAt(reference->name_and_type_index);
    if (!owner || owner->tag() != kTagClass || !nameAndType ||
        nameAndType->tag() != kTagNameAndType)
        return std::nullopt;
    return MethodNames{static_cast<const ClassCpInfo*>(owner)->name_index(),
                       static_cast<const NameAndTypeCpInfo*>(nameAndType)->name_index()};
}

/// "ObjectMethods.bootstrap" for the method of the handle at `handleIndex`: its class without
/// the package.
std::string bootstrapMethodName(const ConstantPool& pool, int32_t handleIndex) {
    std::optional<MethodNames> target = handleTarget(pool, handleIndex);
    if (!target || !pool.utf8At(target->owner) || !pool.utf8At(target->name))
        return "#" + std::to_string(handleIndex);
    std::string owner = utf8TextAt(pool, target->owner);
    // "java/lang/runtime/ObjectMethods" becomes "ObjectMethods"; a name without a slash stays
    // whole.
    if (size_t slash = owner.rfind('/'); slash != std::string::npos)
        owner.erase(0, slash + 1);
    return owner + "." + utf8TextAt(pool, target->name);
}

// Compares the full class name, so an ObjectMethods of another package does not count.
bool isRecordBootstrap(const ConstantPool& pool, int32_t handleIndex) {
    std::optional<MethodNames> target = handleTarget(pool, handleIndex);
    return target && pool.utf8BytesAt(target->owner) == "java/lang/runtime/ObjectMethods" &&
           pool.utf8BytesAt(target->name) == "bootstrap";
}

// Keeps the items in the order they were first added, which is the order the descriptions show.
template <class Item>
void addOnce(std::vector<Item>& items, Item item) {
    if (std::find(items.begin(), items.end(), item) == items.end())
        items.push_back(std::move(item));
}

void appendList(std::string& text, std::string_view item) {
    if (!text.empty())
        text += ", ";
    text += item;
}

}  // namespace

bool listsRecordComponentNames(const ConstantPool& pool, const Utf8Uses& uses, int32_t cpIndex) {
    for (const Utf8Use& use : uses.of(cpIndex)) {
        if (use.kind == Utf8UseKind::BootstrapArgument &&
            isRecordBootstrap(pool, use.bootstrapMethod))
            return true;
    }
    return false;
}

std::vector<SharedLine> sharedLines(const ClassFile& classFile, const StringList& list) {
    const ConstantPool& pool = classFile.pool();
    const Utf8Uses uses(classFile);
    // These belong to the class as a whole, not to one entry: a single unread attribute makes
    // every line of the list a shared one.
    std::vector<std::string> unread;
    for (const UnreadAttribute& attribute : uses.unread()) {
        unread.push_back((attribute.layoutKnown ? "unreadable `" : "unknown attribute `") +
                         utf8TextAt(pool, attribute.nameIndex) + "`");
    }
    // Lines naming one entry share its uses, and an entry may be named by thousands of String
    // constants (each one a use): each entry's uses are gone through once.
    std::unordered_map<int32_t, SharedLine> byEntry;
    std::vector<SharedLine> shared;
    for (size_t position = 0; position < list.count(); ++position) {
        const int32_t cpIndex = list.record(position).cpIndex;
        auto [found, added] = byEntry.try_emplace(cpIndex);
        SharedLine& entry = found->second;
        // A later line with the same cpIndex finds the entry filled and skips the walk over its
        // uses.
        if (added) {
            entry.unreadAttributes = unread;
            for (const Utf8Use& use : uses.of(cpIndex)) {
                if (use.kind == Utf8UseKind::BootstrapArgument) {
                    addOnce(entry.bootstrapMethods, bootstrapMethodName(pool, use.bootstrapMethod));
                    // Once true it stays true, whatever bootstrap methods follow.
                    entry.recordComponentNames =
                        entry.recordComponentNames || isRecordBootstrap(pool, use.bootstrapMethod);
                } else if (use.kind != Utf8UseKind::StringValue) {
                    // StringValue is left out as the use a line stands for: an entry with no other
                    // use adds nothing here.
                    addOnce(entry.uses, use.kind);
                }
            }
        }
        // recordComponentNames needs no test of its own, as a record's bootstrap method is also in
        // bootstrapMethods.
        if (!entry.uses.empty() || !entry.bootstrapMethods.empty() ||
            !entry.unreadAttributes.empty()) {
            // A copy, since later lines may need the same entry; only the copy gets a position.
            SharedLine line = entry;
            line.position = position;
            shared.push_back(std::move(line));
        }
    }
    return shared;
}

std::string describeNames(const std::vector<Utf8UseKind>& uses) {
    std::string text;
    for (Utf8UseKind kind : uses)
        appendList(text, utf8UseName(kind));
    return text;
}

std::vector<std::string> usePhrases(const SharedLine& line) {
    std::vector<std::string> phrases;
    for (Utf8UseKind kind : line.uses)
        phrases.emplace_back(utf8UseName(kind));
    for (const std::string& method : line.bootstrapMethods)
        phrases.push_back("bootstrap argument of " + method);
    // Already worded by sharedLines, so taken as they are.
    for (const std::string& attribute : line.unreadAttributes)
        phrases.push_back(attribute);
    return phrases;
}

std::string describeUses(const SharedLine& line) {
    std::string text;
    for (const std::string& phrase : usePhrases(line))
        appendList(text, phrase);
    return text;
}

}  // namespace lexorin
