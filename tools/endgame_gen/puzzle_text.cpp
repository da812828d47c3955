/*
 * Builds the Chinese title and description from piece counts and the PuzzleFacts. Both start from
 * the same material strings and add the pattern when there is one. No state is kept and no random
 * draw is made, so equal input gives equal words; facts.salt only varies the title's ending.
 */
#include "tools/endgame_gen/puzzle_text.h"

#include <algorithm>
#include <array>

namespace xq::endgame {

namespace {

using B = BoardState;

int count(const BoardState& board, int code) {
    int n = 0;
    for (const auto& row : board.board)
        for (int c : row)
            if (c == code) ++n;
    return n;
}

// No piece gives no text and one gives the bare name, so the parts can simply be joined: two
// chariots and a horse read 双车马, three soldiers 三兵.
std::string times(int n, const char* name) {
    if (n <= 0) return "";
    if (n == 1) return name;
    if (n == 2) return std::string("双") + name;
    return chinese_number(n) + name;
}

// Order and length both matter, since the salt modulo 12 is the index: salt 14 picks entry 2, 夺帅.
// Adding or moving an entry changes the titles of existing puzzles.
constexpr std::array<const char*, 12> CLOSING = {
    "擒王", "破宫", "夺帅", "奇袭", "连环", "巧胜", "长驱", "突破", "合围", "叩关", "入局", "妙手",
};

}  // namespace

std::string chinese_number(int n) {
    static const char* DIGITS[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    return n >= 0 && n <= 9 ? DIGITS[n] : std::to_string(n);
}

std::string attacking_material(const BoardState& board, int side) {
    return times(count(board, side * B::CHARIOT), "车") +
           times(count(board, side * B::HORSE), "马") +
           times(count(board, side * B::CANNON), "炮") +
           times(count(board, side * B::SOLDIER), side == B::RED ? "兵" : "卒");
}

std::string guard_material(const BoardState& board, int side) {
    const int a = count(board, side * B::ADVISOR);
    const int e = count(board, side * B::ELEPHANT);
    const char* adv = side == B::RED ? "仕" : "士";
    const char* ele = side == B::RED ? "相" : "象";
    // Two of each kind have a set phrase, 仕相全 for Red; two advisors and one elephant read 双仕单相.
    if (a == 2 && e == 2) return std::string(adv) + ele + "全";
    std::string out;
    if (a > 0) out += (a == 2 ? std::string("双") : std::string("单")) + adv;
    if (e > 0) out += (e == 2 ? std::string("双") : std::string("单")) + ele;
    return out;
}

std::string puzzle_title(const BoardState& board, const PuzzleFacts& facts) {
    std::string material = attacking_material(board, facts.side);
    if (material.empty()) material = "孤帅";
    const std::string closing = CLOSING[facts.salt % CLOSING.size()];
    if (!facts.pattern.empty()) return facts.pattern + "·" + material + closing;
    return material + closing;
}

std::string puzzle_description(const BoardState& board, const PuzzleFacts& facts) {
    const int other = -facts.side;
    std::string text = facts.side == B::RED ? "红方先行，" : "黑方先行，";
    std::string attack = attacking_material(board, facts.side);
    if (attack.empty()) attack = facts.side == B::RED ? "帅" : "将";
    text += attack;
    std::string defence = attacking_material(board, other) + guard_material(board, other);
    if (defence.empty()) defence = facts.side == B::RED ? "孤将" : "孤帅";
    text += "对" + defence + "，";
    if (facts.moves == 1) {
        text += "一步";
    } else {
        text += facts.all_checks ? "步步将军，" : "其间须走一步不将军的冷着，";
        // Before a measure word two is 两, not the 二 of chinese_number.
        text += (facts.moves == 2 ? std::string("两") : chinese_number(facts.moves)) + "步之内";
    }
    text += facts.pattern.empty() ? "成杀" : "以" + facts.pattern + "成杀";
    // Counts above nine are written as nine, so the sentence stays in Chinese numerals.
    if (facts.tempting_checks > 0)
        text += "；另有" +
                (facts.tempting_checks == 2 ? std::string("两")
                                            : chinese_number(std::min(facts.tempting_checks, 9))) +
                "种将军看似有力，却杀不死";
    text += "。";
    return text;
}

}  // namespace xq::endgame
