/*
 * Opens files for the commands and puts what went wrong into words on `err`. openWithSideFile is
 * the full path: it opens through openOrReport, names the classes that did not load, then fills in
 * the side file's translations. The other helpers are its steps, which a command can also call by
 * themselves, as export-po does.
 */
#include "cli/file_command.h"

#include "cli/printable.h"
#include "text/side_file.h"

namespace lexorin::cli {

std::unique_ptr<TranslationFile> FileCommand::openFile(const std::string& path,
                                                       std::optional<Problem>& error,
                                                       KeptModels kept) {
    return TranslationFile::open(path, error, kept);
}

std::unique_ptr<TranslationFile> FileCommand::openOrReport(const std::string& path,
                                                           std::ostream& err, bool toWrite) {
    std::optional<Problem> error;
    std::unique_ptr<TranslationFile> file =
        toWrite ? TranslationFile::openToWrite(path, error) : openFile(path, error);
    // An empty `error` still means failure here; the plain "not loaded" stands in for a reason.
    // Notes are printed only for a file that did open.
    if (!file)
        err << printable(path) << (error ? ": " + printable(englishText(*error)) : ": not loaded")
            << '\n';
    else
        reportOpenNotes(*file, path, err);
    return file;
}

void FileCommand::reportOpenNotes(const TranslationFile& file, const std::string& path,
                                  std::ostream& err) {
    for (const Problem& note : file.openNotes())
        err << printable(path) << ": " << printable(englishText(note)) << '\n';
}

bool FileCommand::reportNotLoaded(const TranslationFile& file, const std::string& path,
                                  std::ostream& err) {
    const std::vector<TranslationFile::NotLoaded> entries = file.notLoaded();
    for (const TranslationFile::NotLoaded& entry : entries) {
        err << printable(path) << '!' << printable(entry.entryName) << ": not loaded ("
            << printable(englishText(entry.problem)) << ")\n";
    }
    return !entries.empty();
}

std::unique_ptr<TranslationFile> FileCommand::openWithSideFile(const std::string& path,
                                                               std::ostream& err, bool& failed) {
    std::unique_ptr<TranslationFile> file = openOrReport(path, err);
    if (!file) {
        failed = true;
        return nullptr;
    }
    // The call stands left of the || so that entries are reported even when `failed` is already
    // true. The flag is only ever set, never cleared, so one variable can serve several files.
    // Entries that failed do not keep the file itself from being returned.
    failed = reportNotLoaded(*file, path, err) || failed;
    // A side file that cannot be used has been reported; nothing is taken from it.
    if (!readSideFile(*file, err)) {
        failed = true;
        return nullptr;
    }
    return file;
}

bool FileCommand::readSideFile(TranslationFile& file, std::ostream& err) {
    // The side file's name comes from the path the opened file gives, not from the word on the
    // command line.
    const std::string sidePath = sideFilePath(file.path());
    return noteSideFileEncoding(err, sidePath, file.readSideFile(sidePath));
}

}  // namespace lexorin::cli
