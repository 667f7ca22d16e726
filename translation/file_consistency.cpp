#include "translation/file_consistency.h"

#include <algorithm>
#include <functional>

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

void FileConsistency::build() const {
    built_ = true;
    counts_.clear();
    // By hash of the original, then by position; equal hashes of different originals (rare) are
    // told apart below.
    std::vector<std::pair<size_t, uint32_t>> keyed;
    keyed.reserve(FileLines(units_).count());
    std::vector<const std::string*> texts;
    texts.reserve(keyed.capacity());
    for (const auto& unit : units_) {
        for (size_t line = 0; line < unit->count; ++line) {
            const std::string& text = unit->lines->text(line);
            keyed.emplace_back(std::hash<std::string_view>{}(text),
                               static_cast<uint32_t>(texts.size()));
            texts.push_back(&text);
        }
    }
    std::ranges::sort(keyed);
    byOriginal_.clear();
    byOriginal_.reserve(keyed.size());
    groupStart_.clear();
    groupOfLine_.assign(keyed.size(), 0);
    for (size_t run = 0; run < keyed.size();) {
        size_t end = run + 1;
        while (end < keyed.size() && keyed[end].first == keyed[run].first)
            ++end;
        // Positions rise within the run; a stable sort by text keeps them so within each group.
        const bool oneText = std::all_of(
            keyed.begin() + static_cast<ptrdiff_t>(run),
            keyed.begin() + static_cast<ptrdiff_t>(end),
            [&](const auto& line) { return *texts[line.second] == *texts[keyed[run].second]; });
        if (!oneText)
            std::stable_sort(
                keyed.begin() + static_cast<ptrdiff_t>(run),
                keyed.begin() + static_cast<ptrdiff_t>(end),
                [&](const auto& a, const auto& b) { return *texts[a.second] < *texts[b.second]; });
        for (size_t at = run; at < end; ++at) {
            const uint32_t position = keyed[at].second;
            if (at == run || *texts[position] != *texts[byOriginal_.back()])
                groupStart_.push_back(static_cast<uint32_t>(byOriginal_.size()));
            groupOfLine_[position] = static_cast<uint32_t>(groupStart_.size() - 1);
            byOriginal_.push_back(position);
        }
        run = end;
    }
    groupStart_.push_back(static_cast<uint32_t>(byOriginal_.size()));
}

void FileConsistency::forget() {
    built_ = false;
    // Swapped out, as assigning {} would keep their room.
    std::vector<uint32_t>().swap(byOriginal_);
    std::vector<uint32_t>().swap(groupStart_);
    std::vector<uint32_t>().swap(groupOfLine_);
    counts_ = decltype(counts_)();
}

std::optional<uint32_t> FileConsistency::groupOf(size_t position) const {
    if (!built_)
        build();
    if (position >= groupOfLine_.size())
        return std::nullopt;
    return groupOfLine_[position];
}

const std::map<std::string, size_t>& FileConsistency::countsOf(uint32_t group) const {
    auto [counts, added] = counts_.try_emplace(group);
    if (added) {
        const FileLines lines(units_);
        for (uint32_t at = groupStart_[group]; at < groupStart_[group + 1]; ++at) {
            if (const data& record = lines.record(byOriginal_[at]); counted(record))
                ++counts->second[record.translation];
        }
    }
    return counts->second;
}

std::vector<size_t> FileConsistency::sameOriginal(size_t position) const {
    const std::optional<uint32_t> group = groupOf(position);
    if (!group)
        return {};
    return std::vector<size_t>(byOriginal_.begin() + groupStart_[*group],
                               byOriginal_.begin() + groupStart_[*group + 1]);
}

std::optional<CheckFinding> FileConsistency::of(size_t position,
                                                std::string_view translation) const {
    const std::optional<uint32_t> group = groupOf(position);
    if (!group || translation.empty() || groupStart_[*group + 1] - groupStart_[*group] < 2)
        return std::nullopt;
    const data& record = FileLines(units_).record(position);
    if (record.differsOnPurpose)
        return std::nullopt;
    // The group's counts with this line holding `translation` in place of what it holds.
    const std::map<std::string, size_t>& counts = countsOf(*group);
    std::vector<std::pair<std::string, size_t>> variants(counts.begin(), counts.end());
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
