#include "translation/file_consistency.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <utility>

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
    const size_t count = FileLines(units_).count();
    std::vector<const std::string*> texts;
    texts.reserve(count);
    for (const auto& unit : units_) {
        for (size_t line = 0; line < unit->count; ++line)
            texts.push_back(&unit->lines->text(line));
    }
    // Each line finds its group in an open-addressed table of groups by the original's hash, at
    // most half full: one hash and a probe or two a line.
    std::vector<uint32_t> slots(std::bit_ceil(std::max<size_t>(16, 2 * count)), 0);
    const size_t mask = slots.size() - 1;
    std::vector<size_t> groupHash;
    std::vector<uint32_t> groupFirst;
    groupOfLine_.assign(count, 0);
    groupStart_.clear();
    for (size_t position = 0; position < count; ++position) {
        const std::string& text = *texts[position];
        const size_t hash = std::hash<std::string_view>{}(text);
        size_t slot = hash & mask;
        for (; slots[slot] != 0; slot = (slot + 1) & mask) {
            const uint32_t group = slots[slot] - 1;
            if (groupHash[group] == hash && *texts[groupFirst[group]] == text)
                break;
        }
        if (slots[slot] == 0) {
            slots[slot] = static_cast<uint32_t>(groupHash.size() + 1);
            groupHash.push_back(hash);
            groupFirst.push_back(static_cast<uint32_t>(position));
            groupStart_.push_back(0);
        }
        const uint32_t group = slots[slot] - 1;
        groupOfLine_[position] = group;
        ++groupStart_[group];  // its size, until the runs are laid out below
    }
    // The groups' runs one after the other, in the order the groups were first met; filled in
    // position order, so that each run's positions rise.
    uint32_t start = 0;
    for (uint32_t& at : groupStart_)
        start += std::exchange(at, start);
    groupStart_.push_back(start);
    std::vector<uint32_t> next(groupStart_.begin(), groupStart_.end() - 1);
    byOriginal_.assign(count, 0);
    for (size_t position = 0; position < count; ++position)
        byOriginal_[next[groupOfLine_[position]]++] = static_cast<uint32_t>(position);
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
