// Works out where every text of a class from arbitrary bytes is used, as the pane, `strings
// --context` and the PO export do. The scan must end, change nothing the class writes, give each
// line's uses in order with at most three neighbours each side, all lines of the same list, and
// give the same answer a second time. Where each text goes, and the bitmap fonts found from it,
// must end too, and name only calls the class makes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "classfile/bitmap_fonts.h"
#include "classfile/stream_charsets.h"
#include "classfile/string_loads.h"
#include "classfile/text_flow.h"
#include "fuzz/fuzz_support.h"
#include "text/line_context.h"
#include "text/string_list.h"
#include "text/translatable_strings.h"

using namespace lexorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceMessages();
    std::unique_ptr<ClassFile> classFile = load(std::span<const uint8_t>(data, size));
    if (!classFile)
        return 0;
    const std::vector<uint8_t> before = fuzz::writeToMemory(*classFile);
    StringList list;
    collectStrings(*classFile, list);

    const std::vector<LineContext> contexts = lineContexts(*classFile, list);
    fuzz::require(contexts.size() == list.count(), "one context per line");
    for (const LineContext& context : contexts) {
        fuzz::require(context.uses.size() <= kMostUses, "at most twenty uses kept");
        fuzz::require(context.moreUses == 0 || context.uses.size() == kMostUses,
                      "more counted only past the kept ones");
        for (const LineUse& use : context.uses) {
            fuzz::require(!use.place.empty(), "every use is named");
            fuzz::require(use.before.size() <= kNeighbours && use.after.size() <= kNeighbours,
                          "at most three neighbours each side");
            for (size_t line : use.before)
                fuzz::require(line < list.count(), "a neighbour before is a line");
            for (size_t line : use.after)
                fuzz::require(line < list.count(), "a neighbour after is a line");
        }
    }
    const StringLoads loads(*classFile);
    for (size_t place = 0; place < loads.all().size(); ++place) {
        for (uint32_t found : loads.of(loads.all()[place].stringIndex))
            fuzz::require(loads.all()[found].stringIndex == loads.all()[place].stringIndex,
                          "of() gives the loads of its entry");
    }
    const TextFlows flows(*classFile, loads);
    for (size_t place = 0; place < loads.all().size(); ++place) {
        if (std::optional<TextCall> call = flows.receiver(place)) {
            fuzz::require(call->method < classFile->methods.size(), "a receiver in a method");
            fuzz::require(!describeCall(*call).empty(), "every receiver is named");
            // What the call returns, followed as a stream a resource is read from.
            for (const StreamDecoding& decoding :
                 streamDecodings(*classFile, call->method, call->offset))
                fuzz::require(decoding.method < classFile->methods.size(),
                              "a stream is decoded in a method");
        }
    }
    for (const BitmapFont& font : findBitmapFonts(*classFile, loads, flows))
        fuzz::require(font.method < classFile->methods.size(), "a font is a method's");
    fuzz::require(fuzz::writeToMemory(*classFile) == before, "the scan changes nothing");
    const std::vector<LineContext> again = lineContexts(*classFile, list);
    for (size_t line = 0; line < list.count(); ++line)
        fuzz::require(again[line].uses == contexts[line].uses, "the same answer twice");
    return 0;
}
