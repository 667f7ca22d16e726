// The base of the commands that open a class, an archive or a .jad: each file goes through the
// one road the window takes (TranslationFile), and what did not load is reported alike.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli/command.h"
#include "translation/translation_file.h"

namespace lexorin::cli {

class FileCommand : public Command {
  protected:
    /// Opens `path`; none when it cannot be read, with `error` saying why for an archive or a
    /// .jad (a class has been reported by the model).
    static std::unique_ptr<TranslationFile> openFile(const std::string& path,
                                                     std::optional<Problem>& error,
                                                     KeptModels kept = KeptModels::WithTexts);
    /// Opens `path`, or reports on `err` that it did not load: "<path>: <why>", or
    /// "<path>: not loaded" for a class the model has reported.
    /// With `toWrite`, opened to be written with its side file's translations
    /// (TranslationFile::openToWrite).
    static std::unique_ptr<TranslationFile> openOrReport(const std::string& path, std::ostream& err,
                                                         bool toWrite = false);
    /// Says on `err` what the open found to say without failing (TranslationFile::openNotes):
    /// "<path>: <note>".
    static void reportOpenNotes(const TranslationFile& file, const std::string& path,
                                std::ostream& err);
    /// Names on `err` each class entry of `file` that did not load, with its reason; true when
    /// there was any.
    static bool reportNotLoaded(const TranslationFile& file, const std::string& path,
                                std::ostream& err);
    /// Opens `path` and fills its lines from its side file, as a command that reads translations
    /// does; none when it did not load. `failed` is set when it, or a class of it, did not load.
    static std::unique_ptr<TranslationFile> openWithSideFile(const std::string& path,
                                                             std::ostream& err, bool& failed);
    /// Fills `file`'s lines from its side file, and says on `err` when it was read as UTF-8.
    /// False, after saying so, when the side file cannot be used (a folder, binary data): the
    /// command then exits 1 and writes nothing over it.
    static bool readSideFile(TranslationFile& file, std::ostream& err);
};

}  // namespace lexorin::cli
