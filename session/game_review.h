#pragma once
// GameReview: replaying a finished game on the same board. Each step shows a stored
// position of the game, the move that led there in Chinese notation, its last-move mark,
// whose turn it was and the review panel; all of it is read from the game's record, which
// review never changes. The session around it settles the game's other business first
// (searches, the selection, the result card) and shows the trays for `index()`.
#include <string>

#include "rules/game.h"
#include "session/screen_publisher.h"

namespace xq {

class GameReview {
  public:
    GameReview(const Game& game, ScreenPublisher& view) : _game(game), _view(view) {}

    bool active() const { return _active; }
    // Moves played up to the position shown (0: the start).
    int index() const { return _index; }
    // The position shown, as position text.
    const std::string& fen() const { return _game.positions()[static_cast<std::size_t>(_index)]; }

    // Opens on the start position.
    void start();
    // Shows the position after `index` moves, clamped to the game.
    void seek(int index);
    // Closes: the board, its last-move mark and the turn line are the finished game's again.
    void stop();

  private:
    const Game& _game;
    ScreenPublisher& _view;
    bool _active = false;
    int _index = 0;
};

}  // namespace xq
