/*
 * Checks words against Hunspell dictionaries and keeps a list of the user's own words. select
 * starts reading a dictionary on another thread and returns; the caller then polls ready or blocks
 * in waitUntilReady, and these two hand the finished dictionary to take. Until then isCorrect
 * accepts every word and suggestions returns an empty list. Words are converted to the
 * dictionary's encoding before Hunspell sees them, and its suggestions are converted back.
 */
#include "gui/spell_checker.h"

#include <unicode/ucnv.h>
#include <hunspell.hxx>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <map>

namespace lexorin {

namespace {

bool isUtf8(const QString& encoding) {
    return encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 ||
           encoding.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
}

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A converter for a dictionary's encoding ("KOI8-R", "ISO8859-1") that stops at a character
// the encoding lacks instead of writing a substitute.
Converter openConverter(const QString& encoding) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(encoding.toLatin1().constData(), &status));
    if (U_FAILURE(status))
        return nullptr;
    // By default ICU writes a substitute character, and the altered word would be looked up in
    // place of the real one. With STOP the conversion reports an error, which encode turns into
    // false.
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    return U_FAILURE(status) ? nullptr : std::move(converter);
}

}  // namespace

SpellChecker::SpellChecker() = default;
SpellChecker::~SpellChecker() = default;

QStringList SpellChecker::systemFolders() {
    return {QStringLiteral("/usr/share/hunspell")};
}

std::vector<SpellDictionary> SpellChecker::installedDictionaries(const QStringList& folders) {
    std::vector<SpellDictionary> dictionaries;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QFileInfo& affix : dir.entryInfoList({QStringLiteral("*.aff")},
                                                        QDir::Files | QDir::Readable, QDir::Name)) {
            const QString words = dir.filePath(affix.completeBaseName() + QStringLiteral(".dic"));
            const QString language = affix.completeBaseName();
            // A dictionary needs both files, so ru_RU.aff counts only with a readable ru_RU.dic
            // beside it. Links are passed over, which leaves out second names for one affix file.
            // A language already found keeps its entry, so the order of `folders` decides which
            // copy is used.
            if (!QFileInfo(words).isReadable() || affix.isSymLink() ||
                std::ranges::any_of(dictionaries, [&](const SpellDictionary& known) {
                    return known.language == language;
                }))
                continue;
            dictionaries.push_back({language, affix.filePath(), words});
        }
    }
    return dictionaries;
}

QString SpellChecker::defaultLanguage(const std::vector<SpellDictionary>& dictionaries) {
    for (const SpellDictionary& dictionary : dictionaries) {
        if (dictionary.language.startsWith(QLatin1String("ru")))
            return dictionary.language;
    }
    return dictionaries.empty() ? QString() : dictionaries.front().language;
}

namespace {

// Each dictionary read once for the program, in the background; the futures are kept until
// the program ends, which waits for a read still under way.
std::shared_future<std::shared_ptr<Hunspell>> readDictionary(const SpellDictionary& dictionary) {
    // Keyed by the affix path and used without a lock, so calls belong on one thread. A read that
    // ended in null is kept too, and selecting that dictionary again fails without another try.
    static std::map<QString, std::shared_future<std::shared_ptr<Hunspell>>> read;
    auto& future = read[dictionary.affixPath];
    if (!future.valid()) {
        // The lambda gets copies of the paths because it may still run when `dictionary` is gone.
        const QByteArray affix = QFile::encodeName(dictionary.affixPath);
        const QByteArray words = QFile::encodeName(dictionary.wordsPath);
        future = std::async(std::launch::async, [affix, words]() -> std::shared_ptr<Hunspell> {
                     auto hunspell =
                         std::make_shared<Hunspell>(affix.constData(), words.constData());
                     const QString encoding = QString::fromStdString(hunspell->get_dict_encoding());
                     // An encoding ICU does not know: no word could be asked about.
                     if (!isUtf8(encoding) && !openConverter(encoding))
                         return nullptr;
                     return hunspell;
                 }).share();
    }
    return future;
}

}  // namespace

void SpellChecker::select(const SpellDictionary& dictionary, const QString& personalWords) {
    unload();
    language_ = dictionary.language;
    personalWords_ = personalWords;
    if (!QFileInfo(dictionary.affixPath).isReadable() ||
        !QFileInfo(dictionary.wordsPath).isReadable()) {
        failed_ = true;
        return;
    }
    pending_ = readDictionary(dictionary);
}

bool SpellChecker::ready() {
    // A wait of zero seconds only asks, so this can be called often without blocking. Once take
    // has run, pending_ is empty and the outcome is in hunspell_ or failed_.
    if (!hunspell_ && pending_.valid() &&
        pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        take(pending_.get());
    return hunspell_ != nullptr;
}

bool SpellChecker::waitUntilReady() {
    if (pending_.valid())
        pending_.wait();
    return ready();
}

void SpellChecker::take(std::shared_ptr<Hunspell> hunspell) {
    // `hunspell` is this function's own copy of the shared pointer, so letting the future go here
    // does not lose the dictionary.
    pending_ = {};
    if (!hunspell) {
        failed_ = true;
        return;
    }
    hunspell_ = std::move(hunspell);
    // Set before the personal words are read, as encode chooses its conversion by it.
    encoding_ = QString::fromStdString(hunspell_->get_dict_encoding());
    known_.clear();
    QFile list(personalWords_);
    if (list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&list);
        in.setEncoding(QStringConverter::Utf8);
        for (QString word; in.readLineInto(&word);) {
            std::string encoded;
            if (!word.trimmed().isEmpty() && encode(word.trimmed(), encoded))
                hunspell_->add(encoded);
        }
    }
}

void SpellChecker::unload() {
    // Does not wait for a read under way, since the map in readDictionary holds the same future.
    // For that reason the dictionary also stays in memory, and selecting it again needs no second
    // read.
    pending_ = {};
    hunspell_.reset();
    language_.clear();
    failed_ = false;
    known_.clear();
}

bool SpellChecker::isCorrect(const QString& word) const {
    if (!hunspell_)
        return true;
    if (auto known = known_.constFind(word); known != known_.constEnd())
        return *known;
    std::string encoded;
    // A word the encoding cannot hold, such as a Russian one with an ISO8859-1 dictionary, counts
    // as correct, because Hunspell cannot be asked about it. The answer is kept, so a repeated
    // word costs one lookup.
    const bool correct = !encode(word, encoded) || hunspell_->spell(encoded);
    known_.insert(word, correct);
    return correct;
}

QStringList SpellChecker::suggestions(const QString& word) const {
    QStringList found;
    std::string encoded;
    if (!hunspell_ || !encode(word, encoded))
        return found;
    for (const std::string& suggestion : hunspell_->suggest(encoded))
        found << decode(suggestion);
    return found;
}

// True means the word is in the saved list. With no path or a failed write the result is false,
// though the loaded dictionary accepts the word from then on.
bool SpellChecker::addWord(const QString& word) {
    if (!hunspell_ || word.isEmpty())
        return false;
    std::string encoded;
    if (encode(word, encoded))
        hunspell_->add(encoded);
    known_.insert(word, true);
    if (personalWords_.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(personalWords_).absolutePath());
    // The whole list is written anew and replaces the old one only once written whole.
    QByteArray listed;
    if (QFile old(personalWords_); old.open(QIODevice::ReadOnly))
        listed = old.readAll();
    // Without this, a list ending in "foo" and the new word "bar" would join into "foobar".
    if (!listed.isEmpty() && !listed.endsWith('\n'))
        listed += '\n';
    listed += word.toUtf8() + '\n';
    QSaveFile list(personalWords_);
    return list.open(QIODevice::WriteOnly) && list.write(listed) == listed.size() && list.commit();
}

bool SpellChecker::encode(const QString& word, std::string& encoded) const {
    if (isUtf8(encoding_)) {
        encoded = word.toStdString();
        return true;
    }
    Converter converter = openConverter(encoding_);
    if (!converter)
        return false;
    // The ICU macro adds room for ten more characters: a word of 5 units gets (5 + 10) * 4 = 60
    // bytes, and in KOI8-R the resize below cuts that to 5.
    encoded.assign(static_cast<size_t>(UCNV_GET_MAX_BYTES_FOR_STRING(word.size(), 4)), '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(
        converter.get(), encoded.data(), static_cast<int32_t>(encoded.size()),
        reinterpret_cast<const UChar*>(word.utf16()), static_cast<int32_t>(word.size()), &status);
    if (U_FAILURE(status))
        return false;
    encoded.resize(static_cast<size_t>(length));
    return true;
}

QString SpellChecker::decode(const std::string& encoded) const {
    if (isUtf8(encoding_))
        return QString::fromStdString(encoded);
    Converter converter = openConverter(encoding_);
    if (!converter)
        return {};
    // One unit for each byte is enough for a single-byte encoding; the extra one takes the
    // terminating zero ICU adds.
    std::u16string units(encoded.size() + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(units.data()),
                                         static_cast<int32_t>(units.size()), encoded.data(),
                                         static_cast<int32_t>(encoded.size()), &status);
    if (U_FAILURE(status))
        return {};
    return QString::fromUtf16(units.data(), length);
}

}  // namespace lexorin
