#include "cli/strings_command.h"

#include "archive/game_archive.h"
#include "archive/section_names.h"
#include "classfile/class_file.h"
#include "cli/printable.h"
#include "text/line_context.h"
#include "text/line_text.h"
#include "text/shared_lines.h"
#include "text/side_file.h"
#include "text/string_list.h"
#include "text/translatable_strings.h"

namespace lexorin::cli {

namespace {

// Which columns follow the text, whether it is the original the side file remembers, and
// whether only the archive's text resources are listed.
struct Columns {
    bool uses = false;
    bool context = false;
    bool originals = false;
    bool resourcesOnly = false;
};

// The lines of one text resource: "-" for the constant-pool index, and empty columns where a
// class names uses and places; nothing in a class loads these texts.
void printResource(std::ostream& out, std::string_view prefix, const StringList& list,
                   Columns columns) {
    for (size_t position = 0; position < list.count(); ++position) {
        out << prefix << position << "\t-\t"
            << printable(looseUtf8FromLineText(list.text(position)));
        if (columns.uses)
            out << '\t';
        if (columns.context)
            out << '\t';
        out << '\n';
    }
}

// The lines of one class; a column naming what else uses each text, and one naming the places
// that load it, when asked.
void printList(std::ostream& out, std::string_view prefix, const ClassFile& classFile,
               const StringList& list, Columns columns) {
    std::vector<std::string> uses(columns.uses ? list.count() : 0);
    if (columns.uses) {
        for (const SharedLine& line : sharedLines(classFile, list))
            uses[line.position] = printable(describeUses(line));
    }
    std::vector<LineContext> contexts;
    if (columns.context)
        contexts = lineContexts(classFile, list);
    for (size_t position = 0; position < list.count(); ++position) {
        out << prefix << position << '\t' << list.record(position).cpIndex << '\t'
            << printable(looseUtf8FromLineText(list.text(position)));
        if (columns.uses)
            out << '\t' << uses[position];
        if (columns.context)
            out << '\t' << printable(joinedPlaces(contexts[position]));
        out << '\n';
    }
}

// Shows the originals that the archive's side file remembers in place of what its classes hold.
bool showRememberedOriginals(const std::string& path, GameArchive& archive, std::ostream& err) {
    const std::vector<std::string> names = archive.sectionNames();
    std::vector<SideFileSection> sections;
    for (size_t index = 0; index < archive.classes().size(); ++index)
        sections.push_back({names[index], &archive.classes()[index].strings});
    for (size_t index = 0; index < archive.resources().size(); ++index) {
        sections.push_back(
            {names[archive.classes().size() + index], &archive.resources()[index].strings});
    }
    return noteSideFileEncoding(err, sideFilePath(path),
                                readSideFile(sideFilePath(path), sections));
}

int listArchive(const std::string& path, Columns columns, std::ostream& out, std::ostream& err) {
    std::string error;
    std::unique_ptr<GameArchive> archive = GameArchive::open(path, error);
    if (!archive) {
        err << printable(path) << ": " << printable(error) << '\n'
            << printable(path) << ": not loaded\n";
        return 1;
    }
    const bool sideFileUsed = !columns.originals || showRememberedOriginals(path, *archive, err);
    // Classes and resources in archive order.
    const std::vector<ArchiveResource>& resources = archive->resources();
    size_t resourceIndex = 0;
    auto printResourcesBefore = [&](uint64_t entryIndex) {
        for (; resourceIndex < resources.size() && resources[resourceIndex].entryIndex < entryIndex;
             ++resourceIndex) {
            const ArchiveResource& entry = resources[resourceIndex];
            printResource(out, printable(entry.entryName) + '\t', entry.strings, columns);
        }
    };
    for (const ArchiveClass& entry : archive->classes()) {
        printResourcesBefore(entry.entryIndex);
        if (columns.resourcesOnly)
            continue;
        if (entry.loaded()) {
            // A class without texts has nothing to print, and its model need not be kept.
            if (entry.classFile)
                printList(out, printable(entry.entryName) + '\t', *entry.classFile, entry.strings,
                          columns);
        } else {
            err << printable(path) << '!' << printable(entry.entryName) << ": not loaded ("
                << printable(entry.problem) << ")\n";
        }
    }
    printResourcesBefore(UINT64_MAX);
    out.flush();
    return (archive->notLoadedCount() == 0 || columns.resourcesOnly) && sideFileUsed ? 0 : 1;
}

}  // namespace

int StringsCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.operands.size() != 1)
        return usageError(err,
                          args.operands.empty() ? "no class file given" : "one class file only");
    const Columns columns{!args.values("--uses").empty(), !args.values("--context").empty(),
                          !args.values("--original").empty(),
                          !args.values("--resources-only").empty()};
    const std::string& path = args.operands.front();
    if (looksLikeArchive(path))
        return listArchive(path, columns, out, err);
    if (columns.resourcesOnly)
        return 0;                                       // a lone class holds no resources
    std::unique_ptr<ClassFile> classFile = load(path);  // reports why it did not load
    if (!classFile) {
        err << printable(path) << ": not loaded\n";
        return 1;
    }
    StringList list;
    collectStrings(*classFile, list);
    const bool sideFileUsed =
        !columns.originals ||
        noteSideFileEncoding(err, sideFilePath(path), readSideFile(sideFilePath(path), list));
    printList(out, {}, *classFile, list, columns);
    out.flush();
    return sideFileUsed ? 0 : 1;
}

}  // namespace lexorin::cli
