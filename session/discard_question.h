#pragma once
// DiscardQuestion: the one question the session asks before a command throws away an
// unfinished game (a new game, a pasted position or game). The command is held until the
// player answers: going ahead runs it, declining (or the back key) drops it and leaves
// the game as it was. While the question shows, the board takes no presses.
#include <functional>
#include <optional>

#include "session/game_screen_model.h"
#include "session/screen_publisher.h"

namespace xq {

class DiscardQuestion {
  public:
    explicit DiscardQuestion(ScreenPublisher& view) : _view(view) {}
    DiscardQuestion(const DiscardQuestion&) = delete;
    DiscardQuestion& operator=(const DiscardQuestion&) = delete;

    bool open() const { return static_cast<bool>(_pending); }
    // Shows `question` and keeps `go_ahead` for the answer (a question still open is
    // replaced, its command dropped).
    void ask(const ConfirmView& question, std::function<void()> go_ahead);
    // The player's answer: true runs the held command, false drops it. Nothing when no
    // question is open.
    void answer(bool go_ahead);

  private:
    ScreenPublisher& _view;
    std::function<void()> _pending;
};

}  // namespace xq
