#pragma once
// CustomBoardModel: the rules of the board on which a player composes a custom endgame,
// without drawing. It holds the working position, places, moves and erases pieces under
// the placement rules and piece limits of CustomEndgames, keeps up to 200 earlier
// positions for undo, knows the zoom state and the points a piece may go to, and reports
// through three callbacks: `changed` after every committed change, `notice` for the
// instruction line and `validation_failed` for a refused placement or move. The Qt board
// maps pointer positions to points and draws; it knows nothing of saving.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/board_state.h"

namespace xq {

class CustomBoardModel {
  public:
    static constexpr int MOVE_TOOL = 0;
    static constexpr int ERASE_TOOL = 99;
    static constexpr std::size_t UNDO_DEPTH = 200;
    static constexpr double ZOOM = 1.9;
    static constexpr int DRAG_THRESHOLD = 8;  // pixels before a press becomes a drag
    static constexpr int BOARD_WIDTH = 656;   // design size of the drawn board
    static constexpr int BOARD_HEIGHT = 720;

    CustomBoardModel();  // DEFAULT_FEN, empty history

    std::function<void()> changed;
    std::function<void(const std::string&)> notice;
    std::function<void(const std::string&)> validation_failed;

    const BoardState& state() const { return _state; }
    // The working position as position text with Red to move.
    std::string fen() const { return _state.to_fen(BoardState::RED); }
    int brush() const { return _brush; }
    Point selected() const { return _selected; }
    bool zoomed() const { return _zoomed; }

    // Replaces the position and clears history and selection; no event. False (nothing
    // changed) when the board field does not parse.
    bool load_position(std::string_view fen);
    void choose(int tool);
    int count(int code) const;
    bool can_undo() const { return !_history.empty(); }
    std::size_t history_size() const { return _history.size(); }
    void undo();
    // An undoable replacement of the whole position (presets, clearing).
    void reset_position(std::string_view fen);
    void toggle_zoom();

    void tap_grid(Point point);
    bool place_piece(int code, Point point);
    bool move_piece(Point from, Point to);

    // The piece whose placement guides are shown (the selected piece, or the piece tool),
    // 0 for none; and the empty points where it may stand.
    int guide_code() const;
    std::vector<Point> guide_points() const;

    // Scale of the board in an area: the smaller fit of width and height, times ZOOM
    // when zoomed.
    double scale_for(double area_width, double area_height) const;
    // One axis of the pan offset (board centre from area centre): an enlarged board may
    // shift only as far as it still covers the area; one that fits stays centred.
    static double clamp_pan(double offset, double board_extent, double area_extent);

  private:
    void _push();
    void _changed();

    BoardState _state;
    int _brush = MOVE_TOOL;
    Point _selected;
    bool _zoomed = false;
    std::deque<std::string> _history;
};

}  // namespace xq
