/*
 * Reads TMX translation memories into MemoryEntry rows and writes such rows out again. Reading
 * walks the document with libxml2's streaming reader and expands one tu element at a time into a
 * small tree, from which the dates, the properties and the texts of the two wanted languages are
 * copied. Writing builds the whole XML in a memory buffer, closes the writer to flush it, and only
 * then hands the bytes to a replacing output file. A unit that cannot be used is counted and
 * passed over; malformed XML or a failed write throws.
 */
#include "memory/tmx_file.h"

#include <fcntl.h>
#include <libxml/hash.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>

#include "memory/exchange_file.h"
#include "memory/exchange_xml.h"
#include "platform/error.h"
#include "platform/output_file.h"
#include "text/line_text.h"

namespace lexorin {

namespace {

// What the reading and writing of TMX files say, in the memory's own English.
Error tmxError(std::string text) {
    return Error(Problem::plain(std::move(text)));
}

using exchange_xml::asString;
using exchange_xml::attribute;
using exchange_xml::named;

// The language of a <tuv>: xml:lang, or TMX 1.1's lang.
std::string languageOf(const xmlNode* node) {
    // xmlGetNsProp returns a copy that the caller has to free, hence the xmlFree below once the
    // text is in a std::string. The plain attribute is consulted only when xml:lang is absent.
    xmlChar* value =
        xmlGetNsProp(node, reinterpret_cast<const xmlChar*>("lang"), XML_XML_NAMESPACE);
    std::string text = value ? asString(value) : attribute(node, "lang");
    xmlFree(value);
    return text;
}

// The primary subtag, lower case: "en" of "EN-US", "pt" of "pt_BR".
std::string primarySubtag(const std::string& tag) {
    // Without a separator find_first_of gives npos and substr keeps the whole tag. Only ASCII
    // letters are lowered, so the result does not change with the locale.
    std::string primary = tag.substr(0, tag.find_first_of("-_"));
    for (char& c : primary)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
    return primary;
}

// The text of a <seg>: its own text and that of its inline elements (a <ph> or <bpt> holds the
// original's own codes, such as "%s"), without the separate texts of <sub>. False on an entity
// reference, which is not expanded.
bool segmentText(const xmlNode* node, std::string& text) {
    // Appends in document order, going down into inline elements: a seg made of "Load ", a ph
    // holding "%s" and " now" gives "Load %s now". XML comments and processing instructions fall
    // to the default case and add nothing.
    for (const xmlNode* child = node->children; child; child = child->next) {
        switch (child->type) {
            case XML_TEXT_NODE:
            case XML_CDATA_SECTION_NODE:
                text += asString(child->content);
                break;
            case XML_ENTITY_REF_NODE:
                return false;
            case XML_ELEMENT_NODE:
                if (!named(child, "sub") && !segmentText(child, text))
                    return false;
                break;
            default:
                break;
        }
    }
    return true;
}

std::string elementText(const xmlNode* node) {
    std::string text;
    segmentText(node, text);
    return text;
}

// Whether the document's internal DTD subset declares any entity.
bool declaresEntities(xmlDoc* doc) {
    if (!doc)
        return false;
    // Parameter entities count as well as general ones. Both subset pointers are null in a
    // document without a DOCTYPE, and a table that exists but is empty declares nothing.
    for (xmlDtd* dtd : {doc->intSubset, doc->extSubset}) {
        if (dtd &&
            ((dtd->entities && xmlHashSize(static_cast<xmlHashTablePtr>(dtd->entities)) > 0) ||
             (dtd->pentities && xmlHashSize(static_cast<xmlHashTablePtr>(dtd->pentities)) > 0)))
            return true;
    }
    return false;
}

// What libxml2 says of the first problem, gathered by the reader's error handler.
struct ReaderErrors {
    std::string first;
};

void onReaderError(void* context, const char* message, xmlParserSeverities severity,
                   xmlTextReaderLocatorPtr locator) {
    auto* errors = static_cast<ReaderErrors*>(context);
    // Warnings leave no trace here. That matters because readTmx refuses a file as soon as `first`
    // holds anything.
    if (severity != XML_PARSER_SEVERITY_ERROR && severity != XML_PARSER_SEVERITY_VALIDITY_ERROR)
        return;
    // One fault in a document can set off a run of further errors, so the first is the one worth
    // telling. Line breaks at the end of the message are dropped because readTmx puts the text
    // between parentheses.
    if (errors->first.empty()) {
        errors->first = "line " + std::to_string(xmlTextReaderLocatorLineNumber(locator)) + ": " +
                        (message ? message : "malformed");
        while (!errors->first.empty() && errors->first.back() == '\n')
            errors->first.pop_back();
    }
}

}  // namespace

bool parseTmxDate(const std::string& text, int64_t& seconds) {
    std::tm time{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char zone = 0;
    // All seven conversions must succeed: "20240131T120000Z" does, while the same text without its
    // Z gives six and is refused. `seconds` is written only on success, so a caller may try one
    // attribute after another with the same variable.
    if (std::sscanf(text.c_str(), "%4d%2d%2dT%2d%2d%2d%c", &year, &month, &day, &hour, &minute,
                    &second, &zone) != 7 ||
        zone != 'Z')
        return false;
    // std::tm counts years from 1900 and months from 0: 2024 and 01 become 124 and 0. timegm then
    // takes the fields as UTC, where mktime would shift them by the local time zone.
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    seconds = static_cast<int64_t>(timegm(&time));
    return true;
}

// The inverse of parseTmxDate, in UTC as well: 0 gives "19700101T000000Z".
std::string formatTmxDate(int64_t seconds) {
    const auto value = static_cast<time_t>(seconds);
    std::tm time{};
    gmtime_r(&value, &time);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &time);
    return text;
}

// The root element is checked first; then each tu becomes an entry or adds one to `skipped`, and
// everything outside the tu elements, the header included, is passed over. Any throw discards the
// entries gathered so far, so a caller gets the whole file or none of it.
TmxContents readTmx(const std::filesystem::path& path, const MemoryLanguages& languages,
                    const std::function<void(double)>& progress) {
    const std::string name = path.string();
    const std::string bytes = readExchangeFile(path, kMaxTmxFileSize);
    // No DTD is loaded, no entity substituted, nothing fetched from the network.
    const int options = XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOWARNING;
    // Once asked for, the document is no longer the reader's to free: freed after the reader.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(nullptr, &xmlFreeDoc);
    std::unique_ptr<xmlTextReader, decltype(&xmlFreeTextReader)> reader(
        xmlReaderForMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options),
        &xmlFreeTextReader);
    if (!reader)
        throw tmxError(name + ": not read as XML");
    ReaderErrors errors;
    xmlTextReaderSetErrorHandler(reader.get(), onReaderError, &errors);
    // Both sides of the later comparison go through primarySubtag, so a memory whose source is
    // "en_US" takes a tuv marked "EN-GB": each becomes "en".
    const std::string source = primarySubtag(languages.source);
    const std::string target = primarySubtag(languages.target);
    const std::string fileName = path.filename().string();
    TmxContents contents;
    bool sawRoot = false;
    int result = 0;
    size_t units = 0;
    // After a unit, Next() already stands on the following node: it is looked at without reading.
    bool read = true;
    while (true) {
        // Reading again after Next() would step over the node it stopped on, which is the next tu
        // itself when no blanks stand between the two.
        if (read && (result = xmlTextReaderRead(reader.get())) != 1)
            break;
        read = true;
        const int type = xmlTextReaderNodeType(reader.get());
        // Entities are not substituted, so the reader reports a reference as a node of its own.
        // The loop never walks the inside of a tu; there segmentText finds the references.
        if (type == XML_READER_TYPE_ENTITY_REFERENCE)
            throw tmxError(name + ": uses an entity (&" +
                           asString(xmlTextReaderConstName(reader.get())) +
                           ";), which is not expanded");
        if (type != XML_READER_TYPE_ELEMENT)
            continue;
        const std::string element = asString(xmlTextReaderConstName(reader.get()));
        if (!sawRoot) {
            sawRoot = true;
            if (element != "tmx")
                throw tmxError(name + ": not a TMX file (its root is <" + element + ">)");
            // The DOCTYPE stands before the root element, so its declarations are already known
            // here and a file that declares entities is refused before any unit is read.
            document.reset(xmlTextReaderCurrentDoc(reader.get()));
            if (declaresEntities(document.get()))
                throw tmxError(name + ": declares entities, which are not expanded");
            continue;
        }
        if (element != "tu")
            continue;
        // Reads the rest of this tu and builds its subtree. The nodes stay the reader's and last
        // only until it moves on, so all that is kept is copied into strings before Next() below.
        // Null means the subtree could not be read; -1 sends that to the error after the loop.
        xmlNode* unit = xmlTextReaderExpand(reader.get());
        if (!unit) {
            result = -1;
            break;
        }
        // Units are counted only when there is a callback, which is then called at the 4096th, the
        // 8192nd and so on. The share is that of bytes consumed, as the number of units is not
        // known beforehand.
        if (progress && ++units % 4096 == 0)
            progress(static_cast<double>(xmlTextReaderByteConsumed(reader.get())) /
                     static_cast<double>(std::max<size_t>(bytes.size(), 1)));
        MemoryEntry entry;
        entry.languages = languages;
        entry.origin = MemoryOrigin::Imported;
        entry.file = fileName;
        std::optional<std::string> original;
        std::optional<std::string> translation;
        int64_t date = 0;
        // The date of the last change wins, and creationdate is tried only when that one is
        // missing or unreadable. With neither, `saved` keeps its default.
        if (parseTmxDate(attribute(unit, "changedate"), date) ||
            parseTmxDate(attribute(unit, "creationdate"), date))
            entry.saved = date;
        for (const xmlNode* child = unit->children; child; child = child->next) {
            if (named(child, "prop")) {
                // The x- properties are those writeTmx writes. A file property replaces the name
                // of the TMX file set above. x-origin is not looked at: whatever is read here
                // stays Imported.
                const std::string kind = attribute(child, "type");
                const std::string value = elementText(child);
                if (kind == "x-file" || kind == "file")
                    entry.file = value;
                else if (kind == "x-entry")
                    entry.entry = value;
                else if (kind == "x-position")
                    entry.position = std::strtoll(value.c_str(), nullptr, 10);
                else if (kind == "x-places")
                    entry.places = value;
                else if (kind == "x-reviewed")
                    entry.reviewed = value != "no";
            } else if (named(child, "tuv")) {
                const std::string language = primarySubtag(languageOf(child));
                std::optional<std::string>* slot = language == source   ? &original
                                                   : language == target ? &translation
                                                                        : nullptr;
                // A tuv in a third language has no slot. Of several in one language the first with
                // a seg is kept; a tuv without a seg leaves its slot unset, so a later one can
                // still fill it.
                if (!slot || *slot)
                    continue;
                for (const xmlNode* seg = child->children; seg; seg = seg->next) {
                    if (!named(seg, "seg"))
                        continue;
                    std::string text;
                    if (!segmentText(seg, text))
                        throw tmxError(name + ": uses an entity, which is not expanded");
                    *slot = std::move(text);
                    break;
                }
            }
        }
        // An empty seg counts as a missing one: a unit needs text on both sides to become an
        // entry.
        if (original && translation && !original->empty() && !translation->empty()) {
            // libxml2 gives valid UTF-8; each text becomes a line text.
            entry.original = lineTextFromUtf8(*original).value_or(*original);
            entry.translation = lineTextFromUtf8(*translation).value_or(*translation);
            contents.entries.push_back(std::move(entry));
        } else {
            ++contents.skipped;
        }
        // Jumps over the subtree already expanded to the node after it. 0 is the end of the
        // document and a negative value a failure; both leave the loop, and `result` tells them
        // apart below.
        if ((result = xmlTextReaderNext(reader.get())) != 1)
            break;
        read = false;
    }
    // An error the handler noted refuses the file even when the reader itself came to a normal
    // end.
    if (result < 0 || !errors.first.empty())
        throw tmxError(name + ": not a well-formed XML file (" +
                       (errors.first.empty() ? std::string("malformed") : errors.first) + ")");
    if (!sawRoot)
        throw tmxError(name + ": not a TMX file");
    if (progress)
        progress(1.0);
    return contents;
}

namespace {

// Whether every character of `utf8` may stand in an XML 1.0 document.
bool fitsXml(const std::string& lineText) {
    const std::u16string units = utf16FromLineText(lineText);
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit < 0x20 && unit != 0x9 && unit != 0xA && unit != 0xD)
            return false;
        if (unit == 0xFFFE || unit == 0xFFFF)
            return false;
        // A high surrogate must be followed by a low one, and the pair is stepped over together:
        // U+1F600 is D83D DE00 and passes, while either half alone is refused.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

const xmlChar* xml(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

}  // namespace

TmxWritten writeTmx(const std::filesystem::path& path, const std::vector<MemoryEntry>& entries,
                    const MemoryLanguages& languages) {
    const std::string name = path.string();
    TmxWritten written;
    // Built in memory, then put in place as every file we write is: through a temporary file of
    // our own beside it, synced and renamed, so no other file is ever written through.
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), &xmlBufferFree);
    if (!buffer)
        throw tmxError("Unable to write to " + name);
    {
        // The writer has a block of its own because it writes into `buffer` and has to be gone
        // before the buffer's content is taken.
        std::unique_ptr<xmlTextWriter, decltype(&xmlFreeTextWriter)> writer(
            xmlNewTextWriterMemory(buffer.get(), 0), &xmlFreeTextWriter);
        if (!writer)
            throw tmxError("Unable to write to " + name);
        xmlTextWriter* w = writer.get();
        bool ok = true;
        // The writer's functions return a negative value on failure. One flag gathers them all and
        // is tested once, after the document is closed.
        auto check = [&](int result) { ok = ok && result >= 0; };
        auto element = [&](const char* tag, const std::string& text) {
            check(xmlTextWriterWriteElement(w, xml(tag), xml(text.c_str())));
        };
        // A property XML cannot hold (a control character in an entry's name) is left out: the
        // file must read back.
        auto prop = [&](const char* type, const std::string& value) {
            if (!fitsXml(value))
                return;
            check(xmlTextWriterStartElement(w, xml("prop")));
            check(xmlTextWriterWriteAttribute(w, xml("type"), xml(type)));
            check(xmlTextWriterWriteString(w, xml(value.c_str())));
            check(xmlTextWriterEndElement(w));
        };
        check(xmlTextWriterSetIndent(w, 1));
        check(xmlTextWriterSetIndentString(w, xml("  ")));
        check(xmlTextWriterStartDocument(w, "1.0", "UTF-8", nullptr));
        check(xmlTextWriterStartElement(w, xml("tmx")));
        check(xmlTextWriterWriteAttribute(w, xml("version"), xml("1.4")));
        check(xmlTextWriterStartElement(w, xml("header")));
        const std::pair<const char*, std::string> header[] = {
            {"creationtool", "Lexorin"}, {"creationtoolversion", LEXORIN_VERSION},
            {"segtype", "sentence"},     {"o-tmf", "Lexorin"},
            {"adminlang", "en"},         {"srclang", languages.source},
            {"datatype", "plaintext"},   {"creationdate", formatTmxDate(std::time(nullptr))}};
        for (const auto& [key, value] : header)
            check(xmlTextWriterWriteAttribute(w, xml(key), xml(value.c_str())));
        check(xmlTextWriterEndElement(w));
        check(xmlTextWriterStartElement(w, xml("body")));
        for (const MemoryEntry& entry : entries) {
            // Decided before the tu is started, so an entry left out leaves no half-written
            // element behind.
            if (!fitsXml(entry.original) || !fitsXml(entry.translation) ||
                entry.original.find('\0') != std::string::npos) {
                ++written.leftOut;
                continue;
            }
            check(xmlTextWriterStartElement(w, xml("tu")));
            check(xmlTextWriterWriteAttribute(w, xml("changedate"),
                                              xml(formatTmxDate(entry.saved).c_str())));
            // Only the last part of the path goes into the file; the folders of the user's machine
            // stay out of it.
            const std::string file = std::filesystem::path(entry.file).filename().string();
            if (!file.empty())
                prop("x-file", utf8FromLineText(lineTextFromUtf8(file).value_or(file)));
            if (!entry.entry.empty())
                prop("x-entry", entry.entry);
            // A negative position stands for none, and the property is then omitted.
            if (entry.position >= 0)
                prop("x-position", std::to_string(entry.position));
            if (!entry.places.empty())
                prop("x-places", entry.places);
            prop("x-origin", entry.origin == MemoryOrigin::Game ? "game" : "imported");
            prop("x-reviewed", entry.reviewed ? "yes" : "no");
            // Each tuv carries the entry's own languages; the `languages` argument only gives the
            // header's srclang. The texts go by pointer, which saves copying them into the list.
            for (const auto& [language, text] :
                 {std::pair(entry.languages.source, &entry.original),
                  std::pair(entry.languages.target, &entry.translation)}) {
                check(xmlTextWriterStartElement(w, xml("tuv")));
                check(xmlTextWriterWriteAttribute(w, xml("xml:lang"), xml(language.c_str())));
                element("seg", utf8FromLineText(*text));
                check(xmlTextWriterEndElement(w));
            }
            check(xmlTextWriterEndElement(w));
            ++written.written;
        }
        // Also closes the elements still open, body and tmx.
        check(xmlTextWriterEndDocument(w));
        writer.reset();  // flushes into the buffer
        if (!ok)
            throw tmxError("Unable to write to " + name);
    }
    // Reached only with the complete XML in memory, so a failure while building it leaves an
    // existing file at `path` as it was.
    std::unique_ptr<OutputFile> file = createReplacingFile(path);
    if (!file)
        throw tmxError("Unable to write to " + name);
    file->write(xmlBufferContent(buffer.get()), static_cast<size_t>(xmlBufferLength(buffer.get())));
    if (!file->commit())
        throw tmxError("Unable to write to " + name);
    return written;
}

}  // namespace lexorin
