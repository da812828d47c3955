// Five short mates composed for this game, each checked to have a unique key move.
#include "endgames/builtin_endgames.h"

namespace xq {

// Turns a fixed table of positions into JSON objects, one per row and in table order. The JSON
// strings are copies, so callers may alter the result without touching the table.
std::vector<nlohmann::json> builtin_endgames() {
    struct Entry {
        const char* title;
        const char* category;
        const char* description;
        const char* fen;
    };
    static const Entry ENDGAMES[] = {
        {"帅助车威", "基础杀法", "帅占中路牵制黑将，肋车一步成杀。",
         "3ak4/4a4/9/9/9/9/9/9/9/3K1R3 w - - 0 1"},
        {"马后炮", "马炮配合", "马控将门，炮归中路，一击制胜。",
         "4k4/9/4N4/9/9/9/9/C8/9/3K5 w - - 0 1"},
        {"马踏士角", "马炮进阶", "先用马撕开士角，再调炮成杀，两步取胜。",
         "3ak4/9/4N4/9/9/9/9/C8/9/3K5 w - - 0 1"},
        {"车炮联攻", "车炮配合", "帅先出中助攻，车炮交替叫将，三步擒王。",
         "2bak4/4a4/9/9/9/9/9/2C6/9/3K1R3 w - - 0 1"},
        {"单车困将", "困毙", "不必将军，封住黑将全部去路即可取胜。",
         "3k5/9/9/9/9/9/9/9/9/4K3R w - - 0 1"},
    };
    std::vector<nlohmann::json> out;
    for (const Entry& e : ENDGAMES) {
        // The side is the same for every row, so it must agree with the "w" in each FEN. A row
        // with Black to move would need its own side value.
        out.push_back({{"title", e.title},
                       {"category", e.category},
                       {"description", e.description},
                       {"fen", e.fen},
                       {"side", 1}});
    }
    return out;
}

}  // namespace xq
