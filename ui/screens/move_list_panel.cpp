/*
 * Keeps a scrolled window over the rows of a move list and paints it, either as a plain list or as
 * a strip that unfolds. Every setter that changes the content or the room for it ends in
 * _follow_marked(), which moves _first_row so that the marked row is among those that fit.
 * Painting, hit testing and move_rect() all take their geometry from _cell(), which places rows
 * relative to _first_row, so a press lands on what was drawn. A press changes only the fold state
 * here; a chosen move leaves as a signal, and the mark moves when a new view is applied.
 */
#include "ui/screens/move_list_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "session/game_text.h"
#include "ui/kit/fonts.h"
#include "ui/kit/palette.h"
#include "ui/kit/text_roles.h"
#include "ui/screens/game_layout.h"
#include "ui/screens/review_curve.h"

namespace xq::ui {

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

MoveListPanel::MoveListPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("move_list"));
    TextRoles::tag(this, TextRole::BODY);
    set_text_px(19);
}

// An equal view returns before _follow_marked(), so repeated updates with the same content leave a
// position reached with the wheel alone.
void MoveListPanel::apply(const MoveListView& view) {
    if (view == _view) return;
    _view = view;
    _follow_marked();
    update();
}

void MoveListPanel::set_unit(double unit) {
    _unit = std::max(0.5, unit);
    _follow_marked();
    update();
}

// Leaving the foldable mode folds the strip first, so unfolded_changed(false) goes out if it was
// open.
void MoveListPanel::set_foldable(bool foldable) {
    if (_foldable == foldable) return;
    _foldable = foldable;
    if (!foldable) set_unfolded(false);
    update();
}

// The signal goes out last and only on a real change, so a listener already sees the new state and
// may call back with the same value without looping. The widget does not resize itself here;
// resizeEvent() follows the mark again once its height changes.
void MoveListPanel::set_unfolded(bool unfolded) {
    if (_unfolded == unfolded) return;
    _unfolded = unfolded;
    _follow_marked();
    update();
    emit unfolded_changed(unfolded);
}

// The floor of 1 px keeps row_height() at 2 or more, and _rows_in_view() divides by it.
void MoveListPanel::set_text_px(int px) {
    _text_px = std::max(1, px);
    setFont(Fonts::chinese(_text_px));
    _follow_marked();
    update();
}

// The row grows with the page unit but never gets too low for its text: at 19 px the second term
// is round(30.4) = 30.
double MoveListPanel::row_height() const {
    return std::max(std::round(GameLayout::MOVE_ROW_H * _unit), std::round(_text_px * 1.6));
}

// One row is added for the title, and an empty list still gets one row for its notice. With 30 px
// rows and a unit of 1, 12 pairs are cut to 8 and give 30 * 9 + 4 = 274.
double MoveListPanel::unfolded_height() const {
    const int rows = std::clamp(static_cast<int>(_view.pairs.size()), 1, UNFOLDED_ROWS);
    return row_height() * (rows + 1) + 4 * _unit;
}

double MoveListPanel::_list_top() const {
    // The title row ("棋谱", or the folded strip itself) comes first.
    return row_height();
}

// Counts whole rows only, and none while folded: a height of 274 with 30 px rows gives 244 / 30,
// so 8. A widget lower than its title row gives 0 as well.
int MoveListPanel::_rows_in_view() const {
    if (_foldable && !_unfolded) return 0;
    return std::max(0, static_cast<int>((height() - _list_top()) / row_height()));
}

// A pair covers first_ply for Red and the ply after it for Black. With a first_ply of -1, Black's
// move is ply 0 and Red's place stays empty. Returns -1 when no pair holds the ply.
int MoveListPanel::_row_of_ply(int ply) const {
    for (std::size_t i = 0; i < _view.pairs.size(); ++i) {
        const MovePair& p = _view.pairs[i];
        if (ply == p.first_ply || ply == p.first_ply + 1) return static_cast<int>(i);
    }
    return -1;
}

// Scrolls just far enough to show the marked row. With 10 pairs from ply 0, 8 rows in view and 20
// plies played, ply 19 is in row 9, so _first_row goes from 0 to 9 - 8 + 1 = 2. A played count
// that matches no pair follows the last row, or the first when nothing is played. The final clamp
// also turns the -1 of an empty list into 0.
void MoveListPanel::_follow_marked() {
    const int rows = static_cast<int>(_view.pairs.size());
    // Folded, no row is in view; counting one keeps the arithmetic below valid and puts the marked
    // row first.
    const int in_view = std::max(1, _rows_in_view());
    int marked = _row_of_ply(_view.played - 1);
    if (marked < 0) marked = _view.played == 0 ? 0 : rows - 1;
    if (marked < _first_row) _first_row = marked;
    if (marked >= _first_row + in_view) _first_row = marked - in_view + 1;
    _first_row = std::clamp(_first_row, 0, std::max(0, rows - in_view));
}

// The number column is fixed and the two move columns share the rest. At width 300 and unit 1 each
// gets (300 - 20 - 46) / 2 = 117, with Red at x = 56 and Black at 173. A row outside the view gets
// a rectangle outside the list, so callers limit the range.
QRectF MoveListPanel::_cell(int row, int column) const {
    const double pad = 10 * _unit, num_w = 46 * _unit;
    const double move_w = (width() - 2 * pad - num_w) / 2.0;
    const double y = _list_top() + (row - _first_row) * row_height();
    const double x = column == 0 ? pad : pad + num_w + (column - 1) * move_w;
    return QRectF(x, y, column == 0 ? num_w : move_w, row_height());
}

QRect MoveListPanel::move_rect(int ply) const {
    const int row = _row_of_ply(ply);
    // An unknown ply gives row -1, which is below _first_row and so returns here before it can be
    // used as an index.
    if (row < _first_row || row >= _first_row + _rows_in_view()) return {};
    const MovePair& p = _view.pairs[static_cast<std::size_t>(row)];
    return _cell(row, ply == p.first_ply ? 1 : 2).toAlignedRect();
}

void MoveListPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _follow_marked();
}

std::vector<PaintedText> MoveListPanel::painted_texts() const {
    return {{QStringLiteral("棋谱"), double(_text_px), TextRole::BODY}};
}

void MoveListPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = _unit;
    QColor ground = Palette::PAPER;
    // The foldable list can lie over the board, so its ground is opaque there; the plain list lets
    // a little of the page through.
    ground.setAlpha(_foldable ? 255 : 200);
    p.setPen(QPen(Palette::LINE, std::max(1.0, u)));
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12 * u, 12 * u);

    const QFont font = Fonts::chinese(_text_px);
    p.setFont(font);
    const double pad = 10 * u;
    const QRectF title(pad, 0, width() - 2 * pad, row_height());
    // A narrow strip (in the status line's place) keeps only the pair and an arrow.
    const bool narrow = _foldable && width() < 300 * u;
    const QFontMetricsF fm(font);
    double left = 0;
    if (!narrow) {
        p.setPen(Palette::INK);
        p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8("棋谱"));
        left = fm.horizontalAdvance(QString::fromUtf8("棋谱")) + 12 * u;
    }
    if (_foldable) {
        const QString toggle =
            QString::fromUtf8(narrow ? (_unfolded ? "▴" : "▾") : (_unfolded ? "收起 ▴" : "展开 ▾"));
        p.setPen(Palette::INK_SOFT);
        p.drawText(title, Qt::AlignRight | Qt::AlignVCenter, toggle);
        if (!_unfolded) {
            // The folded strip names the marked pair (the latest one in play).
            int row = _row_of_ply(_view.played - 1);
            // When played - 1 matches no pair, the last pair stands in. With nothing played the
            // row stays -1 and selects the muted notice.
            if (row < 0 && !_view.pairs.empty() && _view.played > 0)
                row = static_cast<int>(_view.pairs.size()) - 1;
            const QString line = row < 0 ? QString::fromUtf8("尚无着法")
                                         : q(move_pair_line(_view.pairs[std::size_t(row)]));
            // The line gets what is left between the title and the toggle, and is elided to that
            // width so that it runs into neither.
            const QRectF room = title.adjusted(left, 0, -(fm.horizontalAdvance(toggle) + 8 * u), 0);
            p.setPen(row < 0 ? Palette::MUTED : Palette::INK);
            p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                       fm.elidedText(line, Qt::ElideRight, room.width()));
            return;
        }
    }
    if (_view.pairs.empty()) {
        p.setPen(Palette::MUTED);
        p.drawText(QRectF(pad, _list_top(), width() - 2 * pad, row_height()),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8("尚无着法"));
        return;
    }
    const int last = std::min(static_cast<int>(_view.pairs.size()), _first_row + _rows_in_view());
    for (int row = _first_row; row < last; ++row) {
        const MovePair& pair = _view.pairs[static_cast<std::size_t>(row)];
        p.setPen(Palette::INK_SOFT);
        p.drawText(_cell(row, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(pair.number) + QLatin1Char('.'));
        for (int column = 1; column <= 2; ++column) {
            const std::string& text = column == 1 ? pair.red : pair.black;
            const int ply = pair.first_ply + (column - 1);
            const QRectF cell = _cell(row, column);
            // An empty text has nothing to mark or judge. Only Red's empty place before a Black
            // first move gets dots; a reply not yet made stays blank.
            if (text.empty()) {
                if (column == 1 && pair.first_ply < 0) {
                    p.setPen(Palette::MUTED);
                    p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8("…"));
                }
                continue;
            }
            const bool marked = ply == _view.played - 1;
            if (marked) {
                QColor wash = Palette::CINNABAR_SOFT;
                wash.setAlpha(90);
                p.setPen(Qt::NoPen);
                p.setBrush(wash);
                const double text_w = p.fontMetrics().horizontalAdvance(q(text));
                // The wash reaches 6 units past the text on both sides: an 80 px text at unit 1
                // gets a width of 92, starting 6 px to its left. It is painted before the text so
                // that it lies beneath.
                QRectF mark = cell.adjusted(-6 * u, 3 * u, 0, -3 * u);
                mark.setWidth(std::min(cell.width(), text_w + 12 * u));
                p.drawRoundedRect(mark, 6 * u, 6 * u);
            }
            p.setPen(marked ? Palette::CINNABAR : Palette::INK);
            p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, q(text));
            // The review's verdict on the move, just after its text.
            if (ply >= 0 && ply < static_cast<int>(_view.marks.size())) {
                const double text_w = p.fontMetrics().horizontalAdvance(q(text));
                paint_review_mark(p, QPointF(cell.left() + text_w + 9 * u, cell.center().y()),
                                  4.5 * u, _view.marks[static_cast<std::size_t>(ply)]);
            }
        }
    }
}

void MoveListPanel::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    // Tested before seekable, so the strip folds and unfolds during play too, when moves cannot be
    // chosen.
    if (_foldable && at.y() < _list_top()) {
        set_unfolded(!_unfolded);
        return;
    }
    if (!_view.seekable) return;
    const int last = std::min(static_cast<int>(_view.pairs.size()), _first_row + _rows_in_view());
    for (int row = _first_row; row < last; ++row) {
        const MovePair& pair = _view.pairs[static_cast<std::size_t>(row)];
        for (int column = 1; column <= 2; ++column) {
            const std::string& text = column == 1 ? pair.red : pair.black;
            if (!text.empty() && _cell(row, column).contains(at)) {
                // The index counts plies played, one more than the move's own ply: Red's move at
                // ply 4 asks for 5, and a view with 5 played marks ply 4.
                emit seek_requested(pair.first_ply + column);
                return;
            }
        }
    }
}

// Moves one row per event, whatever the size of the turn. The mark may scroll out of view and is
// followed again at the next change of view, size or fold.
void MoveListPanel::wheelEvent(QWheelEvent* event) {
    const int rows = static_cast<int>(_view.pairs.size());
    const int step = event->angleDelta().y() > 0 ? -1 : 1;
    _first_row = std::clamp(_first_row + step, 0, std::max(0, rows - _rows_in_view()));
    update();
    event->accept();
}

}  // namespace xq::ui
