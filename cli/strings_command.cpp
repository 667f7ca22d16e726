#include "cli/strings_command.h"

#include "app/game_archive.h"
#include "app/shared_lines.h"
#include "app/string_list.h"
#include "app/translatable_strings.h"
#include "classfile/class_file.h"
#include "cli/printable.h"
#include "platform/ansi_code_page.h"

namespace lexorin::cli {

namespace {

// The lines of one class; with `withUses`, a fourth column naming what else uses each text.
void printList(std::ostream& out, std::string_view prefix, const ClassFile& classFile,
               const StringList& list, bool withUses) {
    std::vector<std::string> uses(withUses ? list.count() : 0);
    if (withUses) {
        for (const SharedLine& line : sharedLines(classFile, list))
            uses[line.position] = describeUses(line.uses);
    }
    for (size_t position = 0; position < list.count(); ++position) {
        out << prefix << position << '\t' << list.record(position).cpIndex << '\t'
            << printable(ansiToUtf8(list.text(position)));
        if (withUses)
            out << '\t' << uses[position];
        out << '\n';
    }
}

int listArchive(const std::string& path, bool withUses, std::ostream& out, std::ostream& err) {
    std::string error;
    std::unique_ptr<GameArchive> archive = GameArchive::open(path, error);
    if (!archive) {
        err << printable(path) << ": " << printable(error) << '\n'
            << printable(path) << ": not loaded\n";
        return 1;
    }
    for (const ArchiveClass& entry : archive->classes()) {
        if (entry.loaded()) {
            // A class without texts has nothing to print, and its model need not be kept.
            if (entry.classFile)
                printList(out, printable(entry.entryName) + '\t', *entry.classFile, entry.strings,
                          withUses);
        } else {
            err << printable(path) << '!' << printable(entry.entryName) << ": not loaded ("
                << printable(ansiToUtf8(entry.problem)) << ")\n";
        }
    }
    out.flush();
    return archive->notLoadedCount() == 0 ? 0 : 1;
}

}  // namespace

int StringsCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.operands.size() != 1)
        return usageError(err,
                          args.operands.empty() ? "no class file given" : "one class file only");
    const bool withUses = !args.values("--uses").empty();
    const std::string& path = args.operands.front();
    if (looksLikeArchive(path))
        return listArchive(path, withUses, out, err);
    std::unique_ptr<ClassFile> classFile = load(path);  // reports why it did not load
    if (!classFile) {
        err << printable(path) << ": not loaded\n";
        return 1;
    }
    StringList list;
    collectStrings(*classFile, list);
    printList(out, {}, *classFile, list, withUses);
    out.flush();
    return 0;
}

}  // namespace lexorin::cli
