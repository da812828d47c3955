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
// 128 is above the largest number of pseudo-legal moves one side can have (119). The
// storage is left uninitialised (the searches create one per node): only the first size()
// entries are ever read.
class MoveList {
  public:
    static constexpr std::size_t CAPACITY = 128;
    void clear() { _size = 0; }
    // Never writes past the end: a list that is full keeps its first CAPACITY moves. Only
    // boards with far more pieces than a game has can reach that.
    void push_back(const Move& m) {
        if (_size < CAPACITY) std::construct_at(data() + _size++, m);
    }
    bool full() const { return _size == CAPACITY; }
    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    Move& operator[](std::size_t i) { return data()[i]; }
    const Move& operator[](std::size_t i) const { return data()[i]; }
    Move* begin() { return data(); }
    Move* end() { return data() + _size; }
    const Move* begin() const { return data(); }
    const Move* end() const { return data() + _size; }
    // Shrinking only keeps entries; growing exposes entries the caller has just written
    // through data() (the generator fills the storage directly).
    void resize(std::size_t n) { _size = n < CAPACITY ? n : CAPACITY; }
    Move* data() { return std::launder(reinterpret_cast<Move*>(_storage)); }
    const Move* data() const { return std::launder(reinterpret_cast<const Move*>(_storage)); }

  private:
    alignas(Move) std::byte _storage[CAPACITY * sizeof(Move)];
    std::size_t _size = 0;
};

}  // namespace xq
