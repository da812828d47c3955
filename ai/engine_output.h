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
        _line_scan = 0;
        _line_word.clear();
    }
    // Appends a chunk; returns the number of bytes dropped from the front to stay in the cap.
    std::size_t append(std::string_view chunk);
    // Whether a complete line (ended by a newline; with `final_output`, also the unfinished
    // last line of an output that has closed) has `word` as its first word. A reply counts
    // only once its whole line is here: "info string bestmove soon" is no reply, and a
    // "bestmove" whose move is still on its way is not one yet. Repeated calls with one word
    // scan only lines not seen before.
    bool has_line(std::string_view word, bool final_output = false);
    // Whether the text holds `needle` anywhere (a full scan).
    bool holds(std::string_view needle) const { return _text.find(needle) != std::string::npos; }

    const std::string& text() const { return _text; }
    std::size_t cap() const { return _cap; }

  private:
    std::string _text;
    std::size_t _cap;
    std::size_t _line_scan = 0;  // start of the first line has_line has not judged
    std::string _line_word;
};

}  // namespace xq
