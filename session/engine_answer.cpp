/*
 * Decodes the engine client's JSON record into an id and a move, leaving each field at its default
 * when its part is missing or unusable.
 */
#include "session/engine_answer.h"

#include <string>

#include "persistence/json_values.h"
#include "rules/board_state.h"

namespace xq {

EngineAnswer EngineAnswer::from_result(const nlohmann::json& result) {
    EngineAnswer answer;
    if (!result.is_object()) return answer;
    if (auto id = result.find("request_id"); id != result.end())
        answer.request_id = json_value::integer(*id);
    if (auto m = result.find("move"); m != result.end() && m->is_string()) {
        const std::string& code = m->get_ref<const std::string&>();
        // The length test keeps "(none)", six characters long, away from the decoder, so the move
        // stays NO_MOVE.
        if (code.size() == 4) answer.move = BoardState::ucci_to_move(code);
    }
    return answer;
}

}  // namespace xq
