/*
 * Turns glossary exchange files into flat rows of source, target and note, and turns terms back
 * into file text. Reading loads the whole file, settles the format (the caller's choice, then the
 * extension, then the content) and hands the bytes to one of three parsers. The parsers do not
 * merge rows: a term with several translations comes back as several rows, to be grouped when they
 * are added to the glossary. Writing builds the complete text in memory before the output file is
 * opened. The functions share no state, and problems with the content are thrown as Error.
 */
#include "memory/glossary_files.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>
#include <sys/stat.h>
#include <unicode/utf8.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "memory/exchange_file.h"
#include "memory/exchange_xml.h"
#include "platform/error.h"
#include "platform/output_file.h"

namespace lexorin {

namespace {

/// The synonyms of each language of one TBX entry that are paired with each other's.
constexpr size_t kSynonymsPaired = 16;

// What the glossary's files say, in the memory's own English.
Error glossaryError(std::string text) {
    return Error(Problem::plain(std::move(text)));
}

// Changes only A to Z, whatever the locale; the bytes of longer UTF-8 characters pass through
// untouched.
std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// U8_NEXT moves `i` past each character itself, so the loop has no increment, and it gives a
// negative value for an ill-formed sequence.
bool validUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

// Left in place, the mark would become part of the first field, and a CSV header would no longer
// be recognised.
std::string_view withoutBom(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text;
}

// Line feeds are kept at both ends, and a carriage return is dropped only at the end, where a CRLF
// line may leave one.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The language's primary subtag, lower case: "en_US" and "EN-us" are "en".
std::string primaryTag(std::string_view language) {
    // Without a separator `end` is npos and substr takes the whole tag.
    const size_t end = language.find_first_of("-_");
    return lowerAscii(std::string(language.substr(0, end)));
}

using exchange_xml::asString;
using exchange_xml::attribute;
using exchange_xml::named;

// Prefers xml:lang and falls back to a plain lang attribute. The value libxml2 returns is a copy
// that belongs to the caller, so it is freed once its text has been taken.
std::string languageOf(const xmlNode* node) {
    xmlChar* value =
        xmlGetNsProp(node, reinterpret_cast<const xmlChar*>("lang"), XML_XML_NAMESPACE);
    std::string text = asString(value);
    xmlFree(value);
    return text.empty() ? attribute(node, "lang") : text;
}

// The text of an element and everything in it; false where an entity stands unexpanded.
bool textOf(const xmlNode* node, std::string& text) {
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
            text += asString(child->content);
        else if (child->type == XML_ENTITY_REF_NODE || child->type == XML_ENTITY_NODE)
            return false;
        else if (child->type == XML_ELEMENT_NODE && !textOf(child, text))
            return false;
    }
    return true;
}

// Whether the document's DTD declares any entity (which is never expanded).
bool declaresEntities(const xmlDoc* doc) {
    // The internal subset stands in the document itself, the external one in a separate file;
    // either may be null. Both general and parameter entities count, whether or not the text uses
    // them.
    for (const xmlDtd* dtd : {doc->intSubset, doc->extSubset}) {
        if (dtd && (dtd->entities || dtd->pentities))
            return true;
    }
    return false;
}

// Collects rows from a parsed TBX tree. find() looks for entries at any depth, entry() gathers the
// terms of both languages, and termsIn() reads one language section. The languages are held by
// reference and must outlive the reader.
struct TbxReader {
    const MemoryLanguages& languages;
    std::vector<GlossaryRow> rows;

    std::string text(const xmlNode* node) {
        std::string found;
        if (!textOf(node, found))
            throw glossaryError("uses an entity, which is not expanded");
        return std::string(trimmed(found));
    }
    // The terms of a language section, wherever they stand in it (tig, ntig/termGrp, termSec).
    void termsIn(const xmlNode* node, std::vector<std::string>& terms, std::string& note) {
        for (const xmlNode* child = node->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE)
                continue;
            if (named(child, "term")) {
                if (std::string term = text(child); !term.empty())
                    terms.push_back(std::move(term));
            } else if (named(child, "note") || named(child, "descrip")) {
                // The first note that is not empty wins; later ones are left unread.
                if (note.empty())
                    note = text(child);
            } else {
                // Other elements are only wrappers here, so the search goes on inside them.
                termsIn(child, terms, note);
            }
        }
    }
    // Makes the rows of one entry. An entry that lacks terms in either language makes none.
    void entry(const xmlNode* node) {
        std::vector<std::string> sources;
        std::vector<std::string> targets;
        std::string note;
        std::string sourceNote;
        // The entry's notes and definitions, and those of its sections below them.
        std::function<void(const xmlNode*)> walk = [&](const xmlNode* parent) {
            for (const xmlNode* child = parent->children; child; child = child->next) {
                if (child->type != XML_ELEMENT_NODE)
                    continue;
                if (named(child, "langSet") || named(child, "langSec")) {
                    const std::string language = primaryTag(languageOf(child));
                    // Only primary subtags are compared, so a section marked "en-US" serves a
                    // glossary whose source is "en". Several sections of one language add to the
                    // same list.
                    if (language == primaryTag(languages.source))
                        termsIn(child, sources, sourceNote);
                    else if (language == primaryTag(languages.target)) {
                        // Notes within the target section are read but dropped; only the entry's
                        // own note or the source section's is used.
                        std::string ignored;
                        termsIn(child, targets, ignored);
                    }
                } else if (named(child, "descrip") || named(child, "note")) {
                    if (note.empty())
                        note = text(child);
                } else {
                    walk(child);
                }
            }
        };
        walk(node);
        // The source section's note only stands in when the entry has none of its own.
        if (note.empty())
            note = sourceNote;
        // Each synonym translates as each of the other language's, up to a bound: an entry of
        // thousands of synonyms would otherwise grow into millions of rows from a small file.
        const size_t sourceCount = std::min(sources.size(), kSynonymsPaired);
        const size_t targetCount = std::min(targets.size(), kSynonymsPaired);
        // With 20 sources and 3 targets, 16 * 3 = 48 rows are made; one entry gives at most 16 *
        // 16 = 256. Each row carries the same note.
        for (size_t s = 0; s < sourceCount; ++s) {
            for (size_t t = 0; t < targetCount; ++t)
                rows.push_back({sources[s], targets[t], note});
        }
    }
    // Descends through other elements until it meets an entry and does not search inside that
    // entry for further ones.
    void find(const xmlNode* node) {
        for (const xmlNode* child = node->children; child; child = child->next) {
            if (named(child, "termEntry") || named(child, "conceptEntry"))
                entry(child);
            else if (child->type == XML_ELEMENT_NODE)
                find(child);
        }
    }
};

}  // namespace

// Judges by the extension alone, in any case. None means the name does not tell, and
// readGlossaryFile() then looks at the content.
std::optional<GlossaryFormat> glossaryFormatOf(const std::filesystem::path& path) {
    const std::string extension = lowerAscii(path.extension().string());
    if (extension == ".tbx" || extension == ".xml")
        return GlossaryFormat::Tbx;
    if (extension == ".csv")
        return GlossaryFormat::Csv;
    if (extension == ".txt" || extension == ".utf8" || extension == ".tab" || extension == ".tsv")
        return GlossaryFormat::OmegaT;
    return std::nullopt;
}

// Works in two passes: the first splits the text into records of fields, minding quotes; the
// second drops blank lines and a header and makes rows of the rest. Quoted fields may hold commas
// and line breaks.
std::vector<GlossaryRow> parseGlossaryCsv(std::string_view text) {
    text = withoutBom(text);
    if (!validUtf8(text))
        throw glossaryError("not valid UTF-8");
    std::vector<std::vector<std::string>> records;
    // A record starts with one empty field, so fields.back() is valid from the first character and
    // each record has a field 0.
    std::vector<std::string> fields(1);
    bool quoted = false;
    bool fieldStarted = false;
    size_t line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                // A doubled quote stands for one, so "a ""b""" is read as a "b". The second quote
                // is skipped, or it would end the field.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    fields.back() += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Line breaks inside quotes belong to the field but still count towards the line
                // number used in the error.
                line += c == '\n';
                fields.back() += c;
            }
        } else if (c == '"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == ',') {
            fields.emplace_back();
            fieldStarted = false;
        } else if (c == '\r' || c == '\n') {
            // CRLF counts as one line end; a lone CR or LF ends a record as well.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            ++line;
            records.push_back(std::move(fields));
            // The vector was just moved from, so it is put back to one empty field before the next
            // character is read.
            fields.assign(1, std::string());
            fieldStarted = false;
        } else {
            fields.back() += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        throw glossaryError("line " + std::to_string(line) + ": a quoted field does not end");
    // Takes a last record without a line break. After a final line break only one empty field is
    // left, which is no record.
    if (fields.size() > 1 || !fields.front().empty())
        records.push_back(std::move(fields));
    std::vector<GlossaryRow> rows;
    for (size_t i = 0; i < records.size(); ++i) {
        std::vector<std::string>& record = records[i];
        // Skips blank lines only. A record such as ",," has three fields and still becomes a row
        // with an empty source, which Glossary::import() counts as skipped.
        if (record.size() == 1 && trimmed(record[0]).empty())
            continue;
        // Only the first record can be a header. Case and surrounding blanks do not matter:
        // "Source, Target" is compared as "source,target".
        if (i == 0) {
            std::string header;
            for (const std::string& field : record)
                header += (header.empty() ? "" : ",") + lowerAscii(std::string(trimmed(field)));
            if (header == "source,target" || header == "source,target,note")
                continue;
        }
        GlossaryRow row;
        row.source = std::string(trimmed(record[0]));
        // Missing columns leave their texts empty; columns after the third are ignored.
        if (record.size() > 1)
            row.target = std::string(trimmed(record[1]));
        if (record.size() > 2)
            row.note = std::string(trimmed(record[2]));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Reads one row per line: source, target and note with tabs between them. Quotes have no special
// meaning here.
std::vector<GlossaryRow> parseGlossaryTsv(std::string_view text) {
    text = withoutBom(text);
    if (!validUtf8(text))
        throw glossaryError("not valid UTF-8");
    std::vector<GlossaryRow> rows;
    while (!text.empty()) {
        // Splits at either character, so CRLF yields an extra empty line, which the blank check
        // below skips.
        const size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // OmegaT's comment lines.
        if (trimmed(line).empty() || line.starts_with('#'))
            continue;
        GlossaryRow row;
        const size_t tab = line.find('\t');
        row.source = std::string(trimmed(line.substr(0, tab)));
        // A line without a tab gives a row with an empty target, left for the import to count as
        // skipped.
        if (tab != std::string_view::npos) {
            std::string_view rest = line.substr(tab + 1);
            const size_t next = rest.find('\t');
            // Only the first two tabs separate fields; everything after the second is the note,
            // further tabs included.
            row.target = std::string(trimmed(rest.substr(0, next)));
            if (next != std::string_view::npos)
                row.note = std::string(trimmed(rest.substr(next + 1)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Needs no UTF-8 check of its own, as libxml2 converts the document's encoding to UTF-8 while
// parsing.
std::vector<GlossaryRow> parseGlossaryTbx(std::string_view bytes,
                                          const MemoryLanguages& languages) {
    // The bound also keeps the size within the int that xmlReadMemory takes.
    if (bytes.size() > kMaxGlossaryFileSize)
        throw glossaryError("larger than 256 MiB, not read");
    // No DTD is loaded, no entity substituted, nothing fetched from the network.
    const int options = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options),
        &xmlFreeDoc);
    if (!document) {
        const xmlError* error = xmlGetLastError();
        std::string why = error && error->message ? std::string(trimmed(error->message)) : "";
        // libxml2 ends its messages with a line feed, which trimmed() leaves in place; it would
        // otherwise break the error text in two.
        if (!why.empty() && why.back() == '\n')
            why.pop_back();
        throw glossaryError(
            "not a well-formed XML file" +
            (error ? " (line " + std::to_string(error->line) + ": " + why + ")" : std::string()));
    }
    // Checked before any text is read, so a document that declares entities is refused as a whole.
    if (declaresEntities(document.get()))
        throw glossaryError("declares entities, which are not expanded");
    const xmlNode* root = xmlDocGetRootElement(document.get());
    // The root is "martif" in older TBX files and "tbx" in newer ones.
    if (!root || !(named(root, "martif") || named(root, "tbx")))
        throw glossaryError("not a TBX file");
    TbxReader reader{languages, {}};
    reader.find(root);
    // A member of a local object is not moved by a plain return, so without std::move all rows
    // would be copied.
    return std::move(reader.rows);
}

// Looks at the first 4096 bytes at most. A "<" as the first character that is not blank means TBX;
// otherwise a tab in the first line means tab-separated text, and anything else is taken as CSV.
GlossaryFormat glossaryFormatOfContent(std::string_view bytes) {
    const std::string_view head = withoutBom(bytes.substr(0, 4096));
    const size_t first = head.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && head[first] == '<')
        return GlossaryFormat::Tbx;
    const std::string_view line = head.substr(0, head.find_first_of("\r\n"));
    return line.find('\t') != std::string_view::npos ? GlossaryFormat::OmegaT : GlossaryFormat::Csv;
}

// A format given by the caller wins even over a contrary extension.
std::vector<GlossaryRow> readGlossaryFile(const std::filesystem::path& path,
                                          std::optional<GlossaryFormat> named,
                                          const MemoryLanguages& languages) {
    const std::string bytes = readExchangeFile(path, kMaxGlossaryFileSize);
    if (!named)
        named = glossaryFormatOf(path);
    const GlossaryFormat format = named ? *named : glossaryFormatOfContent(bytes);
    // The parsers do not know the file's name, so it is put in front here, as in "terms.csv: not
    // valid UTF-8". Errors from reading the file itself arise before this block and pass
    // unchanged.
    try {
        switch (format) {
            case GlossaryFormat::Tbx:
                return parseGlossaryTbx(bytes, languages);
            case GlossaryFormat::Csv:
                return parseGlossaryCsv(bytes);
            case GlossaryFormat::OmegaT:
                return parseGlossaryTsv(bytes);
        }
    } catch (const Error& error) {
        throw glossaryError(path.string() + ": " + error.what());
    }
    return {};
}

namespace {

// Quotes a field only where needed: for a comma, a quote, a line break, or a blank at either end.
// Inner quotes are doubled, as parseGlossaryCsv() expects: a "b" becomes "a ""b""". An empty text
// stays empty.
std::string csvField(const std::string& text) {
    const bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote)
        return text;
    std::string field = "\"";
    for (char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + '"';
}

// A tab or line break would end OmegaT's field or row: each becomes a blank.
std::string tsvField(std::string text) {
    std::ranges::replace_if(
        text, [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return text;
}

const xmlChar* xml(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

// Characters XML 1.0 cannot hold left out: control characters but tab and line breaks, U+FFFE,
// U+FFFF, and bytes that are no UTF-8 (a lone surrogate among them).
std::string xmlSafe(const std::string& text) {
    std::string safe;
    safe.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;) {
        const int32_t start = at;
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        // An ill-formed sequence gives a negative value, which fits none of these ranges, so it is
        // dropped like a forbidden character.
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                             (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
        if (allowed)
            safe.append(text, static_cast<size_t>(start), static_cast<size_t>(at - start));
    }
    return safe;
}

// Builds a TBX document in memory, laid out so that parseGlossaryTbx() reads the same terms and
// notes back. The buffer is declared before the writer because the writer fills it and must be
// destroyed first.
std::string tbxText(const std::vector<GlossaryTerm>& terms, const MemoryLanguages& languages) {
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), &xmlBufferFree);
    std::unique_ptr<xmlTextWriter, decltype(&xmlFreeTextWriter)> writer(
        xmlNewTextWriterMemory(buffer.get(), 0), &xmlFreeTextWriter);
    if (!writer)
        throw glossaryError("the TBX file cannot be made");
    xmlTextWriter* w = writer.get();
    bool ok = true;
    // Remembers any failure: once a call returns a negative number `ok` stays false, and the error
    // is thrown once at the end rather than after each call.
    auto check = [&](int result) { ok = ok && result >= 0; };
    auto element = [&](const char* tag, const std::string& text) {
        check(xmlTextWriterWriteElement(w, xml(tag), xml(xmlSafe(text).c_str())));
    };
    check(xmlTextWriterSetIndent(w, 1));
    check(xmlTextWriterSetIndentString(w, xml("  ")));
    check(xmlTextWriterStartDocument(w, "1.0", "UTF-8", nullptr));
    check(xmlTextWriterStartElement(w, xml("martif")));
    check(xmlTextWriterWriteAttribute(w, xml("type"), xml("TBX")));
    check(xmlTextWriterWriteAttribute(w, xml("xml:lang"), xml(languages.source.c_str())));
    check(xmlTextWriterStartElement(w, xml("martifHeader")));
    check(xmlTextWriterStartElement(w, xml("fileDesc")));
    check(xmlTextWriterStartElement(w, xml("sourceDesc")));
    element("p", "Lexorin glossary");
    check(xmlTextWriterEndElement(w));
    check(xmlTextWriterEndElement(w));
    check(xmlTextWriterStartElement(w, xml("encodingDesc")));
    check(xmlTextWriterStartElement(w, xml("p")));
    check(xmlTextWriterWriteAttribute(w, xml("type"), xml("XCSURI")));
    check(xmlTextWriterWriteString(w, xml("TBXBasicXCSV02.xcs")));
    check(xmlTextWriterEndElement(w));
    check(xmlTextWriterEndElement(w));
    check(xmlTextWriterEndElement(w));
    check(xmlTextWriterStartElement(w, xml("text")));
    check(xmlTextWriterStartElement(w, xml("body")));
    size_t number = 0;
    for (const GlossaryTerm& term : terms) {
        check(xmlTextWriterStartElement(w, xml("termEntry")));
        // Entries are numbered from 1 within the file; the database's own ids are not written.
        check(xmlTextWriterWriteAttribute(w, xml("id"),
                                          xml(("term-" + std::to_string(++number)).c_str())));
        // The note goes directly under the entry, where TbxReader::entry() takes it as the note of
        // the whole entry.
        if (!term.note.empty()) {
            check(xmlTextWriterStartElement(w, xml("descrip")));
            check(xmlTextWriterWriteAttribute(w, xml("type"), xml("definition")));
            check(xmlTextWriterWriteString(w, xml(xmlSafe(term.note).c_str())));
            check(xmlTextWriterEndElement(w));
        }
        // Writes one language section with a tig element for each term: the source section holds
        // one, the target section one per translation in their agreed order.
        auto langSet = [&](const std::string& language, const std::vector<std::string>& texts) {
            check(xmlTextWriterStartElement(w, xml("langSet")));
            check(xmlTextWriterWriteAttribute(w, xml("xml:lang"), xml(language.c_str())));
            for (const std::string& text : texts) {
                check(xmlTextWriterStartElement(w, xml("tig")));
                element("term", text);
                check(xmlTextWriterEndElement(w));
            }
            check(xmlTextWriterEndElement(w));
        };
        langSet(languages.source, {term.source});
        langSet(languages.target, term.translations);
        check(xmlTextWriterEndElement(w));
    }
    // Also closes the elements still open: body, text and martif.
    check(xmlTextWriterEndDocument(w));
    // Freeing the writer flushes what it still holds into the buffer, so this must come before the
    // buffer is read.
    writer.reset();
    if (!ok)
        throw glossaryError("the TBX file cannot be made");
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                       static_cast<size_t>(xmlBufferLength(buffer.get())));
}

}  // namespace

// The text formats have one target per row, so a term with two translations becomes two rows with
// the same source and note. A term without translations writes no row there.
std::string glossaryFileText(const std::vector<GlossaryTerm>& terms, GlossaryFormat format,
                             const MemoryLanguages& languages) {
    if (format == GlossaryFormat::Tbx)
        return tbxText(terms, languages);
    std::string text;
    if (format == GlossaryFormat::Csv)
        text += "source,target,note\r\n";
    for (const GlossaryTerm& term : terms) {
        for (const std::string& target : term.translations) {
            if (format == GlossaryFormat::Csv) {
                text += csvField(term.source) + ',' + csvField(target) + ',' + csvField(term.note) +
                        "\r\n";
            } else {
                text += tsvField(term.source) + '\t' + tsvField(target);
                // The third column is left out when there is no note, so the row ends after the
                // target.
                if (!term.note.empty())
                    text += '\t' + tsvField(term.note);
                text += '\n';
            }
        }
    }
    return text;
}

void writeGlossaryFile(const std::filesystem::path& path, const std::vector<GlossaryTerm>& terms,
                       GlossaryFormat format, const MemoryLanguages& languages) {
    // Made before the file is opened, so a failure in building the text is thrown before anything
    // is done at `path`.
    const std::string text = glossaryFileText(terms, format, languages);
    std::unique_ptr<OutputFile> file = createReplacingFile(path);
    if (!file)
        throw glossaryError("Unable to write to " + path.string());
    file->write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // The writing counts as done only once commit() succeeds; until then a failure is reported
    // with the path.
    if (!file->commit())
        throw glossaryError("Unable to write to " + path.string());
}

}  // namespace lexorin
