#include "cli/apply_command.h"

#include <optional>

#include "app/archive_side_file.h"
#include "app/game_archive.h"
#include "app/jad_file.h"
#include "app/side_file.h"
#include "app/translatable_strings.h"
#include "app/translated_class.h"
#include "classfile/class_file.h"
#include "cli/printable.h"
#include "platform/ansi_code_page.h"
#include "platform/output_file.h"

namespace lexorin::cli {

namespace {

// The archive with the translations of its side file, written over itself or to `target`, then
// its .jad. False when anything failed.
bool applyToArchive(const std::string& path, const std::string& target, bool stripSignature,
                    std::ostream& out, std::ostream& err) {
    const std::string name = printable(path);
    std::string error;
    std::unique_ptr<GameArchive> archive = GameArchive::open(path, error);
    if (!archive) {
        err << name << ": " << printable(error) << '\n';
        return false;
    }
    std::filesystem::path jad = findJad(path);
    bool signedJad = false;
    if (!jad.empty()) {
        std::vector<uint8_t> jadBytes;
        if (readWholeFile(jad, jadBytes, kMaxJadSize))
            signedJad =
                isSignedJad({reinterpret_cast<const char*>(jadBytes.data()), jadBytes.size()});
    }
    if ((archive->isSigned() || signedJad) && !stripSignature) {
        err << name << ": the archive is signed, and its signature cannot stay valid once a class "
            << "changes; run with --strip-signature to write it without the signature\n";
        return false;
    }
    bool failed = false;
    for (const ArchiveClass& entry : archive->classes()) {
        if (!entry.loaded()) {
            err << name << '!' << printable(entry.entryName) << ": not loaded ("
                << printable(ansiToUtf8(entry.problem)) << ")\n";
            failed = true;
        }
    }
    readArchiveSideFile(sideFilePath(path), *archive);
    ArchiveWrite result = writeGameArchive(
        *archive, target, stripSignature ? SignatureHandling::Drop : SignatureHandling::Keep);
    for (const std::string& refused : result.refused) {
        err << name << '!' << printable(refused) << " is too long for a class file, not applied\n";
        failed = true;
    }
    if (!result.message.empty()) {
        err << printable(ansiToUtf8(result.message)) << '\n';
        failed = true;
    }
    if (result.status != ArchiveWrite::Status::Written)
        return false;
    out << name << ": " << result.applied << " translations applied in " << result.translatedClasses
        << " classes\n";
    return !failed;
}

}  // namespace

int ApplyCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    const std::vector<std::string>& classes = args.operands;
    const std::vector<std::string> outputs = args.values("-o");
    if (outputs.size() > 1)
        return usageError(err, "-o given twice");
    const std::optional<std::string> output =
        outputs.empty() ? std::nullopt : std::optional(outputs.front());
    const bool stripSignature = !args.values("--strip-signature").empty();
    if (classes.empty())
        return usageError(err, "no class file given");
    if (output && classes.size() > 1)
        return usageError(err, "-o takes a single class file");

    bool failed = false;
    for (const std::string& path : classes) {
        if (looksLikeArchive(path)) {
            failed =
                !applyToArchive(path, output ? *output : path, stripSignature, out, err) || failed;
            continue;
        }
        std::unique_ptr<ClassFile> classFile = load(path);
        if (!classFile) {
            err << printable(path) << ": not loaded\n";
            failed = true;
            continue;
        }
        StringList list;
        collectStrings(*classFile, list);
        readSideFile(sideFilePath(path), list);
        const std::string& target = output ? *output : path;
        TranslatedClassWrite result =
            writeTranslatedClass(*classFile, list, createReplacingFile(target));
        for (size_t position : result.refused) {
            err << printable(path) << ": translation " << position
                << " is too long for a class file, not applied\n";
            failed = true;
        }
        if (result.status != TranslatedClassWrite::Status::Written) {
            err << printable(target) << ": not written\n";
            failed = true;
            continue;
        }
        out << printable(path) << ": " << result.applied.size() << " translations applied\n";
    }
    out.flush();
    return failed ? 1 : 0;
}

}  // namespace lexorin::cli
