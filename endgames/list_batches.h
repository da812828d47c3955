#pragma once
// ListBatches: how much of a long list the endgame screens show. A rebuilt list starts
// with one batch of rows; the next batch comes when the reader scrolls near the end, so
// thousands of puzzles never become thousands of widgets at once.
#include <algorithm>
#include <cstddef>

namespace xq {

class ListBatches {
  public:
    static constexpr std::size_t BATCH_SIZE = 24;
    // More rows are added once the end of the list is no farther than the visible height
    // plus this margin.
    static constexpr int LOAD_MARGIN = 120;

    // A new list of `total` rows: the first batch is shown.
    void reset(std::size_t total) {
        _total = total;
        _shown = std::min(BATCH_SIZE, total);
    }
    // The next batch when rows remain; whether rows were added.
    bool grow() {
        if (_shown >= _total) return false;
        _shown = std::min(_shown + BATCH_SIZE, _total);
        return true;
    }
    // Whether the list needs its next batch at this scroll position (all in pixels).
    bool near_end(int scroll_position, int visible_height, int content_height) const {
        return _shown < _total && content_height - scroll_position <= visible_height + LOAD_MARGIN;
    }
    std::size_t shown() const { return _shown; }

  private:
    std::size_t _total = 0;
    std::size_t _shown = 0;
};

}  // namespace xq
