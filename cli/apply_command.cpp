#include "cli/apply_command.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

#include "cli/printable.h"
#include "platform/error.h"
#include "platform/output_file.h"
#include "text/side_file.h"
#include "translation/memory_link.h"
#include "translation/review_state.h"
#include "translation/safe_save.h"
#include "translation/translation_file.h"

namespace lexorin::cli {

namespace {

// Where a line of `unit` is named in messages: "<path>" for a lone class, "<path>!<entry>" for a
// class of an archive.
std::string placeOf(const std::string& path, const TranslationUnit& unit) {
    return unit.entryName.empty() ? printable(path)
                                  : printable(path) + '!' + printable(unit.entryName);
}

// The checks a strict apply refuses to write past: what breaks the game on the phone.
bool blocksStrictApply(TranslationCheck check) {
    return check == TranslationCheck::Placeholders || check == TranslationCheck::Unwritable;
}

}  // namespace

std::string appliedSummary(size_t translations, size_t putBack, std::optional<size_t> entries) {
    auto counted = [](size_t count, std::string_view one, std::string_view many) {
        return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
    };
    std::string text;
    if (translations > 0 || putBack == 0)
        text = counted(translations, "translation applied", "translations applied");
    if (putBack > 0)
        text += (text.empty() ? "" : ", ") +
                counted(putBack, "original put back", "originals put back");
    if (entries)
        text += " in " + counted(*entries, "entry", "entries");
    return text;
}

bool ApplyCommand::applyTo(const std::string& path, const std::optional<std::string>& output,
                           const ApplyChoices& choices, std::ostream& out, std::ostream& err) {
    const bool stripSignature = choices.stripSignature;
    // Only what the side file translates is read; the other entries go out as stored.
    std::unique_ptr<TranslationFile> file = openOrReport(path, err, true);
    if (!file)
        return false;
    // A .jad is applied to the archive it names.
    const std::string target = output.value_or(file->path());
    if (file->signedFor(file->path()) && !stripSignature) {
        err << printable(path)
            << ": the archive is signed, and its signature cannot stay valid once a class "
            << "changes; run with --strip-signature to write it without the signature\n";
        return false;
    }
    bool failed = reportNotLoaded(*file, path, err);
    const std::string sidePath = sideFilePath(file->path());
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(sidePath, ec)))
        err << printable(path) << ": warning: no side file " << printable(sidePath)
            << ", so no translations to apply\n";
    if (!readSideFile(*file, err))
        return false;  // nothing is written without the side file that keeps the English
    // With --only-reviewed the lines needing review go out with their originals (and neither
    // their checks count nor stop the write); the side file written below keeps their
    // translations.
    std::optional<HeldForReview> held;
    if (choices.onlyReviewed)
        held.emplace(file->lines());
    const size_t leftForReview = held ? held->count() : 0;
    // The translations that fail checks are counted; with --strict, those that would break the
    // game stop the write.
    size_t failingChecks = 0;
    size_t blocking = 0;
    const FileLines& lines = file->lines();
    for (size_t position = 0; position < lines.count(); ++position) {
        if (lines.record(position).translation.empty())
            continue;
        const std::vector<CheckFinding>& findings = file->checks().of(position);
        failingChecks += !findings.empty();
        if (!choices.strict)
            continue;
        const TranslationUnit& unit = file->unitAt(position);
        for (const CheckFinding& finding : findings) {
            if (!blocksStrictApply(finding.check))
                continue;
            err << placeOf(path, unit) << ':' << position - unit.first << ": "
                << checkName(finding.check) << ": " << printable(finding.message) << '\n';
            ++blocking;
        }
    }
    // What the checks worked out is not needed again, and a large game's takes much memory.
    file->checks().forget();
    if (blocking > 0) {
        err << printable(path) << ": not written: " << blocking
            << (blocking == 1 ? " finding" : " findings")
            << " of placeholders or unwritable (--strict)\n";
        return false;
    }
    // The side file beside what is written remembers the originals the file no longer holds,
    // written before and after it (translation/safe_save.h), with the held lines' translations;
    // with -o, the input's side file stays as it was. Lines without a translation while the file
    // is written, the held ones too, go out as their originals.
    held.reset();
    std::vector<bool> blankInWrite;
    SafeSave saved = saveSafely(
        *file, target, stripSignature ? SignatureHandling::Drop : SignatureHandling::Keep,
        [](const std::filesystem::path& output) { return createReplacingFile(output); },
        SideFileNeed::WhenTranslated,
        [&](const std::function<void()>& write) {
            std::optional<HeldForReview> holding;
            if (choices.onlyReviewed)
                holding.emplace(file->lines());
            for (size_t position = 0; position < file->lines().count(); ++position)
                blankInWrite.push_back(file->lines().record(position).translation.empty());
            write();
        });
    if (saved.stopped == SafeSave::Step::SideFileBefore) {
        err << printable(englishText(*saved.sideFileError)) << '\n';
        return false;
    }
    const FileWrite& result = saved.write;
    for (size_t position : result.refused) {
        const TranslationUnit& unit = file->unitAt(position);
        if (unit.kind() == UnitKind::Resource)
            continue;  // named below with the resource's reason
        err << placeOf(path, unit) << ": translation " << position - unit.first
            << " is too long for a class file, not applied\n";
        failed = true;
    }
    for (const ResourceRefusal& refusal : result.resourceRefusals) {
        err << placeOf(path, file->unitAt(refusal.position)) << ": "
            << printable(englishText(refusal.reason)) << ", not applied\n";
        failed = true;
    }
    if (result.message) {
        err << printable(englishText(*result.message)) << '\n';
        failed = true;
    }
    if (result.status != FileWrite::Status::Written) {
        // An archive's message has said why; a class is named with its target and the reason.
        if (!result.message)
            err << printable(englishText(unableToWrite(target, result.error))) << '\n';
        return false;
    }
    // A line applied without a translation is an original put back in place of an earlier one
    // (a line held back for review too).
    size_t putBack = 0;
    for (size_t position : result.applied)
        putBack += position < blankInWrite.size() && blankInWrite[position];
    if (saved.stopped == SafeSave::Step::SideFileAfter) {
        err << printable(englishText(*saved.sideFileError)) << '\n';
        failed = true;
    }
    if (const std::optional<size_t> name = file->midletNamePosition();
        name && std::ranges::binary_search(result.applied, *name) &&
        !(*name < blankInWrite.size() && blankInWrite[*name]))
        err << printable(path) << ": "
            << printable(englishText(Problem(ProblemId::MidletNameTranslated))) << '\n';
    rememberSaved(*file, target, err);
    out << printable(path) << ": "
        << appliedSummary(result.applied.size() - putBack, putBack,
                          file->kind() == FileKind::Archive
                              ? std::optional<size_t>(result.translatedEntries)
                              : std::nullopt);
    if (failingChecks > 0)
        out << ", " << failingChecks << (failingChecks == 1 ? " fails" : " fail") << " checks";
    if (choices.onlyReviewed)
        out << ", " << leftForReview << " left for review";
    out << '\n';
    return !failed;
}

int ApplyCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    const std::vector<std::string>& classes = args.operands;
    const std::vector<std::string> outputs = args.values("-o");
    if (outputs.size() > 1)
        return usageError(err, "-o given twice");
    const std::optional<std::string> output =
        outputs.empty() ? std::nullopt : std::optional(outputs.front());
    const ApplyChoices choices{!args.values("--strip-signature").empty(),
                               !args.values("--strict").empty(),
                               !args.values("--only-reviewed").empty()};
    if (classes.empty())
        return usageError(err, "no class file given");
    if (output && classes.size() > 1)
        return usageError(err,
                          "-o takes a single file to apply (a class, an archive or a .jad), "
                          "not " +
                              std::to_string(classes.size()));

    bool failed = false;
    for (const std::string& path : classes)
        failed = !applyTo(path, output, choices, out, err) || failed;
    out.flush();
    return failed ? 1 : 0;
}

}  // namespace lexorin::cli
