/*
 * Writes the rows of a text listing, either as tab-separated lines or as a JSON array. The caller
 * calls begin, then row for each line, then end, and each row goes to the stream at once, so no
 * row is kept. Both formatters hold a reference to the stream, which must outlive them, and little
 * state between rows: the last entry name in one, whether a row was already written in the other.
 */
#include "cli/strings_rows.h"

#include <nlohmann/json.hpp>

#include "cli/printable.h"
#include "text/line_context.h"
#include "text/line_text.h"
#include "text/string_list.h"

namespace lexorin::cli {

namespace {

std::string joined(const std::vector<std::string>& phrases) {
    std::string text;
    for (const std::string& phrase : phrases) {
        if (!text.empty())
            text += ", ";
        text += phrase;
    }
    return text;
}

class TabSeparatedRows final : public StringsFormatter {
  public:
    TabSeparatedRows(std::ostream& out, StringsColumns columns) : out_(out), columns_(columns) {}
    void row(const StringsRow& row) override {
        if (row.entry) {
            // A class's rows come one after the other: its name is escaped once.
            if (row.entry != entry_) {
                // Entries are compared by address, not by content. The caller must therefore keep
                // each name in place and unchanged while its rows are written, or an old name
                // would be shown.
                entry_ = row.entry;
                shownEntry_ = printable(*row.entry);
            }
            out_ << shownEntry_ << '\t';
        }
        out_ << row.position << '\t';
        if (row.cpIndex)
            out_ << *row.cpIndex;
        else
            out_ << '-';
        out_ << '\t' << printable(looseUtf8FromLineText(row.text));
        // A column that was asked for is written even when empty, so that each line of a listing
        // has the same columns.
        if (columns_.uses)
            out_ << '\t' << printable(joined(row.uses));
        if (columns_.context)
            out_ << '\t' << (row.context ? printable(joinedPlaces(*row.context)) : "");
        out_ << '\n';
    }

  private:
    std::ostream& out_;
    StringsColumns columns_;
    const std::string* entry_ = nullptr;
    std::string shownEntry_;
};

// A text exactly, as valid UTF-8; what UTF-8 cannot carry (a lone surrogate) as U+FFFD, the
// bytes then given beside it.
void putText(nlohmann::json& object, const char* key, const char* bytesKey, std::string_view text) {
    std::string utf8 = utf8FromLineText(text);
    // Converting back and comparing shows whether anything was lost. If the round trip differs,
    // the exact bytes are added in hex under `bytesKey`.
    if (lineTextFromUtf8(utf8) != std::optional<std::string>(std::string(text))) {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string hex;
        for (char c : text) {
            // The cast keeps a byte of 0x80 or more from shifting as a negative number: 0xED gives
            // `ed`.
            hex += kHex[static_cast<uint8_t>(c) >> 4];
            hex += kHex[static_cast<uint8_t>(c) & 0xF];
        }
        object[bytesKey] = std::move(hex);
    }
    object[key] = std::move(utf8);
}

// A name from the file: as it is when it is UTF-8, else escaped as the other output escapes it.
std::string nameText(std::string_view name) {
    return isValidUtf8(name) ? std::string(name) : printable(name);
}

class JsonRows final : public StringsFormatter {
  public:
    JsonRows(std::ostream& out, StringsColumns columns) : out_(out), columns_(columns) {}
    // Makes the caller work out marks and fonts, which the rows below print.
    bool showsMarks() const override { return true; }
    void begin() override { out_ << "[\n"; }
    void row(const StringsRow& row) override {
        nlohmann::json object;
        // A missing entry or index is written as null, so the keys are present in each object.
        object["entry"] = row.entry ? nlohmann::json(nameText(*row.entry)) : nlohmann::json();
        object["position"] = row.position;
        object["cpIndex"] = row.cpIndex ? nlohmann::json(*row.cpIndex) : nlohmann::json();
        // The file's own text wins here, unlike in the tab-separated column; a remembered original
        // goes under its own key further down.
        putText(object, "text", "textBytes", row.fileText.value_or(row.text));
        object["marks"] = row.marks;
        if (columns_.uses)
            object["uses"] = row.uses;
        if (columns_.context) {
            nlohmann::json places = nlohmann::json::array();
            size_t more = 0;
            if (row.context) {
                for (const LineUse& use : row.context->uses) {
                    nlohmann::json place;
                    place["place"] = nameText(use.place);
                    if (!use.receiver.empty())
                        place["receiver"] = nameText(use.receiver);
                    place["before"] = neighbours(use.before, row.lines);
                    place["after"] = neighbours(use.after, row.lines);
                    places.push_back(std::move(place));
                }
                // A resource's line: each place opening its entry, with the charset read there.
                for (size_t i = 0; i < row.context->openedIn.size(); ++i) {
                    nlohmann::json place;
                    place["place"] = nameText(row.context->openedIn[i]);
                    // The charset list may be shorter than the list of places, so the index is
                    // checked first; an absent or empty charset leaves the key out.
                    if (i < row.context->openedCharsets.size() &&
                        !row.context->openedCharsets[i].empty())
                        place["charset"] = nameText(row.context->openedCharsets[i]);
                    // Empty arrays give these places the same `before` and `after` keys as the
                    // ones above.
                    place["before"] = nlohmann::json::array();
                    place["after"] = nlohmann::json::array();
                    places.push_back(std::move(place));
                }
                more = row.context->moreUses;
            }
            object["context"] = std::move(places);
            if (more > 0)
                object["moreContext"] = more;
        }
        if (columns_.originals && row.original)
            putText(object, "original", "originalBytes", *row.original);
        // 0 becomes the string "phone", other fonts stay numbers, so a reader must expect both
        // types.
        object["font"] = row.font == 0 ? nlohmann::json("phone") : nlohmann::json(row.font);
        if (row.needsReview)
            object["review"] = true;
        if (!row.note.empty())
            putText(object, "note", "noteBytes", row.note);
        // The separator goes before each row but the first, because a streamed row cannot know
        // whether another follows. `replace` puts U+FFFD for invalid UTF-8 where dump would
        // otherwise throw.
        out_ << (first_ ? "" : ",\n")
             << object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        first_ = false;
    }
    // Without rows the array closes right after its opening line, giving `[` and `]`.
    void end() override { out_ << (first_ ? "]\n" : "\n]\n"); }

  private:
    // Gives an empty array when there is no list. Positions past its end are skipped, so there may
    // be fewer texts than positions.
    static nlohmann::json neighbours(const std::vector<size_t>& positions,
                                     const StringList* lines) {
        nlohmann::json texts = nlohmann::json::array();
        for (size_t position : positions) {
            if (lines && position < lines->count())
                texts.push_back(utf8FromLineText(lines->text(position)));
        }
        return texts;
    }

    std::ostream& out_;
    StringsColumns columns_;
    // begin does not reset this, so one object serves one listing.
    bool first_ = true;
};

}  // namespace

std::unique_ptr<StringsFormatter> tabSeparatedRows(std::ostream& out, StringsColumns columns) {
    return std::make_unique<TabSeparatedRows>(out, columns);
}

std::unique_ptr<StringsFormatter> jsonRows(std::ostream& out, StringsColumns columns) {
    return std::make_unique<JsonRows>(out, columns);
}

}  // namespace lexorin::cli
