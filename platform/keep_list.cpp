/*
 * Looks a name up by walking the list from its front, comparing whole names.
 */
#include "platform/keep_list.h"

#include <algorithm>

namespace lexorin {

namespace {

// Leaves bytes outside A to Z alone whatever the locale, so non-ASCII letters still differ by
// case.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

int KeepList::indexOf(const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i) {
        const std::string& entry = names_[i];
        bool equal =
            caseSensitive_ ? entry == name : std::ranges::equal(entry, name, {}, lower, lower);
        if (equal)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace lexorin
