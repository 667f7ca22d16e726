/*
 * Finds a language's dictionary in the given folders, has Hunspell read it and answers words with
 * their case-folded stems. installedStemmer picks the affix file, derives the word list's path
 * from it and keeps one stemmer per affix path until the program ends. A word is converted to the
 * dictionary's encoding, and its stems are converted back, folded and rid of duplicates. Answers
 * are remembered per stemmer, under its lock.
 */
#include "text/word_stems.h"

#include <unicode/ucnv.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <hunspell.hxx>

#include "text/line_text.h"

namespace lexorin {

namespace {

bool isUtf8(std::string_view encoding) {
    std::string upper(encoding);
    std::ranges::transform(upper, upper.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return upper == "UTF-8" || upper == "UTF8";
}

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A converter for a dictionary's encoding that stops at a character the encoding lacks.
Converter openConverter(const std::string& encoding) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(encoding.c_str(), &status));
    if (U_FAILURE(status))
        return nullptr;
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    return U_FAILURE(status) ? nullptr : std::move(converter);
}

// `utf8` converted between UTF-8 and the dictionary's encoding; false when it cannot be.
bool convert(const std::string& encoding, std::string_view text, bool toDictionary,
             std::string& converted) {
    if (isUtf8(encoding)) {
        converted = std::string(text);
        return true;
    }
    UErrorCode status = U_ZERO_ERROR;
    // Room for four bytes per input byte and 8 more: "дракон", 12 bytes of UTF-8, gets 56. In
    // KOI8-R it takes 6, and the resize below cuts off the rest. A result too long for the room is
    // a failure status, so false.
    converted.assign(text.size() * 4 + 8, '\0');
    const int32_t length = toDictionary
                               ? ucnv_convert(encoding.c_str(), "UTF-8", converted.data(),
                                              static_cast<int32_t>(converted.size()), text.data(),
                                              static_cast<int32_t>(text.size()), &status)
                               : ucnv_convert("UTF-8", encoding.c_str(), converted.data(),
                                              static_cast<int32_t>(converted.size()), text.data(),
                                              static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status))
        return false;
    converted.resize(static_cast<size_t>(length));
    return true;
}

}  // namespace

std::vector<std::string> hunspellFolders() {
    return {"/usr/share/hunspell"};
}

HunspellStemmer::HunspellStemmer(const std::string& affixPath, const std::string& wordsPath) {
    // With either file unreadable hunspell_ stays null, so readable() is false and stems() answers
    // nothing.
    if (::access(affixPath.c_str(), R_OK) != 0 || ::access(wordsPath.c_str(), R_OK) != 0)
        return;
    auto hunspell = std::make_unique<Hunspell>(affixPath.c_str(), wordsPath.c_str());
    encoding_ = hunspell->get_dict_encoding();
    // An encoding ICU does not know: no word could be asked about.
    if (!isUtf8(encoding_) && !openConverter(encoding_))
        return;
    // Set last, once the encoding is known to ICU, as readable() looks at this pointer alone.
    hunspell_ = std::move(hunspell);
}

// Defined here, where Hunspell is a complete type: unique_ptr cannot delete what the header only
// declares.
HunspellStemmer::~HunspellStemmer() = default;

std::vector<std::string> HunspellStemmer::stems(std::string_view word) const {
    if (!hunspell_ || word.empty())
        return {};
    // Guards known_, which this const method fills, and the Hunspell calls as well. The test above
    // needs no lock, as hunspell_ is set only in the constructor.
    const std::lock_guard lock(mutex_);
    if (auto known = known_.find(word); known != known_.end())
        return known->second;
    std::vector<std::string> found;
    std::string encoded;
    if (convert(encoding_, word, true, encoded)) {
        for (const std::string& stem : hunspell_->stem(encoded)) {
            std::string decoded;
            if (convert(encoding_, stem, false, decoded))
                found.push_back(
                    utf8FromLineText(foldCase(lineTextFromUtf8(decoded).value_or(decoded))));
        }
    }
    // std::unique drops only equal neighbours, so the sort must come first. Stems that differed in
    // case alone are equal by now, after folding.
    std::ranges::sort(found);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    known_.emplace(std::string(word), found);
    return found;
}

std::shared_ptr<const WordStemmer> installedStemmer(std::string_view language,
                                                    const std::vector<std::string>& folders) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const WordStemmer>> read;
    const std::string wanted(language);
    if (wanted.empty())
        return nullptr;
    std::string affix;
    for (const std::string& folder : folders) {
        std::error_code error;
        std::vector<std::filesystem::path> candidates;
        for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = item.path().filename().string();
            if (item.path().extension() == ".aff" &&
                (name == wanted + ".aff" || name.starts_with(wanted + "_")))
                candidates.push_back(item.path());
        }
        std::ranges::sort(candidates);
        // "ru_RU" before "ru_UA": the language's own country first.
        std::string upper = wanted.substr(0, 2);
        std::ranges::transform(upper, upper.begin(),
                               [](char c) { return static_cast<char>(c & ~0x20); });
        auto own = std::ranges::find_if(candidates, [&](const std::filesystem::path& path) {
            return path.stem().string() == wanted || path.stem().string() == wanted + "_" + upper;
        });
        // For "en" no "en_EN" is found, so of en_GB and en_US the first in sorted order, en_GB, is
        // taken. The first folder with a candidate ends the search.
        if (own != candidates.end())
            affix = own->string();
        else if (!candidates.empty())
            affix = candidates.front().string();
        if (!affix.empty())
            break;
    }
    if (affix.empty())
        return nullptr;
    // Held while the dictionary is read, so that two threads asking for the same one do not both
    // read it.
    const std::lock_guard lock(mutex);
    auto& stemmer = read[affix];
    if (!stemmer) {
        const std::string words = affix.substr(0, affix.size() - 4) + ".dic";
        auto made = std::make_shared<HunspellStemmer>(affix, words);
        // Leaves a null entry in the map, which counts as not read yet: the next call tries again.
        if (!made->readable())
            return nullptr;
        stemmer = std::move(made);
    }
    return stemmer;
}

}  // namespace lexorin
