/*
 * Collects, for each line of a class's string list, where the code loads it, which call receives
 * it and which lines are loaded nearby. lineContexts first ties constant pool entries to line
 * positions, then walks the loads one method at a time, asking TextFlows for the receiver and
 * markOf for its mark. The remaining functions turn a finished context into readable text; they
 * also use the location and openings, which lineContexts leaves unset.
 */
#include "text/line_context.h"

#include <algorithm>

#include "classfile/class_file.h"
#include "classfile/string_loads.h"
#include "text/translatable_strings.h"

namespace lexorin {

namespace {

constexpr size_t kNoLine = SIZE_MAX;

std::string descriptorOf(const ClassFile& classFile, const StringLoad& load) {
    // load.member is an index into fields or into methods depending on the kind, so the kind must
    // be tested before either table is read.
    const bool field = load.kind == StringLoadKind::FieldConstant;
    const int32_t index = field ? classFile.fields[load.member]->descriptor_index
                                : classFile.methods[load.member]->descriptor_index;
    std::optional<std::string_view> bytes = classFile.pool().utf8BytesAt(index);
    return bytes ? std::string(*bytes) : std::string();
}

}  // namespace

ReceiverMark markOf(const TextFlows& flows, const TextCall& call) {
    const ReceiverMark mark = receiverMark(call);
    if (mark != ReceiverMark::None)
        return mark;
    // A method of the class taking the text: what it does with it.
    if (std::optional<uint32_t> method = flows.ownMethod(call); method && call.argument >= 0) {
        if (std::optional<TextCall> onward = flows.parameterReceiver(*method, call.argument))
            return receiverMark(*onward);
    }
    return ReceiverMark::None;
}

std::vector<LineContext> lineContexts(const ClassFile& classFile, const StringList& list) {
    std::vector<LineContext> contexts(list.count());
    // The line of each CONSTANT_String entry; an entry that no longer names its line's text
    // (the list is of another class) gives no line.
    const std::vector<int32_t> strings = stringEntries(classFile);
    const ConstantPool& pool = classFile.pool();
    std::vector<size_t> lineOfEntry(static_cast<size_t>(pool.slotCount()), kNoLine);
    for (size_t position = 0; position < list.count() && position < strings.size(); ++position) {
        // The cast relies on stringEntries returning only indices of CONSTANT_String entries.
        const auto* entry = static_cast<const StringCpInfo*>(pool.entryAt(strings[position]));
        if (entry->string_index() == list.record(position).cpIndex)
            lineOfEntry[static_cast<size_t>(strings[position])] = position;
    }

    const StringLoads loads(classFile);
    const TextFlows flows(classFile, loads);
    const std::span<const StringLoad> all = loads.all();
    // One method's loads of lines, as (place in all, line), for the neighbours.
    std::vector<std::pair<size_t, size_t>> lineLoads;
    for (size_t first = 0; first < all.size();) {
        // The grouping expects the loads of one method to stand next to each other in `all`.
        size_t last = first + 1;
        while (last < all.size() && loads.sameMethod(first, last))
            ++last;
        lineLoads.clear();
        for (size_t place = first; place < last; ++place) {
            // Loads of strings outside the list are left out, so neighbours are counted in lines
            // and not in loads.
            const size_t line = lineOfEntry[static_cast<size_t>(all[place].stringIndex)];
            if (line != kNoLine)
                lineLoads.emplace_back(place, line);
        }
        for (size_t k = 0; k < lineLoads.size(); ++k) {
            LineContext& context = contexts[lineLoads[k].second];
            // A use past the limit is only counted and cannot set the context's mark, but its load
            // stays in lineLoads and still serves as a neighbour to others.
            if (context.uses.size() == kMostUses) {
                ++context.moreUses;
                continue;
            }
            const StringLoad& load = all[lineLoads[k].first];
            // The values go by position, so this depends on the member order of LineUse: the place
            // first, the descriptor last.
            LineUse use{loads.describe(load), {}, {}, {}, {}, {}, descriptorOf(classFile, load)};
            use.call = flows.receiver(lineLoads[k].first);
            if (use.call) {
                use.receiver = describeCall(*use.call);
                use.mark = markOf(flows, *use.call);
                // The first use with a mark decides for the whole line.
                if (context.mark == ReceiverMark::None)
                    context.mark = use.mark;
            }
            // min keeps the unsigned subtraction from wrapping: at k = 0 the loop starts at 0 and
            // does not run. A line loaded twice in a method can be its own neighbour.
            for (size_t n = k - std::min(k, kNeighbours); n < k; ++n)
                use.before.push_back(lineLoads[n].second);
            for (size_t n = k + 1; n < lineLoads.size() && n <= k + kNeighbours; ++n)
                use.after.push_back(lineLoads[n].second);
            context.uses.push_back(std::move(use));
        }
        first = last;
    }
    return contexts;
}

std::string openingWithCharset(const LineContext& context, size_t opening) {
    // at() throws for an opening out of range, while openedCharsets may be shorter than openedIn
    // or hold empty names; then no charset is added.
    std::string text = context.openedIn.at(opening);
    if (opening < context.openedCharsets.size() && !context.openedCharsets[opening].empty())
        text += " charset " + context.openedCharsets[opening];
    return text;
}

std::string joinedPlaces(const LineContext& context) {
    // The result reads like "place; opened in A, B charset UTF-8; use → receiver; 3 more", with
    // parts that have nothing to tell left out.
    std::string text = context.location;
    for (size_t i = 0; i < context.openedIn.size(); ++i)
        text += (i == 0 ? "; opened in " : ", ") + openingWithCharset(context, i);
    for (const LineUse& use : context.uses) {
        if (!text.empty())
            text += "; ";
        text += use.place;
        if (!use.receiver.empty())
            text += " \u2192 " + use.receiver;
    }
    if (context.moreUses > 0)
        text += "; " + std::to_string(context.moreUses) + " more";
    return text;
}

}  // namespace lexorin
