#pragma once
// The round trip of a guest's move as the player sees it: from the guest's press on the
// target point to the guest's board starting to show the host's commit (the move's
// animation, which follows, is not counted), through both devices' game sessions and
// network board controllers over ENet on 127.0.0.1, the frame ticks run back to back.
#include <string>
#include <vector>

namespace xq::bench {

struct BoardTrips {
    std::vector<double> ms;  // one per guest move
    std::string error;       // empty when every move went through
};

BoardTrips board_round_trips(const std::vector<std::string>& codes, std::size_t plies, int port);

}  // namespace xq::bench
