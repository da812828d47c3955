// The pattern tests. Rows are counted from the defender's back rank ("depth" 0 is its
// own back rank, 1 the next row, ...), so every test reads the same for either colour.
//
//   闷宫     every checker is a cannon and every point the king could step to inside its
//            palace is filled by its own pieces.
//   重炮     a checking cannon whose screen is another cannon of the attacker.
//   马后炮   a checking cannon whose screen is a horse of the attacker.
//   天地炮   the king on its back rank, one attacking cannon on the king's file and another
//            on that back rank, at least one of them giving check.
//   卧槽马   a checking horse on the "trough" point: depth 1, file c or g (x 2 or 6).
//   大胆穿心 the mating move is a chariot taking a piece on the palace centre and
//            checking from there.
//   二鬼拍门 two attacking soldiers on the palace's side files (x 3 and 5), one on each,
//            at depth 0..2.
//   铁门栓   a chariot checks the king standing off the central file, and an attacking
//            cannon on the central file strikes the central point beside the king.
//   钓鱼马   a chariot checks while an attacking horse stands at depth 2 on file c or g.
//   八角马   an attacking horse diagonally next to the king takes its corners while
//            another piece checks.
//   双车错   a chariot checks and the attacker's other chariot stands on the line next
//            to and parallel with the checking line.
//   白脸将   the attacking king's open file covers a point the king could step to.
#include "tools/endgame_gen/mate_patterns.h"

#include <cstdlib>
#include <vector>

namespace xq::endgame {

namespace {

using B = BoardState;

struct Scene {
    const B& b;
    int attacker;
    int defender;
    Point king;      // defender's king
    Point own_king;  // attacker's king
    std::vector<Point> checkers;
    Move mating;
    int captured;  // what the mating move took (0: nothing)

    int depth(int y) const { return defender == B::BLACK ? y : 9 - y; }
    int at(Point p) const { return b.get_piece(p); }
    int type(Point p) const { return B::type_of(at(p)); }
    bool mine(Point p) const { return B::side_of(at(p)) == attacker; }
    bool theirs(Point p) const { return B::side_of(at(p)) == defender; }
    // The one piece between two points of a line (a cannon's screen), or (-1, -1).
    Point screen(Point from, Point to) const {
        const int sx = to.x > from.x ? 1 : (to.x < from.x ? -1 : 0);
        const int sy = to.y > from.y ? 1 : (to.y < from.y ? -1 : 0);
        Point found{-1, -1};
        int count = 0;
        for (Point p{from.x + sx, from.y + sy}; !(p == to); p = {p.x + sx, p.y + sy})
            if (at(p) != 0) {
                found = p;
                ++count;
            }
        return count == 1 ? found : Point{-1, -1};
    }
    // The king's steps inside its palace.
    std::vector<Point> flights() const {
        std::vector<Point> out;
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int i = 0; i < 4; ++i) {
            const Point p{king.x + dx[i], king.y + dy[i]};
            if (p.x < 3 || p.x > 5 || !B::is_inside(p) || depth(p.y) > 2) continue;
            out.push_back(p);
        }
        return out;
    }
    std::vector<Point> pieces(int type_wanted) const {
        std::vector<Point> out;
        for (int y = 0; y < B::ROWS; ++y)
            for (int x = 0; x < B::COLS; ++x)
                if (at({x, y}) == attacker * type_wanted) out.push_back({x, y});
        return out;
    }
    bool checked_by(int type_wanted) const {
        for (const Point& c : checkers)
            if (type(c) == type_wanted) return true;
        return false;
    }
};

bool smothered(const Scene& s) {
    if (s.checkers.empty()) return false;
    for (const Point& c : s.checkers)
        if (s.type(c) != B::CANNON) return false;
    for (const Point& f : s.flights())
        if (!s.theirs(f)) return false;
    return true;
}

bool cannon_screened_by(const Scene& s, int screen_type) {
    for (const Point& c : s.checkers) {
        if (s.type(c) != B::CANNON) continue;
        const Point sc = s.screen(c, s.king);
        if (sc.valid() && s.mine(sc) && s.type(sc) == screen_type) return true;
    }
    return false;
}

bool heaven_and_earth(const Scene& s) {
    if (s.depth(s.king.y) != 0 || !s.checked_by(B::CANNON)) return false;
    bool on_file = false, on_rank = false;
    for (const Point& c : s.pieces(B::CANNON)) {
        if (c.x == s.king.x) on_file = true;
        if (c.y == s.king.y) on_rank = true;
    }
    return on_file && on_rank;
}

bool trough_horse(const Scene& s) {
    for (const Point& c : s.checkers)
        if (s.type(c) == B::HORSE && (c.x == 2 || c.x == 6) && s.depth(c.y) == 1) return true;
    return false;
}

bool heart_piercing(const Scene& s) {
    const Point to = s.mating.to();
    return s.captured != 0 && s.type(to) == B::CHARIOT && to.x == 4 && s.depth(to.y) == 1 &&
           s.checked_by(B::CHARIOT);
}

bool two_ghosts(const Scene& s) {
    bool left = false, right = false;
    for (const Point& p : s.pieces(B::SOLDIER)) {
        if (s.depth(p.y) > 2) continue;
        if (p.x == 3) left = true;
        if (p.x == 5) right = true;
    }
    return left && right;
}

bool iron_bolt(const Scene& s) {
    if (!s.checked_by(B::CHARIOT) || s.king.x == 4) return false;
    const Point centre{4, s.king.y};
    for (const Point& c : s.pieces(B::CANNON))
        if (c.x == 4 && s.screen(c, centre).valid()) return true;
    return false;
}

bool fishing_horse(const Scene& s) {
    if (!s.checked_by(B::CHARIOT)) return false;
    for (const Point& h : s.pieces(B::HORSE))
        if ((h.x == 2 || h.x == 6) && s.depth(h.y) == 2) return true;
    return false;
}

bool corner_horse(const Scene& s) {
    if (s.checkers.empty()) return false;
    for (const Point& h : s.pieces(B::HORSE))
        if (std::abs(h.x - s.king.x) == 1 && std::abs(h.y - s.king.y) == 1) return true;
    return false;
}

bool staggered_chariots(const Scene& s) {
    const auto chariots = s.pieces(B::CHARIOT);
    if (chariots.size() != 2) return false;
    for (int i = 0; i < 2; ++i) {
        const Point c = chariots[static_cast<std::size_t>(i)];
        const Point o = chariots[static_cast<std::size_t>(1 - i)];
        if (!s.b.can_attack(c, s.king)) continue;
        if (c.y == s.king.y && std::abs(o.y - c.y) == 1) return true;
        if (c.x == s.king.x && std::abs(o.x - c.x) == 1) return true;
    }
    return false;
}

bool bare_face(const Scene& s) {
    if (!s.own_king.valid()) return false;
    for (const Point& f : s.flights()) {
        if (f.x != s.own_king.x || s.theirs(f)) continue;
        bool open = true;
        const int lo = std::min(f.y, s.own_king.y), hi = std::max(f.y, s.own_king.y);
        for (int y = lo + 1; y < hi; ++y)
            if (s.b.board[y][f.x] != 0) open = false;
        if (open) return true;
    }
    return false;
}

}  // namespace

bool pattern_applies(const std::string& name, const BoardState& board, int attacker,
                     const Move& mating, int captured) {
    Scene s{board, attacker, -attacker, board.find_king(-attacker), board.find_king(attacker),
            {},    mating,   captured};
    if (!s.king.valid()) return false;
    for (int y = 0; y < B::ROWS; ++y)
        for (int x = 0; x < B::COLS; ++x)
            if (s.mine({x, y}) && s.type({x, y}) != B::KING && board.can_attack({x, y}, s.king))
                s.checkers.push_back({x, y});
    if (name == "闷宫") return smothered(s);
    if (name == "重炮") return cannon_screened_by(s, B::CANNON);
    if (name == "马后炮") return cannon_screened_by(s, B::HORSE);
    if (name == "天地炮") return heaven_and_earth(s);
    if (name == "卧槽马") return trough_horse(s);
    if (name == "大胆穿心") return heart_piercing(s);
    if (name == "二鬼拍门") return two_ghosts(s);
    if (name == "铁门栓") return iron_bolt(s);
    if (name == "钓鱼马") return fishing_horse(s);
    if (name == "八角马") return corner_horse(s);
    if (name == "双车错") return staggered_chariots(s);
    if (name == "白脸将") return bare_face(s);
    return false;
}

std::string mate_pattern(const BoardState& board, int attacker, const Move& mating, int captured) {
    for (const char* name : MATE_PATTERNS)
        if (pattern_applies(name, board, attacker, mating, captured)) return name;
    return "";
}

}  // namespace xq::endgame
