#include "cli/strings_command.h"

#include "cli/printable.h"
#include "cli/strings_rows.h"
#include "text/line_context.h"
#include "text/line_marks.h"
#include "text/receiver_marks.h"
#include "text/shared_lines.h"
#include "text/side_file.h"
#include "text/string_list.h"

namespace lexorin::cli {

namespace {

// Each line of `unit` as a row: what else uses its text and the places that load it, when
// asked.
void listUnit(const TranslationFile& file, const TranslationUnit& unit, StringsColumns columns,
              StringsFormatter& formatter) {
    const StringList& lines = *unit.lines;
    const ClassFile* classFile = unit.classFile();
    // What else the class does with each text is worked out only for a column that shows it.
    const bool marks = formatter.showsMarks();
    std::vector<const SharedLine*> shared(lines.count(), nullptr);
    std::vector<SharedLine> sharedLines;
    if (classFile && (marks || columns.uses)) {
        sharedLines = lexorin::sharedLines(*classFile, lines);
        for (const SharedLine& line : sharedLines)
            shared[line.position] = &line;
    }
    for (size_t position = 0; position < lines.count(); ++position) {
        const data& record = lines.record(position);
        StringsRow row;
        row.entry = unit.entryName.empty() ? nullptr : &unit.entryName;
        row.position = position;
        if (unit.kind() == UnitKind::Class)
            row.cpIndex = record.cpIndex;
        row.text = lines.text(position);
        if (!record.written.empty()) {
            row.fileText = record.written;
            row.original = lines.text(position);
        }
        row.needsReview = record.needsReview;
        if (marks)
            row.font = file.fonts().fontOf(unit.first + position);
        row.note = record.note;
        if (marks) {
            row.marks = lineMarks(shared[position], lines.text(position));
            // What receives the text is certain: its mark stands in place of a look-alike one.
            if (classFile) {
                const ReceiverMark received = file.contexts().of(unit.first + position).mark;
                if (received != ReceiverMark::None)
                    row.marks = withReceiverMark(std::move(row.marks), markIdentifier(received));
            }
        }
        if (columns.uses && shared[position])
            row.uses = usePhrases(*shared[position]);
        if (columns.context) {  // a resource's line too: where it lies, what opens it
            row.context = &file.contexts().of(unit.first + position);
            // The neighbours of a resource line's openers are texts of their classes, not of it.
            row.lines = classFile ? &lines : nullptr;
        }
        formatter.row(row);
    }
}

}  // namespace

int StringsCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.operands.size() != 1)
        return usageError(err,
                          args.operands.empty() ? "no class file given" : "one class file only");
    const StringsColumns columns{!args.values("--uses").empty(), !args.values("--context").empty(),
                                 !args.values("--original").empty()};
    const bool resourcesOnly = !args.values("--resources-only").empty();
    const std::vector<std::string> formats = args.values("--format");
    if (formats.size() > 1)
        return usageError(err, "--format given twice");
    const std::string format = formats.empty() ? "tsv" : formats.front();
    if (format != "tsv" && format != "json")
        return usageError(err, "--format takes tsv or json, not '" + printable(format) + "'");

    const std::string& path = args.operands.front();
    std::optional<Problem> error;
    // The tab-separated columns of the text alone need nothing more of a class than its lines:
    // its model goes as soon as they are taken, which is most of what a large game would hold.
    const bool linesAlone = format == "tsv" && !columns.uses && !columns.context;
    std::unique_ptr<TranslationFile> file =
        openFile(path, error, linesAlone ? KeptModels::None : KeptModels::WithTexts);
    if (!file) {
        // A class that did not load has been reported by the model.
        if (error)
            err << printable(path) << ": " << printable(englishText(*error)) << '\n';
        err << printable(path) << ": not loaded\n";
        return 1;
    }
    reportOpenNotes(*file, path, err);
    if (resourcesOnly && file->kind() == FileKind::Class)
        return 0;  // a lone class holds no resources
    // The rows as JSON carry each line's review state and note, which the side file keeps; the
    // text column shows the remembered originals only when asked.
    bool sideFileUsed = true;
    if (columns.originals)
        sideFileUsed = readSideFile(*file, err);
    else if (format == "json")
        file->readSideFile(sideFilePath(file->path()));
    // Classes that did not load are told of unless only resources are listed.
    const bool allLoaded = (resourcesOnly || !reportNotLoaded(*file, path, err)) && sideFileUsed;
    std::unique_ptr<StringsFormatter> formatter =
        format == "json" ? jsonRows(out, columns) : tabSeparatedRows(out, columns);
    formatter->begin();
    for (const TranslationUnit& unit : file->units()) {
        if (resourcesOnly && unit.kind() != UnitKind::Resource)
            continue;
        listUnit(*file, unit, columns, *formatter);
    }
    formatter->end();
    out.flush();
    return allLoaded ? 0 : 1;
}

}  // namespace lexorin::cli
