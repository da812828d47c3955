/*
 * Walks UTF-8 text one character at a time to count, repair or cut it. All three functions step
 * through sequence_at and move one byte forward where it returns 0, so they agree on what a
 * character is and always reach the end.
 */
#include "endgames/utf8_names.h"

namespace xq::utf8_names {

namespace {

// Length of the well-formed sequence starting at `text[i]`, or 0 when it is not one
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t sequence_at(std::string_view text, std::size_t i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // tests.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // Only the second byte has narrower limits: E0 80 80 is overlong and ED A0 80 a surrogate,
        // so both are refused here.
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must come before the continuation bytes are read, or a cut-off sequence would be read past
    // its end.
    if (i + n > text.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return n;
}

}  // namespace

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const std::size_t n = sequence_at(text, i);
        i += n == 0 ? 1 : n;
    }
    return count;
}

std::string valid(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = sequence_at(text, i);
        if (n == 0) {
            // A character cut to E4 B8 becomes two replacements, matching the two that length
            // counts.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string prefix(std::string_view text, std::size_t max_chars) {
    std::size_t i = 0;
    for (std::size_t count = 0; i < text.size() && count < max_chars; ++count) {
        const std::size_t n = sequence_at(text, i);
        i += n == 0 ? 1 : n;
    }
    // The cut falls between sequences, never inside one; invalid bytes are copied unchanged.
    return std::string(text.substr(0, i));
}

}  // namespace xq::utf8_names
