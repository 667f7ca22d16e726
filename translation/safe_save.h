// The one order in which every save writes its files, the window's and `lexorin-cli apply`'s:
// whatever step fails or is stopped (a full disk, a read-only file, a killed program), every
// translation stays in the side file and the English shows again on reopening.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "translation/translation_file.h"

namespace lexorin {

/// Whether a save writes the side file when the file holds no translation: the window always
/// writes it, `apply` leaves a class without translations without one.
enum class SideFileNeed { Always, WhenTranslated };

/// What became of one save.
struct SafeSave {
    enum class Step {
        /// Step 1 failed: nothing at all was written.
        SideFileBefore,
        /// Step 2 did not write the class or archive (`write` says how); the side file holds
        /// what step 1 wrote, which keeps the English whatever the file holds.
        File,
        /// Step 4 failed: the file is written, the side file holds what step 1 wrote.
        SideFileAfter,
        /// Every step was done (a .jad that could not be updated is in `write.message`).
        Done,
    };
    Step stopped = Step::Done;
    /// The write of the class or archive, and of its .jad.
    FileWrite write;
    /// The side file's problem, when step 1 or step 4 failed ("Unable to write to <path>:
    /// <reason>"); else none.
    std::optional<Problem> sideFileError;
    /// Whether the side file was written at all (SideFileNeed).
    bool sideFileWritten = false;
};

/// Saves `file` with its translations to `target`, its side file beside `target`, in this order:
/// (1) the side file, with each line's `.o` and, as `.w`, what the write is about to store, the
/// `.w` it had kept as `.v` where that changes; when this fails nothing else is written; (2) the
/// class or archive, through `createOutput` for a class, and (3) for an archive its .jad
/// (TranslationFile::write); (4) once the file is written (noteWritten), the side file again,
/// without the `.v` keys. A line whose file holds its `.w` or its `.v` shows its `.o`, so a save
/// that stops after any step keeps the English.
/// `duringWrite`, when given, runs step 2 (the write and noteWritten): it calls its argument once,
/// holding what must hold only while the file is written (lines held back for review).
SafeSave saveSafely(TranslationFile& file, const std::string& target, SignatureHandling signature,
                    const TranslationFile::OutputFactory& createOutput, SideFileNeed need,
                    const std::function<void(const std::function<void()>&)>& duringWrite = {});

}  // namespace lexorin
