/*
 * Reads a game's archive held in memory, offers the texts of its class entries and text resources
 * for translation, and writes it back with the translated entries replaced. Opening it reads the
 * zip directory first, then walks the records in order, and every inflation during that walk draws
 * on one byte budget. Each class and resource remembers the index of its directory record, and a
 * build addresses its edits by that index, so untouched entries pass through in their compressed
 * form. The build must check that the zip can be rewritten before it touches a class. Saving to
 * disk commits the archive first and updates the .jad beside it afterwards, since the .jad states
 * the size of the finished file.
 */
#include "archive/game_archive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <list>

#include "archive/jad_file.h"
#include "archive/phone_texts.h"
#include "archive/resource_context.h"
#include "archive/section_names.h"
#include "archive/zip_reader.h"
#include "archive/zip_rewrite.h"
#include "classfile/class_file.h"
#include "classfile/data_input.h"
#include "classfile/stream_charsets.h"
#include "platform/ascii_case.h"
#include "platform/error.h"
#include "platform/message_service.h"
#include "platform/output_file.h"
#include "text/line_breaks.h"
#include "text/line_text.h"
#include "text/translatable_strings.h"
#include "text/translated_class.h"

namespace lexorin {

namespace {

// Deflate cannot make more than about 1032 bytes of one; an entry claiming more is damaged, and
// its claim must not size an allocation.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Holds the model's messages while class entries load: one summary names them all instead.
class HeldMessages final : public MessageService {
  public:
    // The scope is handed this object while it is being built, which works because `problem` is
    // declared before `scope_`: it is ready before the scope begins and still there when the scope
    // ends.
    HeldMessages() : scope_(*this) {}
    // Only the first message is kept, as the reason the entry did not load; later ones are
    // dropped.
    void show(const Message& message) override {
        if (!problem)
            problem = message.problem;
    }
    std::optional<Problem> problem;

  private:
    ScopedMessageService scope_;
};

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The package of the phone's own interface, as a class names it in its constant pool.
constexpr std::string_view kPhoneClasses = "javax/microedition/";

// A plain search of the raw bytes, with no parsing: the name counts wherever it stands, also as
// the start of a longer one such as javax/microedition/lcdui/Graphics.
bool holdsBytes(std::span<const uint8_t> bytes, std::string_view wanted) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return text.find(wanted) != std::string_view::npos;
}

// The entries of the archive's signatures, in archive order: each META-INF/X.SF with the block
// signing it (X.RSA, X.DSA or X.EC). Either alone signs nothing.
std::vector<std::string> signatureEntriesOf(const std::vector<std::string>& names) {
    // Sets `base` and `block` only when it returns true. "META-INF/CERT.SF" gives the base
    // "meta-inf/cert" with `block` false, and "META-INF/cert.rsa" gives the same base with `block`
    // true, so the two pair up whatever their case.
    auto signatureFile = [](std::string_view name, std::string& base, bool& block) {
        if (!startsWithIgnoringAsciiCase(name, "meta-inf/"))
            return false;  // most entries, told without a copy
        std::string folded = asciiLowered(name);
        // Position 9 is just past "meta-inf/"; another slash from there on means a deeper folder,
        // whose files are not signature entries here.
        if (!folded.starts_with("meta-inf/") || folded.find('/', 9) != folded.npos)
            return false;
        for (std::string_view extension : {".sf", ".rsa", ".dsa", ".ec"}) {
            if (endsWith(folded, extension)) {
                base = folded.substr(0, folded.size() - extension.size());
                block = extension != ".sf";
                return true;
            }
        }
        return false;
    };
    // Two passes are needed because a block may stand before its .SF file in the archive: the
    // first gathers the bases of both kinds, the second keeps the names whose partner was seen.
    std::vector<std::string> sfBases;
    std::vector<std::string> blockBases;
    std::string base;
    bool block = false;
    for (const std::string& name : names) {
        if (signatureFile(name, base, block))
            (block ? blockBases : sfBases).push_back(base);
    }
    std::vector<std::string> entries;
    for (const std::string& name : names) {
        if (!signatureFile(name, base, block))
            continue;
        // A block looks for its base among the .SF files and a .SF file among the blocks. With
        // A.SF, A.RSA and B.SF, only the first two are returned.
        const std::vector<std::string>& partners = block ? sfBases : blockBases;
        if (std::ranges::find(partners, base) != partners.end())
            entries.push_back(name);
    }
    return entries;
}

}  // namespace

ArchiveLimits::ArchiveLimits() : classBytes(kMaxClassFileSize) {}

ArchiveResource::ArchiveResource(TextResource resource) : resource(std::move(resource)) {}

// The answer is yes only when UTF-8 is the single known charset. If the code reads the file in
// UTF-8 and in another one as well, this is false and the entry is not switched on that ground.
bool ArchiveResource::readsAsUtf8() const {
    return resource.kind() == ResourceKind::Lines && codeCharsets.size() == 1 &&
           namesUtf8(codeCharsets.front());
}

// Real charset names are joined into one list ("A, B"), the default charset gets a sentence of its
// own, and the unknown marker is passed over. With no charsets at all `reason` comes back
// unchanged.
Problem ArchiveResource::withCodeCharsets(Problem reason) const {
    std::string named;
    bool byDefault = false;
    for (const std::string& charset : codeCharsets) {
        if (charset == kDefaultCharset)
            byDefault = true;
        else if (charset != kUnknownCharset)
            named += (named.empty() ? "" : ", ") + charset;
    }
    if (!named.empty())
        reason.then(Problem(ProblemId::GameReadsItAs, {named}));
    if (byDefault)
        reason.then(Problem(ProblemId::GameReadsItInDefault));
    return reason;
}

// Say the list shows "Play" while an earlier save left "Jouer" in the entry, so `own` differs from
// the line. A translation "Spielen" is then stored; an empty one puts "Play" back. Had the entry
// still held "Play", an empty translation would give none and the entry would keep its text.
std::optional<std::string> resourceTextToStore(const ArchiveResource& entry, size_t position) {
    const data& record = entry.strings.record(position);
    const std::string own = entry.resource.text(position);
    // The line shows another text than the entry's once the entry holds what an earlier save
    // wrote in place of the original the side file remembers.
    const bool holdsOriginal = own == entry.strings.text(position);
    // The line breaks follow the original text, so that those of an earlier translation held by
    // the entry do not carry over into the new one.
    if (!record.translation.empty())
        return withLineBreaksOf(record.translation,
                                holdsOriginal ? own : entry.strings.text(position));
    if (!holdsOriginal)
        return entry.strings.text(position);  // the translation was emptied: the original goes back
    return std::nullopt;
}

namespace {

bool holdsResourceTextToStore(const ArchiveResource& entry) {
    for (size_t position = 0; position < entry.strings.count(); ++position) {
        if (resourceTextToStore(entry, position))
            return true;
    }
    return false;
}

}  // namespace

// These are defaulted here and not in the header, where ClassFile is only declared: destroying or
// moving the unique_ptr to it needs the complete type.
ArchiveClass::ArchiveClass() = default;
ArchiveClass::ArchiveClass(ArchiveClass&&) noexcept = default;
ArchiveClass& ArchiveClass::operator=(ArchiveClass&&) noexcept = default;
ArchiveClass::~ArchiveClass() = default;

GameArchive::GameArchive(Passkey) {}
// Defined here for the same reason, with ZipDirectory as the type the header only declares.
GameArchive::~GameArchive() = default;

std::unique_ptr<GameArchive> GameArchive::open(const std::filesystem::path& path, Problem& error,
                                               const ArchiveLimits& limits, KeptModels kept) {
    std::vector<uint8_t> bytes;
    std::error_code ec;
    // The failed read does not say why it failed, so the file's size is looked up to tell a file
    // over the limit from one that cannot be read. The calls taking `ec` report through it instead
    // of throwing.
    if (!readWholeFile(path, bytes, limits.archiveBytes)) {
        if (std::filesystem::is_regular_file(path, ec) &&
            std::filesystem::file_size(path, ec) > limits.archiveBytes) {
            error = Problem(ProblemId::ArchiveTooLarge, {std::to_string(limits.archiveBytes)});
        } else {
            error = Problem(ProblemId::CannotBeOpened);
        }
        return nullptr;
    }
    return open(std::move(bytes), error, limits, kept);
}

std::unique_ptr<GameArchive> GameArchive::open(std::vector<uint8_t> bytes, Problem& error,
                                               const ArchiveLimits& limits, KeptModels kept,
                                               const EntryChoice& choice) {
    // Checked here too, since callers may bring bytes that did not pass through the overload
    // taking a path.
    if (bytes.size() > limits.archiveBytes) {
        error = Problem(ProblemId::ArchiveTooLarge, {std::to_string(limits.archiveBytes)});
        return nullptr;
    }
    auto archive = std::make_unique<GameArchive>(Passkey{});
    archive->bytes_ = std::move(bytes);
    if (!archive->read(limits, kept, choice, error))
        return nullptr;
    return archive;
}

// The order matters: the directory gives the names, the names feed the choice, and the choice
// decides what the loop inflates. `limits_` and `kept_` must be set before the loop because
// readClass takes them from the members.
bool GameArchive::read(const ArchiveLimits& limits, KeptModels kept, const EntryChoice& choice,
                       Problem& error) {
    inflationBudget_ = limits.totalClassBytes;
    Problem problem;
    std::optional<ZipDirectory> directory = readZipDirectory(bytes_, problem);
    if (!directory) {
        error = Problem(ProblemId::NotReadableArchive).with(std::move(problem));
        return false;
    }
    directory_ = std::make_unique<ZipDirectory>(std::move(*directory));
    limits_ = limits;
    kept_ = kept;
    const std::vector<ZipRecord>& records = directory_->records;
    entryNames_.reserve(records.size());
    for (const ZipRecord& record : records)
        entryNames_.push_back(record.name);
    // The classes a partial read does not parse are looked at as far as their heads: on threads
    // started now, every class's, while the choice is made (its few chosen ones are not asked).
    std::optional<ClassHeadsLook> heads;
    // Maps a directory index to the entry's place among the class entries, which is how `heads`
    // numbers them. For a.class, b.png, c.class it holds 0, 0, 1; the 0 of b.png is never looked
    // up.
    std::vector<size_t> classOrdinals(records.size());
    if (choice) {
        std::vector<const ZipRecord*> classRecords;
        for (size_t index = 0; index < records.size(); ++index) {
            if (endsWith(records[index].name, ".class")) {
                classOrdinals[index] = classRecords.size();
                classRecords.push_back(&records[index]);
            }
        }
        // The pointers handed over lead into `directory_->records`, so that vector must not change
        // while `heads` is in use.
        heads.emplace(bytes_, std::move(classRecords));
    }
    std::vector<bool> reads = choice ? choice(entryNames_) : std::vector<bool>();
    // An answer of any other length than the directory's is treated as no choice, and everything
    // is read. The empty vector standing for a missing choice takes the same path.
    if (reads.size() != records.size())
        reads.assign(records.size(), true);
    // One buffer serves all classes in turn; nothing may rely on its contents after the next
    // readClass.
    std::vector<uint8_t> classBytes;
    for (size_t index = 0; index < records.size(); ++index) {
        const ZipRecord& record = records[index];
        if (!endsWith(record.name, ".class")) {
            if (reads[index])
                readResource(index, limits);
            continue;
        }
        // Every class entry gets its place in the list, also one that is skipped or fails to load.
        // The reference holds only until the next emplace_back, so it is not kept beyond this
        // round.
        ArchiveClass& entry = classes_.emplace_back();
        entry.entryName = record.name;
        entry.entryIndex = index;
        entry.skipped = !reads[index];
        // An entry can be skipped only when a choice was made, so `heads` is filled whenever the
        // last test reaches it. The two size tests come first because the record alone answers
        // them.
        if (!entry.skipped)
            readClass(entry, classBytes);
        else if (record.size > limits.classBytes ||
                 record.size / kMaxDeflateRatio > record.compressedSize ||
                 !heads->begins(classOrdinals[index]))
            readClass(entry, classBytes, false);  // an entry plainly no class says why
    }
    signatureEntries_ = signatureEntriesOf(entryNames_);
    return true;
}

// Every path sets `problem` afresh or leaves it as readZipEntry returned it, so an entry can be
// read again later. Without texts, an entry that loads ends up skipped, with no problem and no
// model.
void GameArchive::readClass(ArchiveClass& entry, std::vector<uint8_t>& classBytes, bool withTexts) {
    const ZipRecord& record = directory_->records[entry.entryIndex];
    // Every byte inflated counts, whether or not its entry proves to be a class.
    uint64_t& inflated = inflatedBytes_;
    entry.skipped = !withTexts;
    // The stated size is tested before anything is inflated, and the first test that fails names
    // the reason. The budget is capped before subtracting so that the unsigned difference cannot
    // wrap: with a limit of 1000 and 900 spent, a record of 200 is refused. For the ratio, 4
    // compressed bytes may claim 5000 (5000 / 1032 is 4) but not 5160, which gives 5.
    if (record.size > limits_.classBytes) {
        entry.problem = Problem(ProblemId::ClassTooLarge, {std::to_string(limits_.classBytes)});
    } else if (record.size >
               limits_.totalClassBytes - std::min<uint64_t>(inflated, limits_.totalClassBytes)) {
        entry.problem =
            Problem(ProblemId::ClassesTooLarge, {std::to_string(limits_.totalClassBytes)});
    } else if (record.size / kMaxDeflateRatio > record.compressedSize) {
        entry.problem = Problem(ProblemId::StatedSizeMismatch);
    } else {
        entry.problem = readZipEntry(bytes_, record, true, classBytes, inflated);
        if (!entry.problem) {
            // Must exist before load() runs, so that what the model reports lands here; if the
            // model fails without a message, the general problem below stands in.
            HeldMessages held;
            entry.classFile = load(std::span<const uint8_t>(classBytes));
            if (entry.classFile && !withTexts) {
                entry.classFile.reset();
            } else if (entry.classFile) {
                namesPhoneClasses_ = namesPhoneClasses_ || holdsBytes(classBytes, kPhoneClasses);
                collectStrings(*entry.classFile, entry.strings);
                entry.strings.shrinkToFit();
                // With `All` the model stays even without texts, with `WithTexts` only beside at
                // least one, with `None` never. build() passes over a class without a model, so
                // dropping one means the entry is written back as stored.
                if ((entry.strings.empty() && kept_ == KeptModels::WithTexts) ||
                    kept_ == KeptModels::None)
                    entry.classFile.reset();
            } else {
                entry.problem = held.problem.value_or(Problem(ProblemId::NoClassTheModelReads));
            }
        }
    }
}

// A class read here loses its skipped mark, so a second call looks only at those still unread. The
// buffer is refilled for each entry; `wanted` must therefore not keep the span it is given.
void GameArchive::readSkippedClasses(const std::function<bool(std::span<const uint8_t>)>& wanted) {
    std::vector<uint8_t> classBytes;
    for (ArchiveClass& entry : classes_) {
        if (!entry.skipped)
            continue;
        const ZipRecord& record = directory_->records[entry.entryIndex];
        // Looked at within the class limits, and not counted: a read of it counts below.
        if (record.size > limits_.classBytes ||
            record.size / kMaxDeflateRatio > record.compressedSize)
            continue;
        // An entry that does not inflate is read too: it then says why it does not load.
        uint64_t looked = 0;
        // A wanted class is inflated twice, once for this look and once in readClass, and only the
        // second pass is charged to the archive's budget.
        const bool inflates = !readZipEntry(bytes_, record, true, classBytes, looked);
        if (inflates && !wanted(classBytes))
            continue;
        readClass(entry, classBytes);
    }
}

// Gives up silently at every step: an entry that is not kept simply does not appear in the list,
// and the build leaves it as stored.
void GameArchive::readResource(size_t index, const ArchiveLimits& limits) {
    const ZipRecord& record = directory_->records[index];
    // Only what fits the limits and the archive's budget is looked at; the rest stays as it is.
    if ((!TextResource::mayBeResource(record.name) && !isManifestEntry(record.name)) ||
        record.size == 0 || record.recordOnly || record.size > limits.resourceBytes ||
        record.size >
            limits.totalClassBytes - std::min<uint64_t>(inflatedBytes_, limits.totalClassBytes) ||
        record.size / kMaxDeflateRatio > record.compressedSize)
        return;
    std::vector<uint8_t> bytes;
    // What is inflated here is charged to the same budget as the classes, also when the entry then
    // proves to be no resource.
    if (readZipEntry(bytes_, record, false, bytes, inflatedBytes_))
        return;
    std::optional<TextResource> resource = TextResource::recognise(record.name, std::move(bytes));
    // The difference cannot wrap, since only resources that fit are ever added to the count. With
    // room for 10 more texts a file of 20 is left out, but a later one of 10 is still taken.
    if (!resource || resource->textCount() > limits.resourceTexts - resourceTexts_)
        return;
    resourceTexts_ += resource->textCount();
    ArchiveResource& entry = resources_.emplace_back(std::move(*resource));
    entry.entryName = record.name;
    entry.entryIndex = index;
    // One line is added per text, in the resource's order, so a position means the same in
    // `strings` and in `resource`; resourceTextToStore depends on that.
    entry.strings.reserve(entry.resource.textCount());
    for (size_t position = 0; position < entry.resource.textCount(); ++position)
        entry.strings.add(entry.resource.text(position), data{});
}

const ZipDirectory* GameArchive::directory(Problem& error) {
    if (!directory_) {
        std::optional<ZipDirectory> directory = readZipDirectory(bytes_, error);
        if (!directory)
            return nullptr;
        directory_ = std::make_unique<ZipDirectory>(std::move(*directory));
    }
    return directory_.get();
}

// Bounded by the class model's own limit, not by the limits the archive was opened with, and the
// bytes are counted in a local, so the archive's budget is not touched.
bool GameArchive::entryBytes(const ArchiveClass& entry, std::vector<uint8_t>& bytes,
                             Problem& error) {
    const ZipDirectory* zip = directory(error);
    if (!zip)
        return false;
    const ZipRecord& record = zip->records.at(entry.entryIndex);
    if (record.size > kMaxClassFileSize || record.size / kMaxDeflateRatio > record.compressedSize) {
        error = Problem(ProblemId::StatedSizeMismatch);
        return false;
    }
    uint64_t inflated = 0;
    std::optional<Problem> problem = readZipEntry(bytes_, record, true, bytes, inflated);
    if (problem)
        error = std::move(*problem);
    return !problem;
}

// The first record of that name decides: if it is too large or does not inflate, a later one of
// the same name is not tried. Nothing is charged to the budget; a caller who wants that uses
// spendInflation.
bool GameArchive::entryBytes(std::string_view entryName, size_t limit,
                             std::vector<uint8_t>& bytes) {
    Problem error;
    const ZipDirectory* zip = directory(error);
    if (!zip)
        return false;
    for (const ZipRecord& record : zip->records) {
        if (record.name != entryName)
            continue;
        if (record.size > limit || record.size / kMaxDeflateRatio > record.compressedSize)
            return false;
        uint64_t inflated = 0;
        return !readZipEntry(bytes_, record, false, bytes, inflated);
    }
    return false;
}

bool GameArchive::spendInflation(uint64_t bytes) {
    // Compares with what is left instead of adding, so that a huge `bytes` cannot overflow. The
    // first test keeps the subtraction from wrapping. With a budget of 100 and 70 spent, 30 is
    // accepted and 31 is not.
    if (inflatedBytes_ > inflationBudget_ || bytes > inflationBudget_ - inflatedBytes_)
        return false;
    inflatedBytes_ += bytes;
    return true;
}

std::vector<std::string> GameArchive::sectionNames() const {
    std::vector<std::string_view> paths;
    paths.reserve(classes_.size() + resources_.size());
    for (const ArchiveClass& entry : classes_)
        paths.push_back(entry.entryName);
    // The phone's texts are named last, so that every other section keeps the name it had
    // before they were offered.
    std::optional<size_t> phone;
    // Only the first resource of phone texts is held back; a further one would be named in its
    // ordinary place.
    for (size_t index = 0; index < resources_.size(); ++index) {
        if (resources_[index].resource.kind() == ResourceKind::PhoneTexts && !phone)
            phone = index;
        else
            paths.push_back(resources_[index].entryName);
    }
    if (phone)
        paths.push_back(resources_[*phone].entryName);
    // Relies on getting one name per path in the order given, as the last one is taken to be the
    // phone texts'.
    std::vector<std::string> names = archiveSectionNames(paths);
    if (phone) {
        // Back in the order of classes, then resources.
        std::string named = std::move(names.back());
        names.pop_back();
        // With two classes and the phone texts second of three resources, the name goes from the
        // end to index 2 + 1 = 3, between those of the first and third resource.
        names.insert(names.begin() + static_cast<ptrdiff_t>(classes_.size() + *phone),
                     std::move(named));
    }
    return names;
}

// Loaded means without a problem, so a class merely skipped is not counted here.
size_t GameArchive::notLoadedCount() const {
    return static_cast<size_t>(
        std::ranges::count_if(classes_, [](const ArchiveClass& entry) { return !entry.loaded(); }));
}

std::string GameArchive::notLoadedSummary() const {
    size_t count = notLoadedCount();
    if (count == 0)
        return {};
    std::string text = std::to_string(count) + " of " + std::to_string(classes_.size()) +
                       " classes did not load and are kept unchanged:";
    for (const ArchiveClass& entry : classes_) {
        if (!entry.loaded())
            text += "\n" + entry.entryName + " (" + englishText(*entry.problem) + ")";
    }
    return text;
}

bool GameArchive::build(bool dropSignature, Built& built, Problem& error, BuiltForm form) {
    built = Built{};
    // One edit per directory record, found by entryIndex; an edit left untouched keeps its entry
    // as it is.
    std::vector<ZipEntryEdit> edits(entryNames_.size());
    bool changed = false;
    for (size_t index = 0; index < entryNames_.size(); ++index) {
        edits[index].drop =
            dropSignature &&
            std::ranges::find(signatureEntries_, entryNames_[index]) != signatureEntries_.end();
        changed = changed || edits[index].drop;
        if (!edits[index].drop)
            built.entryNames.push_back(entryNames_[index]);
    }
    std::vector<size_t> translated;
    for (size_t classIndex = 0; classIndex < classes_.size(); ++classIndex) {
        const ArchiveClass& entry = classes_[classIndex];
        // A class without a model cannot take a text, so it is passed over whatever its list
        // holds.
        const bool any = entry.classFile && holdsTextToStore(*entry.classFile, entry.strings);
        if (any)
            translated.push_back(classIndex);
    }
    std::vector<size_t> rewritten;
    for (size_t resourceIndex = 0; resourceIndex < resources_.size(); ++resourceIndex) {
        if (holdsResourceTextToStore(resources_[resourceIndex]))
            rewritten.push_back(resourceIndex);
    }
    // Nothing to do: the result is the archive's own bytes, unchanged. The piece only views
    // `bytes_`, so it must not outlive this archive; a copy is made only when bytes were asked
    // for.
    if (!changed && translated.empty() && rewritten.empty()) {
        built.pieces.pieces.emplace_back(bytes_);
        if (form == BuiltForm::Bytes)
            built.bytes = bytes_;
        return true;
    }
    // Said before any class takes its translations, so that a refused write changes nothing.
    const ZipDirectory* zip = directory(error);
    // An overlap found in the directory does not keep an archive from being read, only from being
    // rewritten.
    if (zip && zip->overlap)
        error = *zip->overlap;
    if (!zip || zip->overlap)
        return false;
    // The new classes' bytes, which the edits point to.
    std::list<std::vector<uint8_t>> classBytes;
    for (size_t classIndex : translated) {
        ArchiveClass& entry = classes_[classIndex];
        // The edit keeps a pointer to this vector, which stays valid because a std::list does not
        // move its elements as it grows. In a std::vector, adding the next class could leave the
        // earlier pointers dangling.
        std::vector<uint8_t>& bytes = classBytes.emplace_back();
        TranslatedClassWrite result =
            writeTranslatedClass(*entry.classFile, entry.strings, createMemoryFile(bytes));
        if (result.status != TranslatedClassWrite::Status::Written) {
            error = Problem(ProblemId::EntryNotWritten, {entry.entryName});
            return false;
        }
        EntryWritten& written = built.entries.emplace_back();
        written.entryIndex = entry.entryIndex;
        written.applied = std::move(result.applied);
        for (size_t position : result.refused)
            written.refused.push_back({position, {}});
        written.moved = std::move(result.moved);
        edits[entry.entryIndex].content = &bytes;
    }
    for (size_t resourceIndex : rewritten) {
        const ArchiveResource& entry = resources_[resourceIndex];
        // The resource asks back for each position's text, and none means the text stays. The
        // entry itself is not changed, so the same question can be answered again after the build.
        ResourceRewrite result = entry.resource.rewrite(
            [&](size_t position) { return resourceTextToStore(entry, position); },
            entry.writesAsUtf8());
        // An entry that comes out as it was keeps its compressed bytes.
        if (result.bytes != entry.resource.bytes())
            edits[entry.entryIndex].content = &classBytes.emplace_back(std::move(result.bytes));
        for (ResourceRefusal& refusal : result.refused)
            refusal.reason = entry.withCodeCharsets(std::move(refusal.reason));
        // Recorded even when the bytes came out the same, so that refused lines still reach the
        // caller with their reasons.
        built.entries.push_back(
            {entry.entryIndex, std::move(result.applied), std::move(result.refused), {}});
    }
    // Classes were recorded first and resources after them; sorting by directory index merges the
    // two into archive order.
    std::ranges::sort(built.entries, {}, &EntryWritten::entryIndex);
    if (!rewriteZip(bytes_, *zip, edits, built.pieces, error))
        return false;
    if (form == BuiltForm::Bytes)
        built.bytes = built.pieces.joined();
    return true;
}

size_t EntriesWritten::applied() const {
    size_t count = 0;
    for (const EntryWritten& entry : entries)
        count += entry.applied.size();
    return count;
}

size_t EntriesWritten::translatedEntries() const {
    // Entries whose translations were all refused, or that only got their original back, may be
    // listed too, so the length of `entries` would count too many.
    return static_cast<size_t>(std::ranges::count_if(
        entries, [](const EntryWritten& entry) { return !entry.applied.empty(); }));
}

namespace {

// The phone's texts the write put into the manifest, as the .jad takes them.
std::vector<PhoneTextValue> phoneTextsWritten(const GameArchive& archive,
                                              const EntriesWritten& written) {
    std::vector<PhoneTextValue> texts;
    for (const ArchiveResource& entry : archive.resources()) {
        if (entry.resource.kind() != ResourceKind::PhoneTexts)
            continue;
        auto rewritten =
            std::ranges::find(written.entries, entry.entryIndex, &EntryWritten::entryIndex);
        if (rewritten == written.entries.end())
            continue;
        // Goes by the applied positions, so a text the manifest refused does not reach the .jad,
        // and the two keep agreeing on it.
        for (size_t position : rewritten->applied) {
            if (std::optional<std::string> text = resourceTextToStore(entry, position))
                texts.push_back({entry.resource.attributeOf(position), utf8FromLineText(*text)});
        }
    }
    return texts;
}

}  // namespace

ArchiveWrite writeGameArchive(GameArchive& archive, const std::filesystem::path& target,
                              SignatureHandling signature) {
    ArchiveWrite result;
    bool dropSignature = signature == SignatureHandling::Drop;
    GameArchive::Built built;
    Problem error;
    const std::string targetName = target.string();
    // Written as pieces: the entries that stay as they are go out from the archive's own bytes.
    if (!archive.build(dropSignature, built, error, GameArchive::BuiltForm::Pieces)) {
        result.message = Problem(ProblemId::UnableToWriteBecause, {targetName}).with(error);
        return result;
    }
    // Handed over before the file is written, so `entries` may be filled although the write then
    // fails; `status` has to be read first.
    result.entries = std::move(built.entries);
    std::unique_ptr<OutputFile> file = createReplacingFile(target);
    if (!file) {
        result.message = unableToWrite(targetName, errno);
        return result;
    }
    // The writes are not checked one by one; commit() tells whether the whole file went out, and
    // only then does the write count as done.
    for (std::span<const uint8_t> piece : built.pieces.pieces)
        file->write(piece.data(), piece.size());
    if (!file->commit()) {
        result.message = unableToWrite(targetName, file->error());
        return result;
    }
    // Set before the .jad is looked at: from here on a failure concerns only the .jad, and the
    // archive still counts as written even when `message` is set.
    result.status = ArchiveWrite::Status::Written;
    result.size = built.pieces.size();
    result.jad = findJad(target);
    if (!result.jad.empty()) {
        bool textsRefused = false;
        const std::vector<PhoneTextValue> texts = phoneTextsWritten(archive, result);
        // Two outcomes are kept apart: a returned problem means the .jad was not written, while
        // `textsRefused` reports texts left out of one that was.
        const std::optional<Problem> problem =
            updateJadFile(result.jad, result.size, dropSignature, texts, &textsRefused);
        result.jadWritten = !problem;
        if (!result.jadWritten) {
            result.message = Problem(ProblemId::JadNotWrittenBecause)
                                 .with(result.jad.string())
                                 .with(*problem)
                                 .with(std::to_string(result.size));
        } else if (textsRefused) {
            // Only a MIDlet-Name that differs keeps a phone from installing the game; the other
            // texts it shows from the .jad as they stand.
            const bool nameDiffers = std::ranges::any_of(
                texts, [](const PhoneTextValue& text) { return text.attribute == "MIDlet-Name"; });
            result.message = Problem(
                nameDiffers ? ProblemId::JadTextsNotWritten : ProblemId::JadTextsNotWrittenShown,
                {result.jad.filename().string()});
        }
    }
    return result;
}

FileForm fileFormOf(const std::filesystem::path& path, const std::vector<uint8_t>* bytes) {
    // Lowered so that "GAME.JAR" counts as an archive's name. The .class test comes before any
    // look at the bytes, so such a file is a class even if it holds an end record.
    const std::string extension = asciiLowered(path.extension().string());
    if (extension == ".class")
        return FileForm::Class;
    const bool namedArchive = extension == ".jar" || extension == ".zip";
    if (!bytes)
        return namedArchive ? FileForm::DamagedArchive : FileForm::Class;
    // The end record decides, wherever the archive begins. A file without one that starts like
    // an archive or is named as one is a damaged archive, and is reported as such.
    if (holdsZipDirectory(*bytes))
        return FileForm::Archive;
    // The length is tested first, so that memcmp never reads past a file of fewer than four bytes.
    // An empty file named game.jar is a damaged archive by its name; an empty one named game.bin
    // is taken as a class.
    if ((bytes->size() >= 4 && std::memcmp(bytes->data(), "PK\x03\x04", 4) == 0) || namedArchive)
        return FileForm::DamagedArchive;
    return FileForm::Class;
}

}  // namespace lexorin
