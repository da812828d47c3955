#pragma once
// Board points and moves shared by every layer.
#include <array>
#include <cstddef>
#include <cstdint>

namespace xq {

// A board point: column x 0..8 from Red's left, row y 0..9 (row 0 is Black's back rank).
// (-1, -1) stands for "no point".
struct Point {
    int x = -1;
    int y = -1;
    constexpr bool valid() const { return x >= 0 && y >= 0; }
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

// A move as four integers; the no-move value is all four -1.
struct Move {
    int from_x = -1;
    int from_y = -1;
    int to_x = -1;
    int to_y = -1;
    constexpr Point from() const { return {from_x, from_y}; }
    constexpr Point to() const { return {to_x, to_y}; }
    constexpr bool is_none() const { return from_x < 0; }
    friend constexpr bool operator==(const Move&, const Move&) = default;
};

inline constexpr Move NO_MOVE{-1, -1, -1, -1};

// A fixed-capacity move list: generation and search fill these without touching the heap.
// 128 is above the largest number of pseudo-legal moves one side can have (119).
class MoveList {
  public:
    static constexpr std::size_t CAPACITY = 128;
    void clear() { _size = 0; }
    // Never writes past the end: a list that is full keeps its first CAPACITY moves. Only
    // boards with far more pieces than a game has can reach that.
    void push_back(const Move& m) {
        if (_size < CAPACITY) _moves[_size++] = m;
    }
    bool full() const { return _size == CAPACITY; }
    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    Move& operator[](std::size_t i) { return _moves[i]; }
    const Move& operator[](std::size_t i) const { return _moves[i]; }
    Move* begin() { return _moves.data(); }
    Move* end() { return _moves.data() + _size; }
    const Move* begin() const { return _moves.data(); }
    const Move* end() const { return _moves.data() + _size; }
    void resize(std::size_t n) { _size = n < CAPACITY ? n : CAPACITY; }

  private:
    std::array<Move, CAPACITY> _moves{};
    std::size_t _size = 0;
};

}  // namespace xq
