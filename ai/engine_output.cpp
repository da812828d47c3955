#include "ai/engine_output.h"

namespace xq {

std::size_t EngineOutput::append(std::string_view chunk) {
    if (chunk.size() >= _cap) {
        // Only the tail of so large a chunk can stay; begin at a line start when possible.
        chunk = chunk.substr(chunk.size() - _cap);
        const std::size_t nl = chunk.find('\n');
        if (nl != std::string_view::npos && nl + 1 < chunk.size()) chunk.remove_prefix(nl + 1);
        const std::size_t dropped = _text.size();
        _text.assign(chunk);
        _scanned = 0;
        return dropped;
    }
    _text.append(chunk);
    if (_text.size() <= _cap) return 0;
    std::size_t cut = _text.size() - _cap;
    const std::size_t nl = _text.find('\n', cut);
    if (nl != std::string::npos && nl + 1 < _text.size()) cut = nl + 1;
    _text.erase(0, cut);
    _scanned = _scanned > cut ? _scanned - cut : 0;
    return cut;
}

bool EngineOutput::contains(std::string_view marker) {
    if (marker.empty()) return true;
    if (marker != _marker) {
        _marker.assign(marker);
        _scanned = 0;
    }
    if (_text.find(marker, _scanned) != std::string::npos) return true;
    if (_text.size() >= marker.size()) _scanned = _text.size() - marker.size() + 1;
    return false;
}

}  // namespace xq
