// A game's archive (.jar): its class entries loaded with the class model, each with its texts,
// and the road that writes the archive back with translated classes in it. The window's session
// and the command line both read and write archives through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive/text_resources.h"
#include "archive/zip_rewrite.h"
#include "platform/problem.h"
#include "text/string_list.h"
#include "text/translated_class.h"

namespace lexorin {

class ClassFile;
struct ZipDirectory;

/// The largest archive file read.
inline constexpr size_t kMaxArchiveSize = 256u * 1024 * 1024;
/// The most bytes all class entries of one archive, and the entries inflated to find its text
/// resources, inflate to together.
inline constexpr size_t kMaxArchiveInflation = 1024u * 1024 * 1024;
/// The largest entry inflated to see whether it is a text resource; a game's texts take far less.
inline constexpr size_t kMaxResourceEntrySize = 16u * 1024 * 1024;
/// The most texts the text resources of one archive offer together.
inline constexpr size_t kMaxResourceTexts = 1000000;

/// Bounds on what reading one archive may take; the defaults suit real games.
struct ArchiveLimits {
    size_t archiveBytes = kMaxArchiveSize;
    /// Per class entry: the class model's own limit.
    size_t classBytes;
    /// Per entry inflated to see whether it is a text resource.
    size_t resourceBytes = kMaxResourceEntrySize;
    /// The most texts all text resources of one archive offer together; a resource that would
    /// pass it is left alone. Each text is a line of the list, which takes some hundred bytes.
    size_t resourceTexts = kMaxResourceTexts;
    /// Every byte inflated from class entries and from entries that might be text resources.
    size_t totalClassBytes = kMaxArchiveInflation;
    ArchiveLimits();
};

/// Which class models an archive keeps once it is read. Translating needs only the classes that
/// hold texts; the others are written back as the archive holds them, so their models would only
/// take memory. A check of every class needs them all. Listing the texts alone needs none: each
/// class's model goes once its lines are taken (None), and an archive so read is not written.
enum class KeptModels { WithTexts, All, None };

/// Chooses, from the path of every entry of an archive in directory order, the entries a read
/// inflates: a class to parse, a possible text resource to look at. Every other entry is left as
/// stored (a class listed by its name, without a model) and written back as it is. An empty
/// answer reads them all.
using EntryChoice = std::function<std::vector<bool>(const std::vector<std::string>& names)>;

/// One class entry of an archive, in archive order.
struct ArchiveClass {
    /// The entry's path inside the archive (ZipRecord::name): its bytes as stored (UTF-8 in
    /// archives Java writes), or the UTF-8 name of an Info-ZIP Unicode path field.
    std::string entryName;
    /// The entry's index in the archive's directory.
    uint64_t entryIndex = 0;
    /// None when the entry did not load, or loaded without texts and the archive keeps only the
    /// models with texts, or the archive keeps none (KeptModels); the entry is then written back
    /// unchanged.
    std::unique_ptr<ClassFile> classFile;
    /// Why the entry did not load; none when it loaded.
    std::optional<Problem> problem;
    /// The texts offered for translation, in the order of a single class's list.
    StringList strings;

    /// Left unread by a partial read (EntryChoice): neither inflated nor parsed, written back as
    /// stored; whether it would load is not known.
    bool skipped = false;

    /// Whether the entry loaded as a class.
    bool loaded() const { return !problem; }

    ArchiveClass();
    ArchiveClass(ArchiveClass&&) noexcept;
    ArchiveClass& operator=(ArchiveClass&&) noexcept;
    ~ArchiveClass();
};

/// One entry of an archive recognised as a text resource (see TextResource), in archive order.
struct ArchiveResource {
    /// As ArchiveClass::entryName.
    std::string entryName;
    uint64_t entryIndex = 0;
    TextResource resource;
    /// Its texts, in the order of the resource (cpIndex 0: they name no constant-pool entry).
    StringList strings;
    /// The side file's choice of encoding for the entry (its `encoding` key); empty for none.
    std::string encoding;
    /// For a file of lines not in UTF-8: the charsets the game's code reads it with, each once
    /// (see noteCodeCharsets in resource_context.h); empty when none is known.
    std::vector<std::string> codeCharsets;

    explicit ArchiveResource(TextResource resource);
    /// Whether the game reads the file of lines in UTF-8 alone, so that it is written so.
    bool readsAsUtf8() const;
    /// Whether a file of lines is to be written in UTF-8 instead of its own encoding: the game
    /// reads it so, or the side file chose it.
    bool writesAsUtf8() const { return choosesUtf8(encoding) || readsAsUtf8(); }
    /// `reason` (why a line was refused) with the charsets the game reads the entry with, when
    /// they are known.
    Problem withCodeCharsets(Problem reason) const;
};

/// The text a save stores for line `position` of `entry`, as textToStore does for a class: its
/// translation; or, where the entry holds what an earlier save wrote in place of the original the
/// line shows, that original. None when the entry keeps its own text.
std::optional<std::string> resourceTextToStore(const ArchiveResource& entry, size_t position);

/// What one build did with one class or resource entry, keyed by the entry's index in the
/// archive's directory, which classes and resources share.
struct EntryWritten {
    uint64_t entryIndex = 0;
    /// Positions of the entry's list whose translations the entry now holds.
    std::vector<size_t> applied;
    /// Positions whose translations the entry could not take, with why for a resource; a class
    /// refuses only what is too long for a class file, and gives no reason.
    std::vector<ResourceRefusal> refused;
    /// Applied positions of a class whose translation went into an entry of its own (see
    /// MovedLine).
    std::vector<MovedLine> moved;
};

/// What one build of an archive did with its entries, in archive order.
struct EntriesWritten {
    std::vector<EntryWritten> entries;
    /// How many translations the entries took in all.
    size_t applied() const;
    /// How many classes and resources hold translations.
    size_t translatedEntries() const;
};

/// An archive held in memory: the bytes as read and its class entries.
class GameArchive {
  public:
    /// Reads the archive at `path`. None, with `error` saying why, when it cannot be read or is
    /// no readable archive: no end record names a directory that reads whole, or an entry's local
    /// header is missing or disagrees with its record (see readZipDirectory). Class entries that
    /// do not load do not fail the read: they are listed with their problem, and the model's own
    /// messages about them are held back (see notLoadedSummary).
    static std::unique_ptr<GameArchive> open(const std::filesystem::path& path, Problem& error,
                                             const ArchiveLimits& limits = {},
                                             KeptModels kept = KeptModels::WithTexts);
    /// The same for an archive already in memory.
    static std::unique_ptr<GameArchive> open(std::vector<uint8_t> bytes, Problem& error,
                                             const ArchiveLimits& limits = {},
                                             KeptModels kept = KeptModels::WithTexts,
                                             const EntryChoice& choice = {});
    /// Made only by open().
    struct Passkey {
        explicit Passkey() = default;
    };
    explicit GameArchive(Passkey);
    ~GameArchive();
    GameArchive(const GameArchive&) = delete;
    GameArchive& operator=(const GameArchive&) = delete;

    std::vector<ArchiveClass>& classes() { return classes_; }
    const std::vector<ArchiveClass>& classes() const { return classes_; }
    /// The archive's bytes as read.
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    /// The entries recognised as text resources, in archive order.
    std::vector<ArchiveResource>& resources() { return resources_; }
    const std::vector<ArchiveResource>& resources() const { return resources_; }
    /// Every entry's path, in archive order.
    const std::vector<std::string>& entryNames() const { return entryNames_; }

    /// Whether a class the read parsed names a class of the phone's own interface
    /// (javax/microedition/): the archive is a phone game.
    bool namesPhoneClasses() const { return namesPhoneClasses_; }
    /// Inflates each class a partial read left unread and reads it as any other when `wanted`
    /// says so of its bytes, or when it does not inflate (it is then named as not loaded); the
    /// rest stay unread.
    void readSkippedClasses(const std::function<bool(std::span<const uint8_t>)>& wanted);

    /// The side file's section of each class entry, then of each resource: named over them all in
    /// that order (see archiveSectionNames), so a class keeps its name whatever resources the
    /// archive holds.
    std::vector<std::string> sectionNames() const;

    /// Inflates the class entry again, as the archive holds it; false, with `error`, when it
    /// cannot be.
    bool entryBytes(const ArchiveClass& entry, std::vector<uint8_t>& bytes, Problem& error);
    /// Inflates the entry of that path (a picture, say), at most `limit` bytes of it; false when
    /// there is none or it cannot be read.
    bool entryBytes(std::string_view entryName, size_t limit, std::vector<uint8_t>& bytes);

    /// The entries of the signatures: each META-INF/X.SF with the block signing it (X.RSA, X.DSA
    /// or X.EC); either without the other signs nothing. Non-empty when signed.
    const std::vector<std::string>& signatureEntries() const { return signatureEntries_; }
    bool isSigned() const { return !signatureEntries_.empty(); }

    /// The bytes inflated from class entries and possible text resources while reading, whether
    /// or not they loaded: what the budget (ArchiveLimits::totalClassBytes) counted.
    uint64_t inflatedBytes() const { return inflatedBytes_; }
    /// Counts `bytes` more against that budget (a picture inflated and decoded after reading);
    /// false, counting nothing, when the budget cannot take them.
    bool spendInflation(uint64_t bytes);

    size_t notLoadedCount() const;
    /// One message for every class entry that did not load, naming each; empty when all loaded.
    std::string notLoadedSummary() const;

    /// The archive with every class that holds a translation written as a class save writes it
    /// (writeTranslatedClass) and every resource holding one rewritten in its own form
    /// (TextResource::rewrite), both stored compressed; every other entry keeps its compressed
    /// bytes, CRC, name, place, time, extra fields and comment. Signature entries are left out
    /// when `dropSignature`. False, with `error` set, when the zip writer fails.
    struct Built : EntriesWritten {
        /// The archive's bytes; left empty when only `pieces` are asked for.
        std::vector<uint8_t> bytes;
        /// The same bytes as pieces, the unchanged entries' viewing this archive's bytes.
        ZipPieces pieces;
        /// The built archive's entries, in its order.
        std::vector<std::string> entryNames;
    };
    enum class BuiltForm { Bytes, Pieces };
    bool build(bool dropSignature, Built& built, Problem& error, BuiltForm form = BuiltForm::Bytes);

  private:
    bool read(const ArchiveLimits& limits, KeptModels kept, const EntryChoice& choice,
              Problem& error);
    /// Inflates and parses class entry `entry` within the limits; `withTexts`, keeps its model
    /// (as KeptModels says) and its texts, else only whether it loads (the entry stays skipped).
    void readClass(ArchiveClass& entry, std::vector<uint8_t>& classBytes, bool withTexts = true);
    /// Inflates entry `index` (no class) within the limits and keeps it when it is a text
    /// resource.
    void readResource(size_t index, const ArchiveLimits& limits);
    /// The directory of bytes_, read when first needed; none, with
    /// `error`, when it cannot be read.
    const ZipDirectory* directory(Problem& error);

    std::vector<uint8_t> bytes_;
    /// The directory the archive is read and written by.
    std::unique_ptr<ZipDirectory> directory_;
    std::vector<std::string> entryNames_;
    std::vector<ArchiveClass> classes_;
    std::vector<ArchiveResource> resources_;
    /// The texts of resources_ together.
    size_t resourceTexts_ = 0;
    std::vector<std::string> signatureEntries_;
    uint64_t inflatedBytes_ = 0;
    uint64_t inflationBudget_ = kMaxArchiveInflation;
    /// What the archive was read with, for the classes a partial read left unread.
    ArchiveLimits limits_;
    KeptModels kept_ = KeptModels::WithTexts;
    bool namesPhoneClasses_ = false;
};

/// How a signature of the archive and its .jad is treated on writing: it cannot stay valid once
/// a class changes, so the caller chooses.
enum class SignatureHandling { Keep, Drop };

/// What became of one write of an archive and its .jad.
struct ArchiveWrite : EntriesWritten {
    enum class Status {
        /// The archive was not written; `message` says why, and the target is as it was.
        Failed,
        Written,
    };
    Status status = Status::Failed;
    /// Why the archive or its .jad was not written; none when all went well.
    std::optional<Problem> message;
    uint64_t size = 0;
    /// The .jad updated, or that should have been; empty when the target has none.
    std::filesystem::path jad;
    bool jadWritten = false;
};

/// Writes `archive` with its translations to `target` through a replacing file, then sets
/// MIDlet-Jar-Size in the .jad that goes with `target` (see jad_file.h). The archive in memory
/// stays as it was read, so every write starts from the originals. A .jad
/// that cannot be written leaves the archive saved; the message then names the .jad and the size
/// it should hold.
ArchiveWrite writeGameArchive(GameArchive& archive, const std::filesystem::path& target,
                              SignatureHandling signature);

/// What a file to translate is, told from its name and its bytes (see fileFormOf).
enum class FileForm {
    Class,
    /// It holds an archive's end record, wherever the archive begins (a stub may stand before
    /// it).
    Archive,
    /// No end record, but it begins with a local header or is named ".jar" or ".zip": reported
    /// as a damaged archive rather than read as a class.
    DamagedArchive,
};

/// The one place that tells a class from an archive: a file named ".class" is always a class;
/// else the end record decides; else a file that begins like an archive or is named as one is a
/// damaged archive; else a class. `bytes` are the file's, none when it could not be read (a file
/// named as an archive is then a damaged archive, any other a class, which the class model
/// reports).
FileForm fileFormOf(const std::filesystem::path& path, const std::vector<uint8_t>* bytes);

}  // namespace lexorin
