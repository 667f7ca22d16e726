#include "translation/file_consistency.h"

#include <algorithm>

#include "text/line_text.h"
#include "translation/translation_file.h"

namespace lexorin {

namespace {

// How many variants a finding names before it counts the rest.
constexpr size_t kVariantsNamed = 5;

bool counted(const data& record) {
    return !record.translation.empty() && !record.differsOnPurpose;
}

}  // namespace

const FileConsistency::Group* FileConsistency::groupOf(size_t position) const {
    const FileLines lines(units_);
    if (!built_) {
        groups_.clear();
        for (size_t line = 0; line < lines.count(); ++line) {
            Group& group = groups_[lines.text(line)];
            group.positions.push_back(line);
            if (const data& record = lines.record(line); counted(record))
                ++group.counts[record.translation];
        }
        built_ = true;
    }
    if (position >= lines.count())
        return nullptr;
    auto found = groups_.find(lines.text(position));
    return found == groups_.end() ? nullptr : &found->second;
}

std::vector<size_t> FileConsistency::sameOriginal(size_t position) const {
    const Group* group = groupOf(position);
    return group ? group->positions : std::vector<size_t>{};
}

std::optional<CheckFinding> FileConsistency::of(size_t position,
                                                std::string_view translation) const {
    const Group* group = groupOf(position);
    if (!group || translation.empty() || group->positions.size() < 2)
        return std::nullopt;
    const data& record = FileLines(units_).record(position);
    if (record.differsOnPurpose)
        return std::nullopt;
    // The group's counts with this line holding `translation` in place of what it holds.
    std::vector<std::pair<std::string, size_t>> variants(group->counts.begin(),
                                                         group->counts.end());
    if (counted(record)) {
        auto own =
            std::ranges::find(variants, record.translation, &std::pair<std::string, size_t>::first);
        if (own != variants.end() && --own->second == 0)
            variants.erase(own);
    }
    auto typed = std::ranges::find(variants, translation, &std::pair<std::string, size_t>::first);
    if (typed != variants.end())
        ++typed->second;
    else
        variants.emplace_back(std::string(translation), 1);
    if (variants.size() < 2)
        return std::nullopt;
    // The most used first, then as the translations sort.
    std::ranges::stable_sort(variants,
                             [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string listed;
    for (size_t i = 0; i < variants.size() && i < kVariantsNamed; ++i) {
        listed += (listed.empty() ? "\"" : ", \"") + utf8FromLineText(variants[i].first) + "\" (" +
                  std::to_string(variants[i].second) + ")";
    }
    Problem problem(ProblemId::TranslatedDifferently, {listed});
    problem.counting(static_cast<long long>(variants.size()));
    if (variants.size() > kVariantsNamed)
        problem.then(Problem(ProblemId::AndMore)
                         .counting(static_cast<long long>(variants.size() - kVariantsNamed)));
    return CheckFinding(TranslationCheck::Consistency, std::move(problem));
}

}  // namespace lexorin
