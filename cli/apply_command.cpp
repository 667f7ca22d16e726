#include "cli/apply_command.h"

#include <optional>

#include "cli/printable.h"
#include "platform/error.h"
#include "platform/output_file.h"
#include "text/side_file.h"
#include "translation/memory_link.h"
#include "translation/translation_file.h"

namespace lexorin::cli {

namespace {

// Where a line of `unit` is named in messages: "<path>" for a lone class, "<path>!<entry>" for a
// class of an archive.
std::string placeOf(const std::string& path, const TranslationUnit& unit) {
    return unit.entryName.empty() ? printable(path)
                                  : printable(path) + '!' + printable(unit.entryName);
}

// The file with the translations of its side file, written over itself or to `target` (then, for
// an archive, its .jad). False when anything failed.
bool applyTo(const std::string& path, const std::string& target, bool stripSignature,
             std::ostream& out, std::ostream& err) {
    std::string error;
    std::unique_ptr<TranslationFile> file = TranslationFile::open(path, error);
    if (!file) {
        // A class that did not load has been reported by the model.
        err << printable(path) << (error.empty() ? ": not loaded" : ": " + printable(error))
            << '\n';
        return false;
    }
    if (file->signedFor(path) && !stripSignature) {
        err << printable(path)
            << ": the archive is signed, and its signature cannot stay valid once a class "
            << "changes; run with --strip-signature to write it without the signature\n";
        return false;
    }
    bool failed = false;
    for (const TranslationFile::NotLoaded& entry : file->notLoaded()) {
        err << printable(path) << '!' << printable(entry.entryName) << ": not loaded ("
            << printable(entry.problem) << ")\n";
        failed = true;
    }
    noteSideFileEncoding(err, sideFilePath(path), file->readSideFile(sideFilePath(path)));
    FileWrite result = file->write(
        target, stripSignature ? SignatureHandling::Drop : SignatureHandling::Keep,
        [](const std::filesystem::path& output) { return createReplacingFile(output); });
    for (size_t position : result.refused) {
        const TranslationUnit& unit = file->unitAt(position);
        if (unit.resource)
            continue;  // named below with the resource's reason
        err << placeOf(path, unit) << ": translation " << position - unit.first
            << " is too long for a class file, not applied\n";
        failed = true;
    }
    for (const ResourceRefusal& refusal : result.resourceRefusals) {
        err << placeOf(path, file->unitAt(refusal.position)) << ": " << printable(refusal.reason)
            << ", not applied\n";
        failed = true;
    }
    if (!result.message.empty()) {
        err << printable(result.message) << '\n';
        failed = true;
    }
    if (result.status != FileWrite::Status::Written) {
        // An archive's message has said why; a class is named with its target.
        if (result.message.empty())
            err << printable(target) << ": not written\n";
        return false;
    }
    // The side file beside what was written remembers the originals the file no longer holds;
    // with -o, the input's side file stays as it was.
    file->noteWritten(result.applied);
    try {
        if (file->holdsTranslations())
            file->writeSideFile(sideFilePath(target));
    } catch (const Error& error) {
        err << printable(error.what()) << '\n';
        failed = true;
    }
    rememberSaved(*file, target, err);
    out << printable(path) << ": " << result.applied.size() << " translations applied";
    if (file->kind() == FileKind::Archive)
        out << " in " << result.translatedClasses << " classes";
    out << '\n';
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
    for (const std::string& path : classes)
        failed = !applyTo(path, output ? *output : path, stripSignature, out, err) || failed;
    out.flush();
    return failed ? 1 : 0;
}

}  // namespace lexorin::cli
