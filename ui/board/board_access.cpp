/*
 * Presents the board widget to Qt's accessibility layer as a table whose cells are the 90 points.
 * A factory builds the table object for a BoardView, which creates its cells on demand and deletes
 * them with itself. Cells store only an index in viewing order and ask the board for the flip,
 * piece and cursor at each query, so they hold no copy of the position that could go stale. The
 * index mapping and its inverse must stay in step, because hit testing, focus events and names all
 * pass through them.
 */
#include "ui/board/board_access.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <array>
#include <memory>
#include <vector>

#include "rules/board_state.h"
#include "ui/board/board_view.h"

namespace xq::ui {

namespace {

// Read with a number less one, so entry 0 is the numeral for 1.
const std::array<const char*, 10> NUMERAL = {"一", "二", "三", "四", "五",
                                             "六", "七", "八", "九", "十"};
// Read directly by piece type in both tables; the empty entry 0 keeps the types from 1 upwards in
// line.
const std::array<const char*, 8> RED_PIECE = {"", "帥", "仕", "相", "馬", "車", "砲", "兵"};
const std::array<const char*, 8> BLACK_PIECE = {"", "將", "士", "象", "馬", "車", "砲", "卒"};

// The point shown at child index `i` (the first row as seen is index 0..8).
Point shown_point(int i, bool flipped) {
    // Inverse of board_child_index. Index 10 is row 1, column 1; a flipped board mirrors both
    // axes, so the same index gives point (7, 8).
    const int row = i / BoardState::COLS, col = i % BoardState::COLS;
    return flipped ? Point{BoardState::COLS - 1 - col, BoardState::ROWS - 1 - row}
                   : Point{col, row};
}

class PointAccessible;

// The board widget with one child per point.
class BoardAccessible : public QAccessibleWidget {
  public:
    explicit BoardAccessible(BoardView* board) : QAccessibleWidget(board, QAccessible::Table) {}
    ~BoardAccessible() override;

    // The cast relies on board_factory, which makes this object only for a BoardView.
    BoardView* board() const { return static_cast<BoardView*>(widget()); }
    int childCount() const override { return BoardState::COLS * BoardState::ROWS; }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return QString::fromUtf8("棋盘");
        return QAccessibleWidget::text(t);
    }

  private:
    // Registered ids by child index, 0 where no cell has been made yet. Mutable because the const
    // child() fills it on demand.
    mutable std::vector<QAccessible::Id> _ids;
};

// One cell of the table. It has no QObject of its own and keeps a plain pointer to its parent, so
// it must not outlive the BoardAccessible, whose destructor deletes it.
class PointAccessible : public QAccessibleInterface {
  public:
    PointAccessible(BoardAccessible* parent, int index) : _parent(parent), _index(index) {}
    bool isValid() const override { return _parent->board() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return _parent->window(); }
    QAccessibleInterface* parent() const override { return _parent; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        // Focus follows the board's own cursor, compared afresh at every query.
        s.focused = _point() == _parent->board()->cursor();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return {};
        const BoardView* b = _parent->board();
        const Point p = _point();
        const PieceView* piece = b->piece_at(p);
        // Type times side gives the signed piece code that point_accessible_name expects: positive
        // for Red, negative for Black, 0 for an empty point.
        const int code = piece ? piece->type() * piece->side() : 0;
        return point_accessible_name(p, code, b->is_flipped());
    }
    // A square one cell wide around the point. Its half side is scaled from board units to pixels
    // and its centre mapped to the screen, because accessibility rectangles are in screen
    // coordinates.
    QRect rect() const override {
        const BoardView* b = _parent->board();
        const double r = BoardView::CELL / 2 * b->board_geometry().scale();
        const QPointF c = b->mapToGlobal(b->grid_to_pixel(_point()));
        return QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r).toRect();
    }

  private:
    // Worked out at each call, so after a flip the same cell stands at the same place on screen
    // but names another point.
    Point _point() const { return shown_point(_index, _parent->board()->is_flipped()); }
    BoardAccessible* _parent;
    int _index;
};

// Deleting through the id also clears Qt's registry entry, so no id is left leading to a cell
// whose parent is gone.
BoardAccessible::~BoardAccessible() {
    for (QAccessible::Id id : _ids)
        if (id) QAccessible::deleteAccessibleInterface(id);
}

// Each cell is created and registered once, on first request, and later requests return the same
// object. indexOfChild depends on that, since it compares pointers. An index out of range gives
// null.
QAccessibleInterface* BoardAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    if (_ids.empty()) _ids.assign(static_cast<std::size_t>(childCount()), 0);
    QAccessible::Id& id = _ids[static_cast<std::size_t>(index)];
    if (!id)
        id = QAccessible::registerAccessibleInterface(
            new PointAccessible(const_cast<BoardAccessible*>(this), index));
    return QAccessible::accessibleInterface(id);
}

// Searches only the cells made so far; before the first child() call the list is empty and the
// answer is -1.
int BoardAccessible::indexOfChild(const QAccessibleInterface* c) const {
    for (int i = 0; i < static_cast<int>(_ids.size()); ++i)
        if (_ids[static_cast<std::size_t>(i)] &&
            QAccessible::accessibleInterface(_ids[static_cast<std::size_t>(i)]) == c)
            return i;
    return -1;
}

// Takes screen coordinates. A spot nearest to a point off the board gives null, checked before the
// index is formed because an outside point could alias a real one.
QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
    const QPointF local = board()->mapFromGlobal(QPoint(x, y));
    const Point p = board()->pixel_to_grid(local);
    if (!BoardState::is_inside(p)) return nullptr;
    return child(board_child_index(p, board()->is_flipped()));
}

// Qt offers the factory class names and objects of many kinds; null means this one does not handle
// them.
QAccessibleInterface* board_factory(const QString& classname, QObject* object) {
    if (classname == QLatin1String("xq::ui::BoardView") && object && object->isWidgetType())
        return new BoardAccessible(static_cast<BoardView*>(object));
    return nullptr;
}

}  // namespace

// The point must lie on the board, as the numeral table is read without a bounds check. Point (7,
// 9) is file 9 - 7 = 2 and rank 10 - 9 = 1, so 二路 一线; flipped, it is 八路 十线.
QString point_accessible_name(Point point, int code, bool flipped) {
    const int file = flipped ? point.x + 1 : BoardState::COLS - point.x;
    const int rank = flipped ? point.y + 1 : BoardState::ROWS - point.y;
    QString where = QString::fromUtf8(NUMERAL[std::size_t(file - 1)]) + QString::fromUtf8("路 ") +
                    QString::fromUtf8(NUMERAL[std::size_t(rank - 1)]) + QString::fromUtf8("线");
    const int type = BoardState::type_of(code);
    // A type beyond SOLDIER is announced as an empty point instead of being looked up in the piece
    // tables.
    if (code == 0 || type > BoardState::SOLDIER) return QString::fromUtf8("空位 ") + where;
    const bool red = code > 0;
    return QString::fromUtf8(red ? "红方 " : "黑方 ") +
           QString::fromUtf8((red ? RED_PIECE : BLACK_PIECE)[std::size_t(type)]) +
           QLatin1Char(' ') + where;
}

// No range check is made: unflipped, the outside point (9, 0) would give 9, the index of (0, 1),
// so callers test the point first. Point (7, 9) gives 88, or 1 when flipped.
int board_child_index(Point point, bool flipped) {
    const int row = flipped ? BoardState::ROWS - 1 - point.y : point.y;
    const int col = flipped ? BoardState::COLS - 1 - point.x : point.x;
    return row * BoardState::COLS + col;
}

void install_board_accessibility() {
    // The static's initialiser runs once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(board_factory);
        return true;
    }();
    (void)installed;
}

// Does nothing when no accessibility client is active or the point is off the board. Call it after
// the cursor has moved, because the cell's focused state is read from the board's cursor.
void notify_board_focus(BoardView* board, Point point) {
    if (!QAccessible::isActive() || !BoardState::is_inside(point)) return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(board);
    if (!iface) return;
    QAccessibleInterface* child = iface->child(board_child_index(point, board->is_flipped()));
    if (!child) return;
    QAccessibleEvent ev(child, QAccessible::Focus);
    QAccessible::updateAccessibility(&ev);
}

}  // namespace xq::ui
