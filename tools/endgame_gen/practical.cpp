/*
 * Makes practical endings by drawing and filtering: a random row of material is set on an empty
 * board, then cheap tests throw out illegal positions and quick mates before the engine is asked.
 * An accepted position is played out along the engine's own line until Black is mated, and that
 * whole line becomes the solution. Each ending is appended as one JSON line. Every random choice
 * comes from one seeded generator, so adding, dropping or reordering a draw changes all the
 * positions that follow it.
 */
#include "tools/endgame_gen/practical.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>

#include "tools/endgame_gen/fairy_engine.h"
#include "tools/endgame_gen/placement.h"
#include "tools/endgame_gen/puzzle_json.h"
#include "tools/endgame_gen/puzzle_text.h"
#include "tools/endgame_solver/mate_solver.h"

namespace xq::endgame {

namespace {

using B = BoardState;

// Red's attack and Black's defence of each kind of ending, by piece type.
struct Material {
    std::vector<int> red;
    // Stored as plain positive types like Red's; the sign that makes them Black is put on when
    // they are placed.
    std::vector<int> black;
};

const std::vector<Material>& materials() {
    static const std::vector<Material> list = {
        {{B::CHARIOT, B::SOLDIER}, {B::ADVISOR, B::ADVISOR, B::ELEPHANT, B::ELEPHANT}},
        {{B::CHARIOT}, {B::HORSE, B::ADVISOR, B::ADVISOR}},
        {{B::CHARIOT}, {B::CANNON, B::ADVISOR, B::ADVISOR}},
        {{B::CHARIOT}, {B::HORSE, B::ELEPHANT, B::ELEPHANT}},
        {{B::HORSE, B::SOLDIER}, {B::ADVISOR, B::ADVISOR}},
        {{B::HORSE, B::SOLDIER}, {B::ELEPHANT, B::ELEPHANT}},
        {{B::SOLDIER, B::SOLDIER}, {B::ADVISOR, B::ADVISOR}},
        {{B::CANNON, B::SOLDIER}, {B::ADVISOR}},
        {{B::HORSE, B::CANNON}, {B::ADVISOR, B::ADVISOR}},
        {{B::CHARIOT, B::HORSE}, {B::CHARIOT, B::ADVISOR, B::ADVISOR}},
        {{B::CHARIOT, B::CANNON}, {B::CHARIOT, B::ADVISOR, B::ELEPHANT}},
        {{B::HORSE, B::HORSE}, {B::ADVISOR, B::ADVISOR}},
    };
    return list;
}

// Positions drawn at most; a fixed number, so that asking for fewer endings gives the
// first ones of a longer run.
constexpr int PRACTICAL_ATTEMPTS = 100000;

// Builds tens and units for 1 to 99: 12 is "十" plus the numeral for 2, with no numeral before the
// ten, while 30 is the numeral for 3 plus "十" and no unit.
std::string number_text(int n) {
    if (n < 10) return chinese_number(n);
    const std::string tens = n / 10 == 1 ? "十" : chinese_number(n / 10) + "十";
    return n % 10 == 0 ? tens : tens + chinese_number(n % 10);
}

}  // namespace

// Returns 1 when the engine or the output file cannot be opened, and 0 otherwise, even if the
// attempts run out before `count` endings are made.
int make_practical(std::uint64_t seed, int count, const std::string& engine, std::int64_t nodes,
                   const std::string& out_path) {
    FairyEngine fairy;
    if (!fairy.start(engine)) {
        std::fprintf(stderr, "cannot start %s\n", engine.c_str());
        return 1;
    }
    std::ofstream out(out_path, std::ios::app);
    if (!out) return 1;
    std::mt19937_64 rng(seed);
    auto draw = [&](std::uint64_t n) { return static_cast<int>(rng() % n); };
    MateSolver quick(18);
    quick.set_checks_only(true);
    std::set<std::string> seen;
    int made = 0;
    for (int attempt = 0; made < count && attempt < PRACTICAL_ATTEMPTS; ++attempt) {
        const Material& mat = materials()[static_cast<std::size_t>(
            draw(static_cast<std::uint64_t>(materials().size())))];
        BoardState b;
        for (auto& row : b.board) row.fill(0);
        // After 200 failed draws the piece is silently left out, so a board may hold less than its
        // material row; the title is therefore read from the board later, not from the row.
        auto put = [&](int code) {
            for (int t = 0; t < 200; ++t) {
                const int x = draw(9), y = draw(10);
                if (b.board[y][x] == 0 && placement_allowed(code, x, y)) {
                    b.board[y][x] = code;
                    return;
                }
            }
        };
        put(B::KING);
        put(-B::KING);
        for (int t : mat.red) put(t);
        for (int t : mat.black) put(-t);
        // Red's own guards now and then.
        if (draw(2) == 0) put(B::ADVISOR);
        if (draw(2) == 0) put(B::ELEPHANT);
        if (!position_problem(b, B::RED).empty() || b.is_in_check(B::RED)) continue;
        // Not a mate puzzle in disguise: no quick mate by checks.
        quick.reset_nodes();
        quick.set_node_limit(200000);
        // 0 means that no mate within five moves was found.
        if (quick.mate_distance(b, B::RED, 5) != 0) continue;

        const std::string fen = b.to_fen(B::RED);
        if (seen.count(fen)) continue;
        const EngineAnswer first = fairy.search(fen, nodes);
        // Only a win for Red, the side to move, passes: a mate count from 8 to 30, both included.
        if (!first.ok || first.mate < 8 || first.mate > 30) continue;
        // Play the engine's line out to the mate, searching again wherever it stops.
        BoardState walk = b;
        int mover = B::RED;
        std::vector<std::string> line;
        std::vector<std::string> pv = first.pv;
        bool mated = false;
        for (int round = 0; round < 12 && !mated; ++round) {
            for (const auto& code : pv) {
                const Move m = B::ucci_to_move(code);
                // An illegal move ends only this inner loop; `walk`, `mover` and `line` still
                // agree, so the next search resumes from the last legal position.
                const auto legal = walk.generate_moves(mover);
                if (std::find(legal.begin(), legal.end(), m) == legal.end()) break;
                walk.make_move(m.from(), m.to());
                line.push_back(code);
                mover = -mover;
                if (walk.generate_moves(mover).empty()) {
                    // `mover` is already the side to reply. Black left without a move but not in
                    // check is not counted as mated, and since no further move can be legal there,
                    // the candidate is dropped.
                    mated = mover == B::BLACK && walk.is_in_check(B::BLACK);
                    break;
                }
            }
            if (mated || line.size() > 80) break;
            const EngineAnswer next = fairy.search(walk.to_fen(mover), nodes);
            if (!next.ok || next.pv.empty()) break;
            // The mate count is signed for the side to move, so Red needs a positive one on its
            // turn, while on Black's turn a positive one means that Red is losing.
            if ((mover == B::RED) != (next.mate > 0)) break;  // the win slipped away
            pv = next.pv;
        }
        if (!mated) continue;
        seen.insert(fen);
        const std::string attack = attacking_material(b, B::RED);
        std::string defence = attacking_material(b, B::BLACK) + guard_material(b, B::BLACK);
        if (defence.empty()) defence = "孤将";
        Entry e;
        e["title"] = attack + "对" + defence;
        e["category"] = "";
        e["description"] = "红方先行，" + attack + "对" + defence + "，不求速杀，稳步推进，约" +
                           number_text(first.mate) + "步可以取胜。";
        e["fen"] = fen;
        e["side"] = B::RED;
        e["solution"] = line;
        e["target_result"] = "red_win";
        e["id"] = puzzle_id("qp-", fen);
        // 8 to 11 moves give 3, 12 to 17 give 4, and 18 to 30 give 5.
        e["difficulty"] = first.mate < 12 ? 3 : (first.mate < 18 ? 4 : 5);
        e["engine_mate_in"] = first.mate;
        out << e.dump() << "\n";
        out.flush();
        ++made;
        std::fprintf(stderr, "practical %d: engine mate in %d, line of %zu plies\n", made,
                     first.mate, line.size());
    }
    return 0;
}

}  // namespace xq::endgame
