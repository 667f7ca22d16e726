/*
 * Stores a record's review flag, note and differs-on-purpose flag in an INI section, each under
 * the position's key with a suffix: key "12" gives "12.f", "12.n" and "12.d". Writing removes the
 * key of anything unset, so a cleared flag or note does not return at the next read. Reading works
 * on values already fetched.
 */
#include "text/review_keys.h"

#include "platform/profile_ini.h"
#include "text/side_file.h"

namespace lexorin {

namespace {

// Added to a position's key for its review flag and for its note.
constexpr std::string_view kReviewFlagSuffix = ".f";
constexpr std::string_view kNoteSuffix = ".n";
constexpr std::string_view kDiffersSuffix = ".d";
constexpr std::string_view kFlagSet = "1";

}  // namespace

bool keepsExactKeyForReview(const data& record) {
    return record.needsReview && !record.translation.empty();
}

std::string reviewFlagKey(const std::string& key) {
    return key + std::string(kReviewFlagSuffix);
}

std::string noteKey(const std::string& key) {
    return key + std::string(kNoteSuffix);
}

void writeReviewKeys(ProfileIni& ini, std::string_view section, const std::string& key,
                     const data& record) {
    if (keepsExactKeyForReview(record))
        ini.writeString(section, reviewFlagKey(key), kFlagSet);
    else
        ini.removeKey(section, reviewFlagKey(key));
    if (!record.note.empty())
        ini.writeString(section, noteKey(key), exactSideFileForm(record.note));
    else
        ini.removeKey(section, noteKey(key));
    if (record.differsOnPurpose)
        ini.writeString(section, differsKey(key), kFlagSet);
    else
        ini.removeKey(section, differsKey(key));
}

std::string differsKey(const std::string& key) {
    return key + std::string(kDiffersSuffix);
}

void readDiffersKey(data& record, const std::optional<std::u16string>& flag) {
    // A missing key clears the flag, as does a value other than "1".
    record.differsOnPurpose = flag && *flag == u"1";
}

void readReviewKeys(data& record, const std::optional<std::u16string>& flag,
                    const std::optional<std::u16string>& note, bool exactCounted) {
    // The translation must be in the record before this runs, because an empty one drops the flag.
    // The note depends on neither the translation nor exactCounted.
    record.needsReview = exactCounted && !record.translation.empty() && flag && *flag == u"1";
    std::string text;
    // A note that cannot be decoded leaves the record's note as it was.
    if (note && fromExactSideFileForm(*note, text))
        record.note = std::move(text);
}

}  // namespace lexorin
