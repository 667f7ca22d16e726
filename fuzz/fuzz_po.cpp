// Reads a PO file of arbitrary bytes with our reader and with gettext's library: whatever our
// reader takes, the library must take too and read as the same catalog (what it declines is the
// library's to read or refuse). The catalog the library read is then laid out both ways: the same
// bytes, or the same refusal.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "exchange/po_layout.h"
#include "exchange/po_library.h"
#include "exchange/po_reader.h"
#include "fuzz/fuzz_support.h"
#include "platform/error.h"
#include "text/line_text.h"

namespace {

using namespace lexorin;

bool sameMessage(const PoMessage& a, const PoMessage& b) {
    return a.context == b.context && a.id == b.id && a.translation == b.translation &&
           a.fuzzy == b.fuzzy && a.obsolete == b.obsolete && a.plural == b.plural &&
           a.references == b.references && a.extractedComments == b.extractedComments &&
           a.comments == b.comments && a.formats == b.formats;
}

// Whether the library's writer can be given the catalog: in UTF-8 throughout, which its header
// names (it stops the program on a string that is no sequence of its charset).
bool writable(const PoCatalog& catalog) {
    if (!poLayoutTakes(catalog.header))
        return false;
    for (const PoMessage& m : catalog.messages) {
        for (const std::string* text :
             {&m.id, &m.translation, &m.comments, &m.extractedComments}) {
            if (!isValidUtf8(*text))
                return false;
        }
        if (m.context && !isValidUtf8(*m.context))
            return false;
        for (const std::string& reference : m.references) {
            if (!isValidUtf8(reference))
                return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const std::optional<PoCatalog> ours = readPoQuickly(bytes);
    std::optional<PoCatalog> library;
    try {
        library = parsePoWithLibrary(bytes, "fuzz.po");
    } catch (const Error&) {
    }
    if (ours) {
        fuzz::require(library.has_value(), "our reader took a file the library refuses");
        fuzz::require(ours->header == library->header, "the header differs");
        fuzz::require(ours->messages.size() == library->messages.size(),
                      "the number of messages differs");
        for (size_t i = 0; i < ours->messages.size(); ++i)
            fuzz::require(sameMessage(ours->messages[i], library->messages[i]),
                          "a message differs");
    }
    if (library && writable(*library)) {
        std::optional<std::vector<uint8_t>> laidOut;
        std::optional<std::vector<uint8_t>> reference;
        try {
            laidOut = formatPo(*library);
        } catch (const Error&) {
        }
        try {
            reference = formatPoWithLibrary(*library);
        } catch (const Error&) {
        }
        fuzz::require(laidOut == reference, "our layout differs from the library's");
    }
    return 0;
}
