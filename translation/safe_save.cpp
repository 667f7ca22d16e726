/*
 * Writes the side file, then the game's file, then the side file again, returning early with the
 * step in `stopped` when one of the first two fails. An Error from the side file is caught and
 * handed back in the result.
 */
#include "translation/safe_save.h"

#include "platform/error.h"
#include "text/side_file.h"

namespace lexorin {

SafeSave saveSafely(TranslationFile& file, const std::string& target, SignatureHandling signature,
                    const TranslationFile::OutputFactory& createOutput, SideFileNeed need,
                    const std::function<void(const std::function<void()>&)>& duringWrite) {
    SafeSave saved;
    const std::string sidePath = sideFilePath(target);
    saved.sideFileWritten = need == SideFileNeed::Always || file.holdsTranslations();
    if (saved.sideFileWritten) {
        try {
            file.writeSideFile(sidePath, true);
        } catch (const Error& error) {
            saved.stopped = SafeSave::Step::SideFileBefore;
            saved.sideFileError = error.problem();
            return saved;
        }
    }
    // Captures by reference, so the outcome reaches `saved` although duringWrite returns nothing.
    auto write = [&] {
        saved.write = file.write(target, signature, createOutput);
        if (saved.write.status == FileWrite::Status::Written)
            file.noteWritten(saved.write.applied);
    };
    if (duringWrite)
        duringWrite(write);
    else
        write();
    if (saved.write.status != FileWrite::Status::Written) {
        saved.stopped = SafeSave::Step::File;
        return saved;
    }
    // Comes after duringWrite has returned, so lines held back only for the write have their
    // translations again and reach the side file.
    if (saved.sideFileWritten) {
        try {
            file.writeSideFile(sidePath);
        } catch (const Error& error) {
            saved.stopped = SafeSave::Step::SideFileAfter;
            saved.sideFileError = error.problem();
        }
    }
    return saved;
}

}  // namespace lexorin
