/*
 * Compares the texts the open archive's manifest offers with the values its .jad gives for the
 * same attributes. The .jad is read whole and parsed once, then each manifest text is looked up in
 * it by position. An unreadable .jad, or one in no known encoding, yields no problems.
 */
#include "archive/phone_texts.h"

#include <algorithm>

#include "archive/game_archive.h"
#include "archive/jad_file.h"
#include "platform/ascii_case.h"
#include "platform/output_file.h"
#include "text/line_text.h"

namespace lexorin {

std::vector<Problem> jadDisagreements(const GameArchive& archive,
                                      const std::filesystem::path& jad) {
    std::vector<Problem> problems;
    auto phone =
        std::ranges::find(archive.resources(), ResourceKind::PhoneTexts,
                          [](const ArchiveResource& entry) { return entry.resource.kind(); });
    std::vector<uint8_t> bytes;
    if (phone == archive.resources().end() || jad.empty() ||
        !readWholeFile(jad, bytes, kMaxJadSize))
        return problems;
    const std::optional<std::vector<PhoneTextValue>> values =
        jadPhoneTexts({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (!values)
        return problems;
    for (size_t position = 0; position < phone->resource.textCount(); ++position) {
        const std::string attribute = phone->resource.attributeOf(position);
        // Takes the first line of that name, whatever its case. An attribute the .jad lacks is no
        // disagreement, and values are compared exactly, byte for byte in UTF-8.
        auto value = std::ranges::find_if(*values, [&](const PhoneTextValue& candidate) {
            return equalsIgnoringAsciiCase(candidate.attribute, attribute);
        });
        const std::string own = utf8FromLineText(phone->resource.text(position));
        if (value != values->end() && value->value != own)
            problems.push_back(Problem(ProblemId::JadDisagrees,
                                       {attribute, jad.filename().string(), value->value, own}));
    }
    return problems;
}

}  // namespace lexorin
