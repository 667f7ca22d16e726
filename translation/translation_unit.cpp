#include "translation/translation_unit.h"

#include "archive/game_archive.h"
#include "classfile/class_file.h"
#include "classfile/cp_info.h"
#include "text/line_breaks.h"
#include "text/line_text.h"
#include "text/translatable_strings.h"
#include "text/translated_class.h"

namespace lexorin {

std::optional<std::string> ClassUnit::textToStore(size_t line) const {
    if (!classFile_)
        return std::nullopt;
    return lexorin::textToStore(*classFile_, *lines, line);
}

void ClassUnit::noteWritten(size_t line, bool stored) {
    if (!classFile_)
        return;
    data& record = lines->record(line);
    const Utf8CpInfo* entry = classFile_->pool().utf8At(record.cpIndex);
    if (stored && !record.translation.empty()) {
        // The model holds what the file held before, so this is the text just stored.
        record.written = textToStore(line).value_or("");
    } else if (!entry || entry->text() == lines->text(line)) {
        // The file holds the original: its own, or one put back.
        record.written.clear();
    }
    // Otherwise a refused line keeps what an earlier save wrote there.
}

bool ClassUnit::holdsOriginalText(size_t line) const {
    return classFile_ && classFile_->pool().utf8At(lines->record(line).cpIndex) != nullptr;
}

std::optional<Problem> ClassUnit::unwritableReason(size_t line,
                                                   std::string_view translation) const {
    // Measured as a save stores it: a typed CR LF is one LF unless the original holds CR LF.
    const size_t bytes = withLineBreaksOf(translation, lines->text(line)).size();
    if (bytes <= kMaxUtf8Bytes)
        return std::nullopt;
    return Problem(ProblemId::TooLongForClassFile,
                   {std::to_string(bytes), std::to_string(kMaxUtf8Bytes)});
}

std::optional<Problem> ResourceUnit::unwritableReason(size_t line,
                                                      std::string_view translation) const {
    std::optional<Problem> reason = resource_.resource.refusalOf(
        line, withLineBreaksOf(translation, lines->text(line)), writesAsUtf8());
    if (reason)
        return resource_.withCodeCharsets(std::move(*reason));
    return reason;
}

std::optional<std::string> ResourceUnit::textToStore(size_t line) const {
    return resourceTextToStore(resource_, line);
}

void ResourceUnit::noteWritten(size_t line, bool stored) {
    data& record = lines->record(line);
    if (stored && !record.translation.empty()) {
        // As the entry now holds it: the class's own form of the translation.
        record.written = lineTextFromUtf16(utf16FromLineText(textToStore(line).value_or("")));
    } else if (resource_.resource.text(line) == lines->text(line)) {
        record.written.clear();
    }
}

SideFileSection ResourceUnit::section() const {
    return {sectionName, lines, &resource_.encoding};
}

bool ResourceUnit::canWriteAsUtf8() const {
    return resource_.resource.kind() == ResourceKind::Lines &&
           resource_.resource.encoding() != LinesEncoding::Utf8;
}

bool ResourceUnit::writesAsUtf8() const {
    return canWriteAsUtf8() && resource_.writesAsUtf8();
}

void ResourceUnit::setWritesAsUtf8(bool utf8) {
    resource_.encoding = utf8 ? "UTF-8" : "";
}

std::string_view ResourceUnit::encodingChoice() const {
    return resource_.encoding;
}

bool ResourceUnit::gameReadsAsUtf8() const {
    return canWriteAsUtf8() && resource_.readsAsUtf8();
}

bool ResourceUnit::drawnByPhone() const {
    return resource_.resource.kind() == ResourceKind::PhoneTexts;
}

}  // namespace lexorin
