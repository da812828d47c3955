#pragma once
// RecordingScreen: the tests' screen. It keeps every model the session published and
// every effect it played, in order; `shown()` is what a real screen would show now, and
// a few helpers read the effects the way the screen would play them.
#include <optional>
#include <string>
#include <vector>

#include "session/game_screen_model.h"

namespace xq::testing {

class RecordingScreen : public GameScreenSink {
  public:
    using Kind = ScreenEffect::Kind;
    // A slide in flight: from its start until animations stop or the pieces change.
    struct Animation {
        Point from, to;
        int slide_ms = 0, fade_ms = 0;
    };

    std::vector<GameScreenModel> models;
    std::vector<ScreenEffect> effects;
    std::optional<Animation> animation;

    void show(const GameScreenModel& model) override {
        if (!models.empty() && !(models.back().pieces == model.pieces)) animation.reset();
        models.push_back(model);
    }
    void play(const ScreenEffect& e) override {
        effects.push_back(e);
        if (e.kind == Kind::FADE_CAPTURE) _fade_ms = e.duration_ms;
        if (e.kind == Kind::ANIMATE_MOVE) {
            animation = Animation{e.from, e.to, e.duration_ms, _fade_ms};
            _fade_ms = 0;
        }
        if (e.kind == Kind::STOP_ANIMATIONS) animation.reset();
    }

    const GameScreenModel& shown() const { return models.empty() ? _none : models.back(); }

    std::vector<ScreenEffect> played(Kind kind) const {
        std::vector<ScreenEffect> out;
        for (const ScreenEffect& e : effects)
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    int count(Kind kind) const { return static_cast<int>(played(kind).size()); }
    // Every check notice's text, in order.
    std::vector<std::string> check_notices() const {
        std::vector<std::string> out;
        for (const ScreenEffect& e : played(Kind::CHECK_NOTICE)) out.push_back(e.text);
        return out;
    }
    // The latest notice was not hidden since.
    bool check_notice_visible() const {
        for (auto it = effects.rbegin(); it != effects.rend(); ++it) {
            if (it->kind == Kind::CHECK_NOTICE) return true;
            if (it->kind == Kind::HIDE_CHECK_NOTICE) return false;
        }
        return false;
    }
    int piece_at(int x, int y) const { return shown().pieces.board[y][x]; }
    bool pieces_match(const BoardState& position) const { return shown().pieces == position; }

  private:
    GameScreenModel _none;
    int _fade_ms = 0;
};

}  // namespace xq::testing
