#pragma once
// BoundedLines: splits a byte stream into lines while it arrives, never holding more than
// one line's cap of an unfinished line. A line longer than the cap keeps its first `cap`
// bytes; the rest up to its newline is dropped as it comes, so a peer that sends gigabytes
// without a newline costs this side a fixed amount of memory. Lines lose their "\n" and a
// trailing "\r".
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace xq {

class BoundedLines {
  public:
    static constexpr std::size_t DEFAULT_CAP = 64 * 1024;

    explicit BoundedLines(std::size_t cap = DEFAULT_CAP) : _cap(cap == 0 ? 1 : cap) {}

    void feed(std::string_view chunk);
    // The stream ended: an unfinished last line becomes a line of its own.
    void finish();
    // The oldest complete line not taken yet.
    std::optional<std::string> next();
    bool has_line() const { return !_lines.empty(); }
    // Bytes of the unfinished line held now (at most the cap).
    std::size_t pending_bytes() const { return _partial.size(); }
    std::size_t cap() const { return _cap; }
    void clear();

  private:
    void _end_line();

    std::size_t _cap;
    std::string _partial;
    bool _dropping = false;  // the unfinished line reached the cap; its rest is skipped
    std::deque<std::string> _lines;
};

}  // namespace xq
