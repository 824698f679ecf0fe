/*
 * Converts between code page 932 and UTF-8 through iconv, and limits text to what fits the
 * engine's byte counts. Both directions share one conversion loop that marks bad input and carries
 * on. The typing check converts a single character and inspects the result; the edit-box fitting
 * builds on that check, one character at a time.
 */
#include "platform/TextCodec.h"

#include <iconv.h>

#include <cerrno>

#include "platform/Utf8.h"

namespace orv {
namespace {

// Converts with iconv, replacing each byte that does not convert by `replacement` and
// going on after it.
std::string convert(const char* to, const char* from, std::string_view input,
                    std::string_view replacement, bool* ok) {
    if (ok) *ok = true;
    iconv_t cd = iconv_open(to, from);
    // With no converter the input comes back unconverted, and only `ok` tells the caller so.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (ok) *ok = false;
        return std::string(input);
    }
    std::string out;
    out.reserve(input.size() * 2);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // Output is appended before the error check, so characters converted ahead of a bad byte
        // precede its replacement.
        out.append(buffer, outPtr - buffer);
        if (result == static_cast<size_t>(-1)) {
            // The buffer is full, but iconv has already advanced `in` and `inLeft`; the next pass
            // resumes there.
            if (errno == E2BIG) continue;
            // Invalid or incomplete sequence: skip one byte (a whole UTF-8 sequence when
            // reading UTF-8) and mark it.
            if (ok) *ok = false;
            out.append(replacement);
            size_t skip = 1;
            if (std::string_view(from) == "UTF-8") {
                unsigned char lead = static_cast<unsigned char>(*in);
                // A character the target lacks gets one mark: lead 0xE3 skips 3 bytes, giving one
                // "?" instead of three.
                skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                if (skip > inLeft) skip = inLeft;
            }
            in += skip;
            inLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string sjisToUtf8(std::string_view sjis, bool* ok) {
    return convert("UTF-8", "CP932", sjis, "\xEF\xBF\xBD", ok);
}

std::string utf8ToSjis(std::string_view utf8, bool* ok) {
    return convert("CP932", "UTF-8", utf8, "?", ok);
}

size_t shiftJisPrefixLength(std::string_view sjis, size_t maxBytes) {
    size_t kept = 0;
    while (kept < sjis.size()) {
        const unsigned char lead = static_cast<unsigned char>(sjis[kept]);
        // With 41 82 A0 and `maxBytes` 2, 41 is kept, then 1 + 2 exceeds 2, so the result is 1.
        const size_t width = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
        if (kept + width > maxBytes || kept + width > sjis.size()) break;
        kept += width;
    }
    return kept;
}

bool shiftJisTypable(char32_t character) {
    if (character < 0x20 || character == 0x7F) return false;
    std::string utf8;
    appendUtf8(utf8, character);
    bool ok = true;
    const std::string sjis = utf8ToSjis(utf8, &ok);
    if (!ok || sjis.empty()) return false;
    const unsigned char lead = static_cast<unsigned char>(sjis[0]);
    return !(sjis.size() == 1 && lead >= 0xA1 && lead <= 0xDF);
}

std::string fitToShiftJis(std::string_view utf8, size_t maxBytes, bool* refused) {
    if (refused) *refused = false;
    std::string kept;
    size_t bytes = 0;
    for (char32_t character : decodeUtf8(utf8)) {
        std::string one;
        appendUtf8(one, character);
        const size_t width = shiftJisTypable(character) ? utf8ToSjis(one).size() : 0;
        if (width == 0 || bytes + width > maxBytes) {
            if (refused) *refused = true;
            // An untypable character is passed over, but one too wide ends the text, so no later,
            // narrower character slips in after a gap.
            if (width != 0) break;
            continue;
        }
        bytes += width;
        kept += one;
    }
    return kept;
}

}  // namespace orv
