#pragma once
// EngineAnswer: the external engine's answer to one analysis request, decoded once where
// the client hands it over, so the session compares ids and plays moves without reading
// the client's record itself.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "rules/move.h"

namespace xq {

struct EngineAnswer {
    // The request answered; absent when the record names none (then it answers nothing).
    std::optional<std::int64_t> request_id;
    // The move; NO_MOVE for "(none)", a missing move or anything that is no move code.
    Move move = NO_MOVE;

    // From the client's record {"request_id", "move" (a 4-character code or "(none)"), …};
    // the id follows the integer rule of persistence/json_values.h.
    static EngineAnswer from_result(const nlohmann::json& result);
};

}  // namespace xq
