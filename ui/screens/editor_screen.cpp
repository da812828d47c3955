/*
 * Builds the page for composing a custom endgame and ties its tools, palette, dialog and shortcuts
 * to the model inside one EditorBoard, which holds the position and its undo steps. Buttons act on
 * the model; the board's signals come back to refresh the palette counts, set the instruction line
 * or show a message. Pasted text and the position to be saved are checked with validate_fen first.
 * _initial, taken at the end of construction, tells the back action whether there are changes to
 * ask about. Leaving goes through _leave(), which takes effect once.
 */
#include "ui/screens/editor_screen.h"

#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "endgames/custom_endgames.h"
#include "endgames/endgame_session.h"
#include "rules/board_state.h"
#include "ui/kit/packaged_image.h"
#include "ui/kit/palette.h"
#include "ui/screens/custom_dialog.h"
#include "ui/screens/custom_kit.h"
#include "ui/screens/editor_board.h"

namespace xq::ui {

namespace {

using UI = CustomEndgameUI;

// Indexed directly by piece type 1 to 7, so slot 0 is a filler. Type 1 gives 帅 for Red and 将 for
// Black.
constexpr const char* RED_NAMES[8] = {"", "帅", "仕", "相", "马", "车", "炮", "兵"};
constexpr const char* BLACK_NAMES[8] = {"", "将", "士", "象", "马", "车", "炮", "卒"};

QString piece_name(int type, int side) {
    return QString::fromUtf8(side > 0 ? RED_NAMES[type] : BLACK_NAMES[type]);
}

QString standard_opening() {
    BoardState b;
    b.reset();
    return QString::fromStdString(b.to_fen(BoardState::RED));
}

// The buttons become children of the row, so hiding the row hides them together, and tool_button()
// can find them by searching it.
QWidget* row_of(QWidget* parent, const QList<QPushButton*>& buttons, const char* name) {
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (QPushButton* b : buttons) {
        b->setParent(w);
        row->addWidget(b);
    }
    return w;
}

}  // namespace

CustomEndgameEditor::CustomEndgameEditor(const QString& assets_dir, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("custom_editor"));
    setFocusPolicy(Qt::StrongFocus);
    _landscape = load_packaged_image(assets_dir, QStringLiteral("menu_shanshui.png"));

    // The column scrolls only when the window is too short for its smallest layout.
    _page = new QScrollArea(this);
    _page->setObjectName(QStringLiteral("editor_page"));
    _page->setFrameShape(QFrame::NoFrame);
    // Lets the column follow the page's size, so the board can grow with the window.
    _page->setWidgetResizable(true);
    _page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both the page and its inner widgets must be transparent, or they would cover the landscape
    // that paintEvent() draws behind them.
    _page->setStyleSheet(
        QStringLiteral("QScrollArea#editor_page, QScrollArea#editor_page > QWidget > QWidget { "
                       "background: transparent; }"));
    _column = new QWidget;
    _page->setWidget(_column);
    _column->setObjectName(QStringLiteral("editor_column"));
    auto* col = new QVBoxLayout(_column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addLayout(UI::header(
        QStringLiteral("自定义残局"), &_back, [this] { handle_back(); }, UI::TITLE_SIZE, _column));
    _instruction = UI::label(QStringLiteral("红方先行 · 选择棋子后，连续点棋盘摆放"), UI::NOTE_SIZE,
                             true, _column);
    _instruction->setObjectName(QStringLiteral("editor_instruction"));
    _instruction->setAlignment(Qt::AlignCenter);
    col->addWidget(_instruction);
    // The board, then the controls: below it in an upright window, beside it (on its left)
    // in a landscape one, where the board takes the window's height as on the game page.
    _body = new QBoxLayout(QBoxLayout::TopToBottom);
    _body->setSpacing(8);
    // The stretch factors here and on the board give it the spare height; the controls keep the
    // height they ask for.
    col->addLayout(_body, 1);
    _board = new EditorBoard(_column);
    _body->addWidget(_board, 1);
    _controls = new QWidget(_column);
    _controls->setObjectName(QStringLiteral("editor_controls"));
    auto* controls = new QVBoxLayout(_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(8);
    _body->addWidget(_controls);

    // The tools share one object name, so they are told apart by caption. The zoom button changes
    // its caption, and tool_button() finds it only under the current one.
    auto tool = [this](const QString& caption, std::function<void()> fn) {
        QPushButton* b = UI::button(caption, std::move(fn), false, UI::BUTTON_SIZE, _column);
        b->setObjectName(QStringLiteral("editor_tool"));
        return b;
    };
    QPushButton* pieces =
        tool(QStringLiteral("棋子"), [this] { set_palette_visible(!palette_visible()); });
    QPushButton* move =
        tool(QStringLiteral("移动"), [this] { choose_tool(CustomBoardModel::MOVE_TOOL); });
    QPushButton* erase =
        tool(QStringLiteral("擦除"), [this] { choose_tool(CustomBoardModel::ERASE_TOOL); });
    _undo = tool(QStringLiteral("撤销"), [this] { _board->model().undo(); });
    _zoom = tool(QStringLiteral("放大"), [this] {
        _board->toggle_zoom();
        // Read after the toggle, so the caption names what the next press will do.
        _zoom->setText(_board->model().zoomed() ? QStringLiteral("全盘") : QStringLiteral("放大"));
    });
    _tools = row_of(_column, {pieces, move, erase, _undo, _zoom}, "editor_tools");
    controls->addWidget(_tools);

    _red = UI::button(
        QStringLiteral("红方棋子"), [this] { set_palette_side(1); }, true, UI::BUTTON_SIZE,
        _column);
    _black = UI::button(
        QStringLiteral("黑方棋子"), [this] { set_palette_side(-1); }, false, UI::BUTTON_SIZE,
        _column);
    _red->setObjectName(QStringLiteral("editor_side_red"));
    _black->setObjectName(QStringLiteral("editor_side_black"));
    _sides = row_of(_column, {_red, _black}, "editor_sides");
    controls->addWidget(_sides);

    _palette = new QWidget(_column);
    _palette->setObjectName(QStringLiteral("editor_palette"));
    auto* grid = new QGridLayout(_palette);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // Four to a row: type 6 lands in row 1, column 1. Types 5 to 7 leave row 1, column 3 free for
    // the move button below. The captions stay empty until _refresh_palette() fills them.
    for (int type = 1; type <= 7; ++type) {
        QPushButton* b = UI::button(
            QString(), [this, type] { choose_piece(type); }, false, UI::BUTTON_SIZE, _palette);
        b->setObjectName(QStringLiteral("editor_piece_%1").arg(type));
        _pieces[type] = b;
        grid->addWidget(b, (type - 1) / 4, (type - 1) % 4);
    }
    QPushButton* palette_move = UI::button(
        QStringLiteral("移动"), [this] { choose_tool(CustomBoardModel::MOVE_TOOL); }, false,
        UI::BUTTON_SIZE, _palette);
    palette_move->setObjectName(QStringLiteral("editor_palette_move"));
    grid->addWidget(palette_move, 1, 3);
    controls->addWidget(_palette);

    _presets = UI::button(
        QStringLiteral("棋盘设置"), [this] { open_presets(); }, false, UI::BUTTON_SIZE, _column);
    _save = UI::button(
        QStringLiteral("保存残局"), [this] { save_pressed(); }, true, UI::BUTTON_SIZE, _column);
    _presets->setObjectName(QStringLiteral("editor_presets"));
    _save->setObjectName(QStringLiteral("editor_save"));
    controls->addWidget(row_of(_column, {_presets, _save}, "editor_actions"));

    _dialog = new CustomEndgameDialog(this);

    // These handlers use the palette buttons, the undo button and the dialog, so they are
    // connected after all of those exist and before a record is loaded.
    connect(_board, &EditorBoard::changed, this, [this] { _refresh_palette(); });
    connect(_board, &EditorBoard::notice, this, [this](const QString& m) { _set_instruction(m); });
    connect(_board, &EditorBoard::validation_failed, this, [this](const QString& m) {
        _dialog->inform(QStringLiteral("无法这样摆放"), m, QStringLiteral("继续摆局"));
    });

    // Opening: the record to edit, if it still exists; else a new position.
    const std::string id = EndgameSession::custom_edit_id;
    // The tests run from left to right, so the text is read only from an object with a string
    // "fen", and the model is asked last. If one fails, _identifier and _title stay empty and the
    // page works as for a new position.
    if (!id.empty()) {
        const nlohmann::json record = CustomEndgames::find(id);
        if (record.is_object() && record.contains("fen") && record["fen"].is_string() &&
            _board->model().load_position(record["fen"].get<std::string>())) {
            _identifier = QString::fromStdString(id);
            _title = QString::fromStdString(record.value("title", ""));
        }
    }
    // Taken from the model and not from the record's text, so handle_back() compares two strings
    // written by the same fen() and a difference in notation cannot pass for an edit.
    _initial = QString::fromStdString(_board->model().fen());
    set_palette_side(1);
    _refresh_palette();
}

QString CustomEndgameEditor::instruction() const {
    return _instruction->text();
}

void CustomEndgameEditor::_set_instruction(const QString& text) {
    _instruction->setText(text);
}

bool CustomEndgameEditor::palette_visible() const {
    // isHidden() reports only an explicit hide. isVisible() would also be false while the page
    // itself is not shown yet.
    return !_palette->isHidden();
}

void CustomEndgameEditor::set_palette_visible(bool visible) {
    _sides->setVisible(visible);
    _palette->setVisible(visible);
    // The controls have a layout of their own: settle it now, so the page's layout hears of
    // their new height in the same pass and the board does not wait a frame to grow.
    _controls->layout()->activate();
}

QPushButton* CustomEndgameEditor::tool_button(const QString& caption) const {
    for (QPushButton* b : _tools->findChildren<QPushButton*>()) {
        if (b->text() == caption) return b;
    }
    return nullptr;
}

void CustomEndgameEditor::set_palette_side(int side) {
    // Folds its argument to the two values the rest relies on, since _side is multiplied into
    // piece codes; 0 counts as Red.
    _side = side < 0 ? -1 : 1;
    UI::set_primary(_red, _side == 1);
    UI::set_primary(_black, _side == -1);
    _refresh_palette();
}

void CustomEndgameEditor::_refresh_palette() {
    const CustomBoardModel& m = _board->model();
    const QColor ink = _side > 0 ? Palette::CINNABAR : Palette::INK;
    for (int type = 1; type <= 7; ++type) {
        // A piece code is the type with the side as its sign: type 5 is 5 for Red and -5 for
        // Black. The same product is passed to the model in choose_piece().
        const int code = type * _side;
        const int limit = CustomEndgames::LIMITS[type];
        const int count = m.count(code);
        QPushButton* b = _pieces[type];
        b->setText(QStringLiteral("%1 %2/%3").arg(piece_name(type, _side)).arg(count).arg(limit));
        // A king's button stays on: placing a king moves it.
        b->setEnabled(type == BoardState::KING || count < limit);
        UI::set_text_colour(b, ink);
    }
    // Undo follows the model's history, and this method runs on each changed signal, so the button
    // needs no upkeep elsewhere.
    _undo->setEnabled(m.can_undo());
}

void CustomEndgameEditor::choose_piece(int type) {
    // Outside this range the name tables would be read past their end or at the empty slot 0.
    if (type < 1 || type > 7) return;
    _board->model().choose(type * _side);
    // The active piece decides the placement guides, so the board is repainted although no piece
    // has moved.
    _board->update();
    _set_instruction(
        QStringLiteral("%1%2 · 连续点棋盘摆放，点“棋子”可换子")
            .arg(_side > 0 ? QStringLiteral("红") : QStringLiteral("黑"), piece_name(type, _side)));
    set_palette_visible(false);
}

void CustomEndgameEditor::choose_tool(int tool) {
    _board->model().choose(tool);
    _board->update();
    // Anything but the erase tool gets the move text, so a further tool would need its own case
    // here.
    _set_instruction(tool == CustomBoardModel::ERASE_TOOL
                         ? QStringLiteral("擦除 · 点击不需要的棋子")
                         : QStringLiteral("移动 · 点击棋子再点落点，也可直接拖动"));
    set_palette_visible(false);
}

void CustomEndgameEditor::open_presets() {
    _dialog->open(QStringLiteral("棋盘设置"));
    // The texts are captured by value in the handlers below, because this array is gone by the
    // time a button is pressed.
    const std::pair<const char*, QString> presets[] = {
        {"清空棋盘（可撤销）", QString::fromLatin1(EMPTY_FEN)},
        {"标准开局（可撤销）", standard_opening()},
        {"恢复默认（可撤销）", QString::fromLatin1(CustomEndgames::DEFAULT_FEN)},
    };
    for (const auto& [caption, fen] : presets) {
        QPushButton* b = UI::button(
            QString::fromUtf8(caption),
            [this, fen] {
                // Closed before the reset: a message raised by the model uses this same dialog,
                // and closing afterwards would dismiss it.
                _dialog->close_dialog();
                _board->model().reset_position(fen.toStdString());
                _set_instruction(QStringLiteral("棋盘已重置，点击“撤销”可恢复。"));
            },
            false, UI::BUTTON_SIZE, _dialog->body_widget());
        b->setObjectName(QStringLiteral("editor_preset"));
        _dialog->body()->addWidget(b);
    }
    // A position text pasted from elsewhere (a FEN with Red to move).
    QLabel* note = UI::label(QStringLiteral("或粘贴局面文本（FEN，红方先行）："), UI::NOTE_SIZE,
                             true, _dialog->body_widget());
    note->setObjectName(QStringLiteral("editor_fen_note"));
    _dialog->body()->addWidget(note);
    QLineEdit* box =
        UI::input(QStringLiteral("例：") + QString::fromLatin1(CustomEndgames::DEFAULT_FEN),
                  _dialog->body_widget());
    box->setObjectName(QStringLiteral("editor_fen_box"));
    _dialog->body()->addWidget(box);
    // The handler may outlive the box, which belongs to the dialog's body; the guard turns null
    // when the box is deleted.
    QPointer<QLineEdit> guard(box);
    QPushButton* load = UI::button(
        QStringLiteral("载入局面"),
        [this, guard] {
            // The clipboard stands in only for a completely empty box. Text of spaces alone is
            // passed on, trimmed and validated like any other.
            if (guard)
                load_text(guard->text().isEmpty() ? QGuiApplication::clipboard()->text()
                                                  : guard->text());
        },
        false, UI::BUTTON_SIZE, _dialog->body_widget());
    load->setObjectName(QStringLiteral("editor_fen_load"));
    _dialog->body()->addWidget(load);
    _dialog->action(QStringLiteral("取消"), [this] { _dialog->close_dialog(); });
}

// Returns false and leaves the position as it was when validate_fen returns a message; an empty
// message means the text is valid.
bool CustomEndgameEditor::load_text(const QString& text) {
    const std::string fen = text.trimmed().toStdString();
    const std::string error = CustomEndgames::validate_fen(fen);
    if (!error.empty()) {
        // The presets dialog is recognised by its title, so this string must match the one in
        // open_presets(). There the error appears beside the text, which can be corrected at once;
        // after a paste on the page a new message is opened instead.
        if (_dialog->is_open() && _dialog->title() == QStringLiteral("棋盘设置")) {
            _dialog->error(QString::fromStdString(error));
        } else {
            _dialog->inform(QStringLiteral("无法载入局面"), QString::fromStdString(error),
                            QStringLiteral("继续摆局"));
        }
        return false;
    }
    _dialog->close_dialog();
    _board->model().reset_position(fen);
    _set_instruction(QStringLiteral("已载入局面，点击“撤销”可恢复。"));
    return true;
}

void CustomEndgameEditor::save_pressed() {
    if (_leaving) return;
    // Checked before a name is asked for, so the player does not type one for a position that
    // cannot be saved.
    const std::string error = CustomEndgames::validate_fen(_board->model().fen());
    if (!error.empty()) {
        _dialog->inform(QStringLiteral("无法保存残局"), QString::fromStdString(error),
                        QStringLiteral("返回修改"));
        return;
    }
    _dialog->open(QStringLiteral("保存残局"));
    QLabel* text = UI::label(QStringLiteral("给这局棋起个名字；留空则使用当前日期与时间。"),
                             UI::BODY_SIZE, true, _dialog->body_widget());
    text->setObjectName(QStringLiteral("save_text"));
    _dialog->body()->addWidget(text);
    _name = UI::input(QStringLiteral("残局名称（可留空）"), _dialog->body_widget());
    _name->setObjectName(QStringLiteral("save_name"));
    // The limit also applies to the title filled in next; a longer one would be cut.
    _name->setMaxLength(static_cast<int>(CustomEndgames::MAX_NAME));
    _name->setText(_title);
    _dialog->body()->addWidget(_name);
    connect(_name, &QLineEdit::returnPressed, this, [this] { confirm_save(); });
    _dialog->action(QStringLiteral("取消"), [this] { _dialog->close_dialog(); });
    _dialog->action(
        QStringLiteral("保存"), [this] { confirm_save(); }, true);
    _name->setFocus();
}

void CustomEndgameEditor::confirm_save() {
    // _name is a QPointer and is null once the box is gone, so a call without the save dialog does
    // nothing.
    if (_leaving || !_name) return;
    const nlohmann::json result = CustomEndgames::save_position(
        _name->text().toStdString(), _board->model().fen(), _identifier.toStdString());
    // On an error the dialog stays open with the typed name, ready for another try. _identifier,
    // empty for a new position, tells save_position which record is being edited.
    if (result.contains("error")) {
        _dialog->error(QString::fromStdString(result["error"].get<std::string>()));
        return;
    }
    _dialog->close_dialog();
    _leave();
}

void CustomEndgameEditor::handle_back() {
    if (_leaving) return;
    // Back closes an open dialog and goes no further. On the unsaved-changes question it therefore
    // means "keep editing", and the discard button is the way out.
    if (_dialog->is_open()) {
        _dialog->close_dialog();
        return;
    }
    // Compares positions, not history: moving a piece away and undoing it gives the same text, and
    // the page closes without a question.
    if (QString::fromStdString(_board->model().fen()) != _initial) {
        _dialog->open(QStringLiteral("尚未保存"));
        QLabel* text = UI::label(QStringLiteral("返回栏目会放弃这次未保存的摆局。"), UI::BODY_SIZE,
                                 true, _dialog->body_widget());
        text->setObjectName(QStringLiteral("unsaved_text"));
        text->setAlignment(Qt::AlignCenter);
        _dialog->body()->addWidget(text);
        _dialog->action(QStringLiteral("继续编辑"), [this] { _dialog->close_dialog(); });
        _dialog->action(
            QStringLiteral("放弃返回"),
            [this] {
                _dialog->close_dialog();
                _leave();
            },
            true);
        return;
    }
    _leave();
}

void CustomEndgameEditor::_leave() {
    if (_leaving) return;
    // Set before the signal, so a second back or save arriving while it is handled finds the
    // screen already leaving.
    _leaving = true;
    // The id is shared state read by the constructor; left set, the next editor would open this
    // record again.
    EndgameSession::custom_edit_id.clear();
    if (QWidget* f = focusWidget()) f->clearFocus();
    emit leave_requested();
}

void CustomEndgameEditor::keyPressEvent(QKeyEvent* ev) {
    // Key_Back is the system back key on Android.
    if (ev->key() == Qt::Key_Escape || ev->key() == Qt::Key_Back) {
        handle_back();
        ev->accept();
        return;
    }
    // Copy and paste work on the composed position (never on the game behind the page).
    if (ev->matches(QKeySequence::Paste)) {
        // With a dialog open the shortcut does nothing, yet it is accepted all the same, because
        // an ignored key event would travel on to the parent widget. A focused text box handles
        // its own paste before it gets here.
        if (!_dialog->is_open()) load_text(QGuiApplication::clipboard()->text());
        ev->accept();
        return;
    }
    if (ev->matches(QKeySequence::Copy)) {
        if (!_dialog->is_open()) {
            QGuiApplication::clipboard()->setText(QString::fromStdString(_board->model().fen()));
            _set_instruction(QStringLiteral("已复制局面文本。"));
        }
        ev->accept();
        return;
    }
    QWidget::keyPressEvent(ev);
}

void CustomEndgameEditor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    UI::background(p, rect(), _landscape);
}

void CustomEndgameEditor::resizeEvent(QResizeEvent* ev) {
    QWidget::resizeEvent(ev);
    _relayout();
}

void CustomEndgameEditor::_arrange(bool landscape) {
    // The flag starts false, matching the upright order built in the constructor, so the widgets
    // move only when the orientation really changes.
    if (landscape == _landscape_layout) return;
    _landscape_layout = landscape;
    auto* col = static_cast<QVBoxLayout*>(_column->layout());
    auto* controls = static_cast<QVBoxLayout*>(_controls->layout());
    if (landscape) {
        col->removeWidget(_instruction);
        controls->insertWidget(0, _instruction);
        // The board was added first, so this direction puts it on the right and the controls on
        // the left.
        _body->setDirection(QBoxLayout::RightToLeft);
        _body->setAlignment(_controls, Qt::AlignTop);
    } else {
        controls->removeWidget(_instruction);
        // Index 1 is the place between the header and the body, where the constructor put the
        // line.
        col->insertWidget(1, _instruction);
        _body->setDirection(QBoxLayout::TopToBottom);
        _body->setAlignment(_controls, {});
        // setFixedWidth() in _relayout() sets both the minimum and the maximum, so both must be
        // released or the controls would keep their landscape width.
        _controls->setMinimumWidth(0);
        _controls->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void CustomEndgameEditor::_relayout() {
    const double u = UI::unit(this);
    const int margin = static_cast<int>(std::lround(12 * u));
    UI::fit(this);
    const int room_w = std::max(1, width() - 2 * margin);
    const int room_h = std::max(1, height() - 2 * margin);
    // A ratio of 5:4 or wider, tested without division: 1000 x 800 gives 4000 >= 4000 and is
    // landscape, 1000 x 900 gives 4000 < 4500 and is upright.
    const bool landscape = width() * 4 >= height() * 5;
    _arrange(landscape);
    int w = std::min(MAX_COLUMN, room_w);
    if (landscape) {
        // The board as tall as the page under its header; the controls take what is left
        // of the width, within bounds, and the pair is centred.
        const int header = _back->sizeHint().height() + _column->layout()->spacing();
        // Multiplies before dividing, since 656 / 720 alone is 0 in integers. With 600 pixels left
        // under the header the board is 546 wide.
        const int board_w = std::max(1, room_h - header) * BOARD_ART_W / BOARD_ART_H;
        const int spacing = _body->spacing();
        // With u = 1, a 1600 pixel window has 1576 of room. A 656 wide board and 8 of spacing
        // leave 912, which is cut to 560, so w is 1224 and the page starts at x = 188. In a narrow
        // window the lower bound wins, and the minimum with room_w makes the board give way.
        const int controls =
            std::clamp(room_w - board_w - spacing, static_cast<int>(std::lround(400 * u)),
                       static_cast<int>(std::lround(560 * u)));
        _controls->setFixedWidth(controls);
        w = std::min(room_w, controls + spacing + board_w);
    }
    _page->setGeometry((width() - w) / 2, margin, w, room_h);
    // The dialog has no layout tie to the page, so an open one is told of the new size here.
    if (_dialog->is_open()) _dialog->relayout();
}

}  // namespace xq::ui
