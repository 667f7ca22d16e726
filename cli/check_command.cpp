/*
 * Loads the files named on the command line, writes each class back from its parsed model into
 * memory and compares the result with the bytes it was read from. A lone class gives one
 * comparison, an archive one for every class entry. One Counts goes by reference through all of it
 * and decides the final line and the exit code. No class is written to disk here.
 */
#include "cli/check_command.h"

#include <algorithm>

#include "archive/game_archive.h"
#include "classfile/class_file.h"
#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "cli/printable.h"

namespace lexorin::cli {

namespace {

using Counts = CheckCommand::Counts;

void report(std::ostream& out, std::string_view label, const std::vector<uint8_t>& original,
            const std::vector<uint8_t>& written, Counts& counts) {
    // The mismatch stops at the end of the shorter vector, so both iterators must have reached
    // their ends for the bytes to be the same. If 12 bytes were read and the 10 written match
    // their start, this says "differs at byte 10", counting from 0.
    auto mismatch = std::ranges::mismatch(original, written);
    if (mismatch.in1 == original.end() && mismatch.in2 == written.end()) {
        out << label << ": same\n";
        ++counts.same;
    } else {
        out << label << ": differs at byte " << (mismatch.in1 - original.begin()) << '\n';
        ++counts.differ;
    }
}

// The model of `classFile` written back, as check compares it with what it was read from.
void writeBack(const ClassFile& classFile, std::vector<uint8_t>& written) {
    written.clear();
    DataOutput output(written);
    classFile.buildParts();  // written from the model, not copied
    classFile.write(output);
}

}  // namespace

void CheckCommand::checkFile(const std::string& path, std::ostream& out, std::ostream& err,
                             Counts& counts) {
    std::optional<Problem> error;
    // Asks for every model in place of openFile's default, since an entry without a model can only
    // be counted as not loaded below.
    std::unique_ptr<TranslationFile> file = openFile(path, error, KeptModels::All);
    if (!file) {
        // A class that did not load has been reported by the model.
        if (error)
            err << printable(path) << ": " << printable(englishText(*error)) << '\n';
        out << printable(path) << ": not loaded\n";
        ++counts.notLoaded;
        return;
    }
    std::vector<uint8_t> written;
    // A file without a lone class is taken to be an archive: archive() is dereferenced further
    // down with no test of its own.
    if (const ClassFile* classFile = file->loneClass()) {
        writeBack(*classFile, written);
        report(out, printable(path), file->loneClassBytes(), written, counts);
        return;
    }
    // Every class entry of the archive, as `path!entry`.
    GameArchive& archive = *file->archive();
    std::vector<uint8_t> original;
    Problem unread;
    for (const ArchiveClass& entry : archive.classes()) {
        std::string label = printable(path) + "!" + printable(entry.entryName);
        // The model is tested first, so no bytes are fetched for an entry that has none.
        if (!entry.classFile || !archive.entryBytes(entry, original, unread)) {
            out << label << ": not loaded\n";
            ++counts.notLoaded;
            continue;
        }
        writeBack(*entry.classFile, written);
        report(out, label, original, written, counts);
    }
}

int CheckCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.operands.empty())
        return usageError(err, "no class file given");
    Counts counts;
    for (const std::string& path : args.operands)
        checkFile(path, out, err, counts);
    out << counts.same << " same, " << counts.differ << " differ, " << counts.notLoaded
        << " not loaded\n";
    out.flush();
    // One class that differs or did not load is enough for exit code 1, even when the rest are the
    // same.
    return counts.differ == 0 && counts.notLoaded == 0 ? 0 : 1;
}

}  // namespace lexorin::cli
