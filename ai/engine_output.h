#pragma once
// EngineOutput: the accumulated output of one engine dialogue, bounded in size. An engine
// that floods its output (a broken build, a debug mode) must not take the game's memory:
// beyond the cap the oldest whole lines are dropped, so the newest iterations and the
// final "bestmove" line, which are all the client reads, stay.
#include <cstddef>
#include <string>
#include <string_view>

namespace xq {

class EngineOutput {
  public:
    static constexpr std::size_t DEFAULT_CAP = 4u << 20;  // 4 MiB

    explicit EngineOutput(std::size_t cap = DEFAULT_CAP) : _cap(cap < 1024 ? 1024 : cap) {}

    void clear() {
        _text.clear();
        _scanned = 0;
        _marker.clear();
    }
    // Appends a chunk; returns the number of bytes dropped from the front to stay in the cap.
    std::size_t append(std::string_view chunk);
    // Whether the text holds `marker`. Repeated calls with one marker scan only new text.
    bool contains(std::string_view marker);
    // Whether the text holds `needle` anywhere (a full scan).
    bool holds(std::string_view needle) const { return _text.find(needle) != std::string::npos; }

    const std::string& text() const { return _text; }
    std::size_t cap() const { return _cap; }

  private:
    std::string _text;
    std::size_t _cap;
    std::size_t _scanned = 0;  // text before this offset holds no start of `_marker`
    std::string _marker;
};

}  // namespace xq
