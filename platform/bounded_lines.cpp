/*
 * Cuts incoming chunks into queued lines under a length cap. A line may span several feed calls,
 * so its start and the dropping flag persist between them until a newline or finish ends it.
 */
#include "platform/bounded_lines.h"

namespace xq {

void BoundedLines::feed(std::string_view chunk) {
    while (!chunk.empty()) {
        const std::size_t nl = chunk.find('\n');
        const std::string_view piece = chunk.substr(0, nl);
        if (!_dropping) {
            // With cap 4, "abcd" fits exactly; "abcdef" keeps "abcd" and drops the rest.
            const std::size_t room = _cap - _partial.size();
            _partial.append(piece.substr(0, room));
            if (piece.size() > room) _dropping = true;
        }
        if (nl == std::string_view::npos) return;
        _end_line();
        chunk.remove_prefix(nl + 1);
    }
}

void BoundedLines::finish() {
    if (!_partial.empty() || _dropping) _end_line();
}

void BoundedLines::_end_line() {
    // A cut line keeps its last byte, which is not the line's real ending.
    if (!_dropping && !_partial.empty() && _partial.back() == '\r') _partial.pop_back();
    _lines.push_back(std::move(_partial));
    _partial.clear();
    _dropping = false;
}

std::optional<std::string> BoundedLines::next() {
    if (_lines.empty()) return std::nullopt;
    std::string line = std::move(_lines.front());
    _lines.pop_front();
    return line;
}

void BoundedLines::clear() {
    _partial.clear();
    _dropping = false;
    _lines.clear();
}

}  // namespace xq
