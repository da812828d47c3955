/*
 * Holds the position of a board editor and turns taps into edits. tap_grid uses _brush to choose
 * between erasing, place_piece and the two-tap selection that ends in move_piece. An edit is
 * checked first, then _push saves the old position, _state changes and _changed tells the
 * listener, so a refused edit leaves no undo step. The guide and scaling methods only compute
 * values for display.
 */
#include "endgames/custom_board_model.h"

#include <algorithm>

#include "endgames/custom_endgames.h"

namespace xq {

CustomBoardModel::CustomBoardModel() {
    _state.from_fen(CustomEndgames::DEFAULT_FEN);
}

bool CustomBoardModel::load_position(std::string_view fen) {
    if (_state.from_fen(fen) < 0) return false;
    // Loading starts a new history, so undo cannot go back past it. Unlike reset_position, it does
    // not call the changed handler.
    _history.clear();
    _selected = {};
    return true;
}

void CustomBoardModel::choose(int tool) {
    _brush = tool;
    _selected = {};
}

int CustomBoardModel::count(int code) const {
    int n = 0;
    for (const auto& row : _state.board)
        n += static_cast<int>(std::count(row.begin(), row.end(), code));
    return n;
}

void CustomBoardModel::_push() {
    // This must run before the edit, as it records the position to return to. Beyond UNDO_DEPTH
    // entries the oldest is dropped.
    _history.push_back(fen());
    if (_history.size() > UNDO_DEPTH) _history.pop_front();
}

void CustomBoardModel::_changed() {
    if (changed) changed();
}

void CustomBoardModel::undo() {
    if (_history.empty()) return;
    _state.from_fen(_history.back());
    _history.pop_back();
    _selected = {};
    _changed();
}

void CustomBoardModel::reset_position(std::string_view fen) {
    // Parsing into a separate board means that a bad FEN touches neither the position nor the
    // history.
    BoardState next;
    if (next.from_fen(fen) < 0) return;
    _push();
    _state = next;
    _selected = {};
    _changed();
}

void CustomBoardModel::toggle_zoom() {
    _zoomed = !_zoomed;
    if (notice) notice(_zoomed ? "已放大，可拖动空白处平移棋盘。" : "已恢复全盘。");
}

void CustomBoardModel::tap_grid(Point point) {
    if (!BoardState::is_inside(point)) return;
    if (_brush == ERASE_TOOL) {
        if (_state.get_piece(point) == BoardState::EMPTY) return;
        _push();
        _state.set_piece(point, BoardState::EMPTY);
        _changed();
        return;
    }
    if (_brush != MOVE_TOOL) {
        place_piece(_brush, point);
        return;
    }
    if (_selected.valid()) {
        // A second tap on the same point cancels the selection. If move_piece refuses the target,
        // the piece stays selected and another point can be tried.
        if (_selected == point) {
            _selected = {};
        } else {
            move_piece(_selected, point);
        }
        return;
    }
    if (_state.get_piece(point) != BoardState::EMPTY) {
        _selected = point;
        if (notice) notice("已选中棋子，点击目标位置或拖动即可移动。");
    }
}

bool CustomBoardModel::place_piece(int code, Point point) {
    const std::string error = CustomEndgames::placement_error(code, point);
    if (!error.empty()) {
        if (validation_failed) validation_failed(error);
        return false;
    }
    if (_state.get_piece(point) == code) return false;
    const int type = BoardState::type_of(code);
    // The limit applies per side, because code includes the colour. With a limit of 2 and two such
    // pieces on the board, a third is refused. Kings are exempt, since placing one removes the old
    // one.
    if (type != BoardState::KING && count(code) >= CustomEndgames::LIMITS[type]) {
        if (validation_failed) validation_failed("此类棋子已用完，请先移动或擦除已有棋子。");
        return false;
    }
    _push();
    if (type == BoardState::KING) {
        // Placing a king moves it: a side never has two.
        const Point existing = _state.find_king(BoardState::side_of(code));
        if (existing.valid()) _state.set_piece(existing, BoardState::EMPTY);
    }
    _state.set_piece(point, code);
    _changed();
    return true;
}

bool CustomBoardModel::move_piece(Point from, Point to) {
    if (!BoardState::is_inside(from) || from == to) return false;
    const int code = _state.get_piece(from);
    if (code == BoardState::EMPTY) return false;
    const std::string error = CustomEndgames::placement_error(code, to);
    if (!error.empty()) {
        if (validation_failed) validation_failed(error);
        return false;
    }
    _push();
    _state.set_piece(from, BoardState::EMPTY);
    // A piece already standing on the target is replaced, and undo brings it back.
    _state.set_piece(to, code);
    _selected = {};
    _changed();
    return true;
}

int CustomBoardModel::guide_code() const {
    if (_brush == MOVE_TOOL) return _selected.valid() ? _state.get_piece(_selected) : 0;
    return _brush == ERASE_TOOL ? 0 : _brush;
}

std::vector<Point> CustomBoardModel::guide_points() const {
    std::vector<Point> out;
    const int code = guide_code();
    if (code == 0) return out;
    for (int y = 0; y < BoardState::ROWS; ++y) {
        for (int x = 0; x < BoardState::COLS; ++x) {
            // Only empty points are suggested, although placing or moving onto an occupied point
            // is also accepted.
            if (_state.board[y][x] == BoardState::EMPTY &&
                CustomEndgames::placement_error(code, {x, y}).empty()) {
                out.push_back({x, y});
            }
        }
    }
    return out;
}

double CustomBoardModel::scale_for(double area_width, double area_height) const {
    // The smaller ratio lets the whole board fit: ratios of 2.0 across and 0.5 down give 0.5.
    const double fit = std::min(area_width / BOARD_WIDTH, area_height / BOARD_HEIGHT);
    return _zoomed ? fit * ZOOM : fit;
}

double CustomBoardModel::clamp_pan(double offset, double board_extent, double area_extent) {
    // This return also keeps room positive, as std::clamp needs its lower bound not to exceed the
    // upper. A board of 900 in an area of 600 has room 150, so an offset of 200 becomes 150.
    if (board_extent <= area_extent) return 0.0;
    const double room = (board_extent - area_extent) / 2.0;
    return std::clamp(offset, -room, room);
}

}  // namespace xq
