/*
 * Grows longer mates backwards from known ones. positions_one_move_earlier() takes back a Black
 * reply and the Red check before it, and longer_mates() hands each resulting position to the
 * puzzle maker, which decides whether it is a puzzle of the length asked for. Accepted puzzles
 * join the queue as new seeds, so one run can lengthen a mate several times. On the board, Red
 * pieces are positive, Black pieces negative and empty squares 0, indexed [y][x].
 */
#include "tools/endgame_gen/longer_mates.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <set>

#include "tools/endgame_gen/placement.h"

namespace xq::endgame {

namespace {

using B = BoardState;

// Moves are generated from the board as it stands, so the piece must already be on its starting
// square.
bool has_move(BoardState& b, int side, const Move& m) {
    MoveList legal;
    b.generate_moves(side, legal);
    return std::find(legal.begin(), legal.end(), m) != legal.end();
}

}  // namespace

// Forward play from a result is Red q -> t with check, then Black p -> s, which gives `start`
// again; in the second branch Red moves q -> s and Black captures there. `x` is a scratch board
// edited in place, and each pass must leave it equal to `start`.
std::vector<BoardState> positions_one_move_earlier(const BoardState& start) {
    std::vector<BoardState> out;
    BoardState x = start;
    for (int sy = 0; sy < B::ROWS; ++sy)
        for (int sx = 0; sx < B::COLS; ++sx) {
            const int black = x.board[sy][sx];
            if (black >= 0) continue;
            for (int py = 0; py < B::ROWS; ++py)
                for (int px = 0; px < B::COLS; ++px) {
                    if (x.board[py][px] != 0 || !placement_allowed(black, px, py)) continue;
                    // Black's piece back on p: Black must be in check there, and p -> s
                    // must have been a legal reply.
                    x.board[sy][sx] = 0;
                    x.board[py][px] = black;
                    const Move reply{px, py, sx, sy};
                    if (x.is_in_check(B::BLACK) && has_move(x, B::BLACK, reply)) {
                        // Now Red's checking move taken back: a Red piece from t to q.
                        for (int ty = 0; ty < B::ROWS; ++ty)
                            for (int tx = 0; tx < B::COLS; ++tx) {
                                const int red = x.board[ty][tx];
                                if (red <= 0) continue;
                                for (int qy = 0; qy < B::ROWS; ++qy)
                                    for (int qx = 0; qx < B::COLS; ++qx) {
                                        // s is empty at this point, so the Red piece may also have
                                        // come from the square Black moved to.
                                        if (x.board[qy][qx] != 0 || !placement_allowed(red, qx, qy))
                                            continue;
                                        // A copy, because x must keep the position after Red's
                                        // move for the remaining t and q.
                                        BoardState q = x;
                                        q.board[ty][tx] = 0;
                                        q.board[qy][qx] = red;
                                        // Black cannot be in check when it is Red's turn. Since
                                        // Black is in check in x, this also shows that the move
                                        // taken back is the one that gave the check.
                                        if (q.is_in_check(B::BLACK) || q.is_in_check(B::RED))
                                            continue;
                                        if (!position_problem(q, B::RED).empty()) continue;
                                        // Confirms the step forwards: emptying t and filling q
                                        // says nothing yet about whether the piece can move that
                                        // way.
                                        if (!has_move(q, B::RED, Move{qx, qy, tx, ty})) continue;
                                        out.push_back(q);
                                    }
                            }
                    }
                    // Or the reply took a Red piece that had just checked from s: a
                    // sacrifice on s, taken back together with its capture.
                    for (int type : {B::CHARIOT, B::HORSE, B::CANNON, B::SOLDIER}) {
                        if (!placement_allowed(type, sx, sy)) continue;
                        // With a piece on s the same p -> s reply becomes a capture, so these
                        // results hold one Red piece more than `start`.
                        x.board[sy][sx] = type;
                        if (x.is_in_check(B::BLACK) && has_move(x, B::BLACK, reply)) {
                            for (int qy = 0; qy < B::ROWS; ++qy)
                                for (int qx = 0; qx < B::COLS; ++qx) {
                                    if (x.board[qy][qx] != 0 || !placement_allowed(type, qx, qy))
                                        continue;
                                    BoardState q = x;
                                    q.board[sy][sx] = 0;
                                    q.board[qy][qx] = type;
                                    if (q.is_in_check(B::BLACK) || q.is_in_check(B::RED)) continue;
                                    if (!position_problem(q, B::RED).empty()) continue;
                                    if (!has_move(q, B::RED, Move{qx, qy, sx, sy})) continue;
                                    out.push_back(q);
                                }
                        }
                        // Clears s for the next type and for the restoring lines below.
                        x.board[sy][sx] = 0;
                    }
                    // Without this the next p would be tried with a second copy of the Black piece
                    // on the board.
                    x.board[py][px] = 0;
                    x.board[sy][sx] = black;
                }
        }
    return out;
}

// `want` is a private copy that counts down the puzzles still needed for each length. The result
// holds only new puzzles, not the seeds.
std::vector<Puzzle> longer_mates(PuzzleMaker& maker, std::vector<Puzzle> seeds,
                                 std::array<int, MAX_PUZZLE_MOVES + 1> want, int per_seed) {
    std::vector<Puzzle> made;
    std::set<std::string> seen;
    // Seeds count as seen, so an earlier position that equals one of them is not made again.
    for (const auto& s : seeds) seen.insert(s.board.to_fen(B::RED));
    std::deque<Puzzle> queue(seeds.begin(), seeds.end());
    auto wanted_any = [&] {
        return std::any_of(want.begin(), want.end(), [](int c) { return c > 0; });
    };
    while (!queue.empty() && wanted_any()) {
        const Puzzle seed = queue.front();
        queue.pop_front();
        // Also keeps seed.moves + 1 inside the arrays, whose last index is MAX_PUZZLE_MOVES.
        if (seed.side != B::RED || seed.moves >= MAX_PUZZLE_MOVES) continue;
        const auto longer = static_cast<std::size_t>(seed.moves + 1);
        // The seed can be dropped for good, because a quota never rises again.
        if (want[longer] <= 0) continue;
        // A seed that mates in 3 asks the maker for mates in 4 and no other length.
        std::array<bool, MAX_PUZZLE_MOVES + 1> wanted{};
        wanted[longer] = true;
        int from_this = 0;
        const auto earlier = positions_one_move_earlier(seed.board);
        std::fprintf(stderr, "seed mate in %d: %zu earlier positions\n", seed.moves,
                     earlier.size());
        for (const BoardState& q : earlier) {
            if (from_this >= per_seed || want[longer] <= 0) break;
            // Recorded before the maker runs, so a rejected position is not tried again when
            // another seed leads to it.
            if (!seen.insert(q.to_fen(B::RED)).second) continue;
            auto p = maker.make(q, B::RED, wanted);
            if (!p) continue;
            ++from_this;
            --want[longer];
            made.push_back(*p);
            // Goes to the back of the queue, so a new mate in 4 can later serve as the seed for a
            // mate in 5.
            queue.push_back(*p);
        }
    }
    return made;
}

}  // namespace xq::endgame
