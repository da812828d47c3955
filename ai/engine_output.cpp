/*
 * Keeps the newest part of an engine's output within a byte cap and finds lines by their first
 * word. append trims the front, while has_line remembers how far it has read, so both must keep
 * _line_scan in step with the text.
 */
#include "ai/engine_output.h"

#include "ai/line_words.h"

namespace xq {

namespace {

// Edge whitespace is stripped first, so "readyok\r" still matches "readyok".
bool first_word_is(std::string_view line, std::string_view word) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!line.empty() && space(line.front())) line.remove_prefix(1);
    while (!line.empty() && space(line.back())) line.remove_suffix(1);
    const std::vector<std::string_view> words = words_of(line);
    return !words.empty() && words.front() == word;
}

}  // namespace

std::size_t EngineOutput::append(std::string_view chunk) {
    if (chunk.size() >= _cap) {
        // Only the tail of so large a chunk can stay; begin at a line start when possible.
        chunk = chunk.substr(chunk.size() - _cap);
        const std::size_t nl = chunk.find('\n');
        if (nl != std::string_view::npos && nl + 1 < chunk.size()) chunk.remove_prefix(nl + 1);
        const std::size_t dropped = _text.size();
        _text.assign(chunk);
        _line_scan = 0;
        return dropped;
    }
    _text.append(chunk);
    if (_text.size() <= _cap) return 0;
    std::size_t cut = _text.size() - _cap;
    // The cut moves on to the next line start: with 1100 bytes, a cap of 1024 and a newline at 90,
    // the cut goes from 76 to 91.
    const std::size_t nl = _text.find('\n', cut);
    if (nl != std::string::npos && nl + 1 < _text.size()) cut = nl + 1;
    _text.erase(0, cut);
    _line_scan = _line_scan > cut ? _line_scan - cut : 0;
    return cut;
}

}  // namespace xq

namespace xq {

bool EngineOutput::has_line(std::string_view word, bool final_output) {
    if (word != _line_word) {
        _line_word.assign(word);
        _line_scan = 0;
    }
    const std::string_view text = _text;
    while (_line_scan < text.size()) {
        const std::size_t nl = text.find('\n', _line_scan);
        if (nl == std::string_view::npos) {
            // The scan position stays on the unfinished line, so it is judged again once its
            // newline arrives.
            return final_output && first_word_is(text.substr(_line_scan), word);
        }
        if (first_word_is(text.substr(_line_scan, nl - _line_scan), word)) return true;
        _line_scan = nl + 1;
    }
    return false;
}

}  // namespace xq
