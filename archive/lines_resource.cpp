// Files of lines: each line holding more than blanks is a text, in ASCII, UTF-8 (perhaps after a
// byte-order mark) or Windows-1251.
#include <algorithm>

#include "archive/resource_formats.h"
#include "text/line_text.h"

namespace lexorin {

namespace {

using resource_bytes::isBlank;
using resource_bytes::isLineEnd;

// A file that is no UTF-8 is Windows-1251 only when at least this share (in percent) of its
// bytes above 0x7F are letters (0xC0 to 0xFF).
constexpr size_t kLetterPercent = 80;

// A file's first three bytes when it carries the mark; the reader starts its first line after
// them, so the mark is part of no text.
constexpr uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

// Turns the bytes of one line into text and back in the encoding the whole file was found to have.
// Both fields are set at construction, so one object serves every line of its file.
class LinesFormat final : public ResourceFormat {
  public:
    LinesFormat(LinesEncoding encoding, bool byteOrderMark)
        : encoding_(encoding), byteOrderMark_(byteOrderMark) {}
    ResourceKind kind() const override { return ResourceKind::Lines; }
    LinesEncoding encoding() const override { return encoding_; }
    bool hasByteOrderMark() const override { return byteOrderMark_; }
    // ASCII and UTF-8 files are already valid UTF-8 as they stand, so only Windows-1251 bytes have
    // to be rewritten.
    bool recodesForUtf8() const override { return encoding_ == LinesEncoding::Windows1251; }

    std::string text(std::string_view bytes) const override {
        if (encoding_ == LinesEncoding::Windows1251)
            return lineTextFromAnsi(bytes);
        return lineTextFromUtf8(bytes).value_or(std::string());
    }

    std::optional<std::string> encoded(std::u16string_view units, size_t /*position*/,
                                       const std::function<size_t()>& lineNumber, bool asUtf8,
                                       Problem& reason) const override {
        // Asks for the line's number only when a refusal needs it for its message.
        auto line = [&] { return std::to_string(lineNumber()); };
        // A break inside the text would make two lines of one when the file is read again.
        if (units.find_first_of(u"\r\n") != units.npos) {
            reason = Problem(ProblemId::LineHoldsBreak, {line()});
            return std::nullopt;
        }
        // This comes before the checks below because UTF-8 takes characters that ASCII and
        // Windows-1251 would refuse.
        if (asUtf8 || encoding_ == LinesEncoding::Utf8)
            return utf8FromLineText(lineTextFromUtf16(units));
        if (encoding_ == LinesEncoding::Ascii) {
            if (std::ranges::all_of(units, [](char16_t unit) { return unit < 0x80; }))
                return std::string(units.begin(), units.end());
            reason = Problem(ProblemId::AsciiCannotCarry, {line()});
            return std::nullopt;
        }
        const std::string own = lineTextFromUtf16(units);
        if (!fitsAnsi(own)) {
            reason = Problem(ProblemId::AnsiCannotCarry, {line()});
            return std::nullopt;
        }
        return ansiFromLineText(own);
    }

  private:
    LinesEncoding encoding_;
    bool byteOrderMark_;
};

// The encoding of the file's body; none when it is none of the three.
std::optional<LinesEncoding> encodingOf(std::string_view body, bool byteOrderMark) {
    // An empty body passes this test too and counts as ASCII. After a mark, a pure ASCII body is
    // still UTF-8, so a new text there may hold other characters.
    if (std::ranges::all_of(body, [](char c) { return static_cast<uint8_t>(c) < 0x80; }))
        return byteOrderMark ? LinesEncoding::Utf8 : LinesEncoding::Ascii;
    if (isValidUtf8(body))
        return LinesEncoding::Utf8;
    // The mark promises UTF-8, so a body that breaks it is refused and not tried as Windows-1251.
    if (byteOrderMark)
        return std::nullopt;
    size_t high = 0;
    size_t letters = 0;
    for (char c : body) {
        auto byte = static_cast<uint8_t>(c);
        high += byte >= 0x80;
        letters += byte >= 0xC0;
        if (byte == 0x98)
            return std::nullopt;  // the one byte Windows-1251 leaves undefined
    }
    // At least one high byte exists here, since the ASCII test failed. With 10 high bytes, 8
    // letters pass (800 against 800) and 7 do not (700 against 800).
    if (letters * 100 < high * kLetterPercent)
        return std::nullopt;
    return LinesEncoding::Windows1251;
}

}  // namespace

FormatVerdict readLinesResource(std::string_view /*entryName*/, std::span<const uint8_t> bytes) {
    if (std::ranges::any_of(bytes, resource_bytes::isBinaryByte))
        return {std::nullopt, false};
    const auto text = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const bool byteOrderMark = text.starts_with(
        std::string_view(reinterpret_cast<const char*>(kByteOrderMark), sizeof kByteOrderMark));
    const size_t bodyStart = byteOrderMark ? sizeof kByteOrderMark : 0;
    const std::optional<LinesEncoding> encoding = encodingOf(text.substr(bodyStart), byteOrderMark);
    if (!encoding)
        return {std::nullopt, false};
    std::vector<TextSpan> spans;
    // Both passes walk the same lines: the first counts the ones that are not blank, the second
    // keeps their spans. "ab\r\n \r\ncd" gives the count 2 and then the spans {0, 2} and {7, 2},
    // with the blank line skipped.
    for (int pass = 0; pass < 2; ++pass) {
        size_t count = 0;
        size_t start = bodyStart;
        while (start < text.size()) {
            size_t end = start;
            while (end < text.size() && !isLineEnd(static_cast<uint8_t>(text[end])))
                ++end;
            // An empty line has nothing to test and so counts as blank.
            const bool blank = std::all_of(text.begin() + static_cast<ptrdiff_t>(start),
                                           text.begin() + static_cast<ptrdiff_t>(end),
                                           [](char c) { return isBlank(static_cast<uint8_t>(c)); });
            if (!blank) {
                if (pass == 0)
                    ++count;
                else
                    spans.push_back(
                        {static_cast<uint32_t>(start), static_cast<uint32_t>(end - start)});
            }
            // Steps onto the LF of a CR LF pair, so that the next line starts after both bytes.
            if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
                text[end + 1] == '\n')
                ++end;
            start = end + 1;
        }
        // Counted first, so that a file of many short lines is refused before any is kept.
        if (pass == 0) {
            if (!holdsTexts(text.size(), count))
                return {std::nullopt, false};
            spans.reserve(count);
        }
    }
    return {
        FormatReading{std::make_shared<LinesFormat>(*encoding, byteOrderMark), std::move(spans)}};
}

}  // namespace lexorin
