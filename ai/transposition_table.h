#pragma once
// The search's transposition table: position key -> (depth, score, bound flag, move).
// It accepts new records only while it holds fewer than its limit; a record for a key
// already present overwrites the old one under the same limit. Keys are not verified.
//
// Open addressing over a fixed array allocated at the first store, after which storing
// and probing never touch the heap; clear() is O(1) through a generation stamp.
#include <cstdint>
#include <vector>

#include "rules/move.h"

namespace xq {

struct TtRecord {
    int depth = 0;
    double score = 0.0;
    int flag = 0;  // 0 exact, 1 lower bound, 2 upper bound
    Move move = NO_MOVE;
};

class TranspositionTable {
  public:
    explicit TranspositionTable(int limit = 60000) : _limit(limit) {}

    void clear() {
        ++_generation;
        _size = 0;
        if (_generation == 0) {  // wrapped: wipe stamps once
            for (auto& s : _slots) s.generation = 0;
            _generation = 1;
        }
    }
    int size() const { return _size; }
    int limit() const { return _limit; }

    const TtRecord* find(std::int64_t key) const {
        if (_slots.empty()) return nullptr;
        std::size_t i = _index(key);
        while (_slots[i].generation == _generation) {
            if (_slots[i].key == key) return &_slots[i].record;
            i = (i + 1) & _mask;
        }
        return nullptr;
    }

    // False when the table is full (nothing stored, not even a replacement).
    bool store(std::int64_t key, const TtRecord& record) {
        if (_size >= _limit) return false;
        if (_slots.empty()) _allocate();
        std::size_t i = _index(key);
        while (_slots[i].generation == _generation) {
            if (_slots[i].key == key) {
                _slots[i].record = record;
                return true;
            }
            i = (i + 1) & _mask;
        }
        _slots[i].generation = _generation;
        _slots[i].key = key;
        _slots[i].record = record;
        ++_size;
        return true;
    }

  private:
    // The slots are allocated at the first store, so instances that never search (or
    // that only use the books) cost nothing.
    void _allocate() {
        std::size_t cap = 1;
        while (cap < static_cast<std::size_t>(_limit) * 2 + 2) cap <<= 1;
        _slots.assign(cap, Slot{});
        _mask = cap - 1;
        _generation = 1;
    }
    struct Slot {
        std::uint32_t generation = 0;
        std::int64_t key = 0;
        TtRecord record;
    };
    std::size_t _index(std::int64_t key) const {
        std::uint64_t h = static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> 20) & _mask;
    }

    int _limit;
    std::vector<Slot> _slots;
    std::size_t _mask = 0;
    std::uint32_t _generation = 1;
    int _size = 0;
};

}  // namespace xq
