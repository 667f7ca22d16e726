// A session's lines as the review and migration tests compare them.
#pragma once

#include <string>
#include <vector>

#include "translation/translation_session.h"

namespace lexorin::test {

/// Each line as "translation", then "?" while it needs review and "#note" for its note.
inline std::vector<std::string> reviewedLines(const TranslationSession& session) {
    std::vector<std::string> shown;
    for (size_t i = 0; i < session.items().count(); ++i) {
        const data& record = session.items().record(i);
        shown.push_back(record.translation + (record.needsReview ? "?" : "") +
                        (record.note.empty() ? "" : "#" + record.note));
    }
    return shown;
}

}  // namespace lexorin::test
