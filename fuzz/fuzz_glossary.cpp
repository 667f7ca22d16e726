// Reads arbitrary bytes as each of the glossary's exchange files (TBX, OmegaT's, CSV), writes the
// rows read as a CSV file and reads it again: every row must come back exactly; the TBX and
// OmegaT forms written must read again; and the terms are looked for in the input itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "memory/glossary_files.h"
#include "platform/error.h"
#include "text/glossary_terms.h"
#include "text/line_text.h"

namespace {

using namespace lexorin;

std::vector<GlossaryRow> parsed(std::string_view text, GlossaryFormat format) {
    try {
        switch (format) {
            case GlossaryFormat::Tbx:
                return parseGlossaryTbx(text, MemoryLanguages{});
            case GlossaryFormat::Csv:
                return parseGlossaryCsv(text);
            case GlossaryFormat::OmegaT:
                return parseGlossaryTsv(text);
        }
    } catch (const Error&) {
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<GlossaryTerm> terms;
    std::vector<AgreedTerm> agreed;
    for (GlossaryFormat format :
         {GlossaryFormat::Tbx, GlossaryFormat::Csv, GlossaryFormat::OmegaT}) {
        for (const GlossaryRow& row : parsed(text, format)) {
            if (row.source.empty() || row.target.empty())
                continue;
            terms.push_back({0, row.source, {row.target}, row.note});
            agreed.push_back({row.source, {row.target}, row.note});
        }
    }
    const MemoryLanguages languages;
    const std::vector<GlossaryRow> back =
        parseGlossaryCsv(glossaryFileText(terms, GlossaryFormat::Csv, languages));
    fuzz::require(back.size() == terms.size(),
                  "a CSV glossary reads back a different number of rows");
    for (size_t i = 0; i < back.size(); ++i) {
        fuzz::require(back[i].source == terms[i].source &&
                          back[i].target == terms[i].translations[0] &&
                          back[i].note == terms[i].note,
                      "a CSV glossary row reads back different");
    }
    parseGlossaryTsv(glossaryFileText(terms, GlossaryFormat::OmegaT, languages));
    parseGlossaryTbx(glossaryFileText(terms, GlossaryFormat::Tbx, languages), languages);

    const TermMatcher matcher(std::move(agreed), nullptr, nullptr);
    const std::string line = lineTextFromUtf8(text).value_or(std::string(text));
    matcher.check(line, line);
    return 0;
}
