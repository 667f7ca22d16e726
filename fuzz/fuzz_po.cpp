// Reads a PO file of arbitrary bytes with our reader and with gettext's library: whatever our
// reader takes, the library must take too and read as the same catalog (what it declines is the
// library's to read or refuse). The catalog is then laid out both ways: the same bytes, or the
// same refusal.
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
        for (const std::string* text : {&m.id, &m.translation, &m.comments, &m.extractedComments}) {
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

// gettext's library keeps some of what it reads past po_file_free (the tests leave the same out),
// and its writer drops the reason a format string is invalid, made by vasprintf, which our code
// never calls; the library's frames leave that stack without its name.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgettextpo.so\nleak:__vasprintf_internal\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    // What our reader declines is the library's alone to read: nothing to compare. The library
    // is called only beside ours, since each of its reads keeps a little memory for good.
    const std::optional<PoCatalog> ours = readPoQuickly(bytes);
    if (!ours)
        return 0;
    std::optional<PoCatalog> library;
    try {
        library = parsePoWithLibrary(bytes, "fuzz.po");
    } catch (const Error&) {
    }
    fuzz::require(library.has_value(), "our reader took a file the library refuses");
    fuzz::require(ours->header == library->header, "the header differs");
    fuzz::require(ours->messages.size() == library->messages.size(),
                  "the number of messages differs");
    for (size_t i = 0; i < ours->messages.size(); ++i)
        fuzz::require(sameMessage(ours->messages[i], library->messages[i]), "a message differs");
    if (writable(*ours)) {
        std::optional<std::vector<uint8_t>> laidOut;
        std::optional<std::vector<uint8_t>> reference;
        try {
            laidOut = formatPo(*ours);
        } catch (const Error&) {
        }
        try {
            reference = formatPoWithLibrary(*ours);
        } catch (const Error&) {
        }
        fuzz::require(laidOut == reference, "our layout differs from the library's");
    }
    return 0;
}
