#pragma once
// The kinds of game the session plays. The numbers are the saved game's "mode" field.

namespace xq {

enum class GameMode {
    HOTSEAT = 0,  // two players on one screen
    AI = 1,       // against the computer (an endgame too)
    LAN = 2,      // over the local network (never saved)
};

}  // namespace xq
