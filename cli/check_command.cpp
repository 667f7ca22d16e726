/*
 * Tests whether the class model round-trips: a class is loaded, rebuilt from its parts into a
 * memory buffer and compared byte for byte with the bytes read, so the input is never written. An
 * archive is taken apart into its class entries, which go through the same steps. One Counts is
 * shared by the whole run; its totals give the closing line and the exit code.
 */
#include "cli/check_command.h"

#include <algorithm>

#include "archive/game_archive.h"
#include "classfile/class_file.h"
#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "cli/printable.h"
#include "platform/output_file.h"

namespace lexorin::cli {

namespace {

struct Counts {
    int same = 0;
    int differ = 0;
    int notLoaded = 0;
};

void report(std::ostream& out, std::string_view label, const std::vector<uint8_t>& original,
            const std::vector<uint8_t>& written, Counts& counts) {
    // The walk stops at the end of the shorter buffer, so only both iterators at their ends mean
    // equal. When one buffer is a prefix of the other, the offset is the shorter length: 10
    // original bytes against the first 8 of them reports byte 8, counted from 0.
    auto mismatch = std::ranges::mismatch(original, written);
    if (mismatch.in1 == original.end() && mismatch.in2 == written.end()) {
        out << label << ": same\n";
        ++counts.same;
    } else {
        out << label << ": differs at byte " << (mismatch.in1 - original.begin()) << '\n';
        ++counts.differ;
    }
}

// Every class entry of the archive, as `path!entry`.
void checkArchive(const std::string& path, std::ostream& out, std::ostream& err, Counts& counts) {
    std::string error;
    std::unique_ptr<GameArchive> archive = GameArchive::open(path, error, {}, KeptModels::All);
    if (!archive) {
        err << printable(path) << ": " << printable(error) << '\n';
        out << printable(path) << ": not loaded\n";
        // An archive that does not open adds one here, however many classes it holds.
        ++counts.notLoaded;
        return;
    }
    std::vector<uint8_t> original;
    std::vector<uint8_t> written;
    for (const ArchiveClass& entry : archive->classes()) {
        std::string label = printable(path) + "!" + printable(entry.entryName);
        if (!entry.classFile || !archive->entryBytes(entry, original, error)) {
            out << label << ": not loaded\n";
            ++counts.notLoaded;
            continue;
        }
        written.clear();
        {
            // The block ends `output` before `written` is compared, so whatever its destructor
            // does to the buffer comes first.
            DataOutput output(written);
            entry.classFile->buildParts();  // written from the model, not copied
            entry.classFile->write(output);
        }
        report(out, label, original, written, counts);
    }
}

}  // namespace

int CheckCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.operands.empty())
        return usageError(err, "no class file given");
    Counts counts;
    std::vector<uint8_t> original;
    std::vector<uint8_t> written;
    for (const std::string& path : args.operands) {
        if (looksLikeArchive(path)) {
            checkArchive(path, out, err, counts);
            continue;
        }
        std::unique_ptr<ClassFile> classFile;
        if (readWholeFile(path, original, kMaxClassFileSize)) {
            classFile = load(std::span<const uint8_t>(original));
        } else {
            classFile = load(path);  // reports the file that cannot be opened
        }
        if (!classFile) {
            out << printable(path) << ": not loaded\n";
            ++counts.notLoaded;
            continue;
        }
        written.clear();
        {
            DataOutput output(written);
            classFile->buildParts();  // written from the model, not copied
            classFile->write(output);
        }
        report(out, printable(path), original, written, counts);
    }
    out << counts.same << " same, " << counts.differ << " differ, " << counts.notLoaded
        << " not loaded\n";
    out.flush();
    // A difference or a failed load gives 1, which stays distinct from the 2 of a wrong command
    // line.
    return counts.differ == 0 && counts.notLoaded == 0 ? 0 : 1;
}

}  // namespace lexorin::cli
