#include "engine/printable_line.h"

#include <cstdio>

namespace engine {

namespace {

bool isContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xbf; }

// The length of the well-formed UTF-8 sequence of more than one byte at the
// start of text, or 0 when there is none (no overlong forms, surrogates or
// code points past U+10FFFF).
std::size_t sequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char secondLow = 0x80, secondHigh = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
        length = 3;
    else if (lead >= 0xf0 && lead <= 0xf4)
        length = 4;
    else
        return 0;
    if (lead == 0xe0) secondLow = 0xa0;
    if (lead == 0xed) secondHigh = 0x9f;
    if (lead == 0xf0) secondLow = 0x90;
    if (lead == 0xf4) secondHigh = 0x8f;
    if (text.size() < length || byte(1) < secondLow || byte(1) > secondHigh) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!isContinuation(byte(i))) return 0;
    return length;
}

bool isC1Control(std::string_view sequence) {
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xc2 &&
           static_cast<unsigned char>(sequence[1]) < 0xa0;
}

// U+2028 and U+2029: a JavaScript reader, and many editors, end a line there.
bool isLineSeparator(std::string_view sequence) {
    return sequence == "\xe2\x80\xa8" || sequence == "\xe2\x80\xa9";
}

void appendEscaped(std::string_view bytes, std::string* out) {
    for (char c : bytes) {
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(c));
        *out += escape;
    }
}

}  // namespace

std::string printableLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7f) {
            out.push_back(text[i++]);
            continue;
        }
        const std::size_t length = byte < 0x80 ? 0 : sequenceLength(text.substr(i));
        const std::string_view sequence = text.substr(i, length == 0 ? 1 : length);
        if (length == 0 || isC1Control(sequence) || isLineSeparator(sequence))
            appendEscaped(sequence, &out);
        else
            out += sequence;
        i += sequence.size();
    }
    return out;
}

}  // namespace engine
