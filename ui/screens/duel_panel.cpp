/*
 * Builds the two-player screens once and redraws them from DuelPanelModel. Presses and edits go to
 * the model; render() copies its state into the widgets, switching the stack between the local
 * page and the network side, where it shows one page and hides the others. The rules for a new
 * room are an exception: they live in the create page's editor until the room is created. render()
 * compares the page with the last one drawn, so that entering a page resets things a mere refresh
 * must leave alone. For the network pages it ends in a layout pass that sets geometry and text
 * size.
 */
#include "ui/screens/duel_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "duel/duel_panel_model.h"
#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/line_breaks.h"
#include "ui/kit/palette.h"
#include "ui/kit/text_roles.h"
#include "ui/screens/duel_page_parts.h"
#include "ui/screens/duel_rules_editor.h"
#include "ui/screens/local_game_page.h"

namespace xq::ui {

namespace {

using Page = DuelPanelModel::Page;

// Both directions use UTF-8: fromStdString decodes it here, and toStdString encodes it again when
// an edit is reported to the model.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// A text for a word-wrapped label: its last character never stands alone on a line.
QString qw(const std::string& s) {
    return keep_last_pair(q(s));
}

// The line-break rule is applied to the text passed in, not remembered by the label. Code that
// later calls setText on a wrapped label has to go through qw() again, as render() does.
QLabel* wrapped(const QString& name, const QString& text, int size, const QColor& colour,
                QWidget* parent, bool centred = false) {
    QLabel* l = duel_label(name, keep_last_pair(text), size, colour, parent);
    l->setWordWrap(true);
    if (centred) l->setAlignment(Qt::AlignCenter);
    return l;
}

// The sizes given here are design sizes, 56 high for a primary button and 50 for the others.
// _scale_text reads them from the widget the first time it meets it and multiplies them by the
// page unit.
QPushButton* action(const QString& name, const QString& text, bool primary, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    InkUI::button(b, primary, primary ? 24 : 21);
    b->setMinimumHeight(primary ? 56 : 50);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QString field_sheet() {
    return QStringLiteral(
               "QLineEdit { color: %1; background: %2; border: 1px solid %3; border-radius: 10px;"
               " padding: 6px 12px; }"
               "QLineEdit:focus { border-color: %4; }")
        .arg(Palette::css(Palette::INK), Palette::css(Palette::PAPER), Palette::css(Palette::LINE),
             Palette::css(Palette::CINNABAR));
}

QLineEdit* field(const QString& name, const QString& hint, QWidget* parent) {
    auto* f = new QLineEdit(parent);
    f->setObjectName(name);
    f->setPlaceholderText(hint);
    f->setFont(Fonts::chinese(20));
    f->setMinimumHeight(48);
    f->setStyleSheet(field_sheet());
    return f;
}

// A card with a title and its own column.
QVBoxLayout* card_column(const QString& name, const QString& title, QWidget* parent,
                         QVBoxLayout* into) {
    // The card goes into `into`, while the returned layout lies inside the card. Qt reparents
    // whatever is added to that layout to the card, so callers may create the contents with the
    // page as parent. An empty title leaves the heading out, as the two nickname cards do.
    QFrame* c = duel_card(name, parent);
    auto* l = new QVBoxLayout(c);
    l->setContentsMargins(20, 14, 20, 18);
    l->setSpacing(10);
    if (!title.isEmpty())
        l->addWidget(duel_label(name + QStringLiteral("_title"), title, 24, Palette::INK, c));
    into->addWidget(c);
    return l;
}

QVBoxLayout* page_column(QWidget* page) {
    auto* l = new QVBoxLayout(page);
    // No margins here: the column's fixed width and the margins of _col, both set in _relayout,
    // already place the page.
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(14);
    return l;
}

}  // namespace

DuelPanel::DuelPanel(DuelPanelModel& model, QWidget* parent)
    : PaperPage(parent, false), _model(model) {
    setObjectName(QStringLiteral("duel_panel"));
    // No layout holds the stack; resizeEvent gives it the panel's full rectangle.
    _stack = new QStackedWidget(this);
    _local = new LocalGamePage(_stack);
    _stack->addWidget(_local);
    _local->set_on_start([this](const nlohmann::json& config) { _model.start_local(config); });
    _local->set_on_back([this] { _model.handle_back(); });

    _net = new QWidget(_stack);
    _net->setObjectName(QStringLiteral("duel_net"));
    _stack->addWidget(_net);
    const DuelColumn column =
        duel_column(QStringLiteral("duel_scroll"), QStringLiteral("duel_column"), _net);
    _scroll = column.scroll;
    _column = column.column;

    _col = new QVBoxLayout(_column);
    _col->setSpacing(14);
    auto* head = new QHBoxLayout;
    _back = new QPushButton(QStringLiteral("返回"), _column);
    _back->setObjectName(QStringLiteral("duel_back"));
    InkUI::button(_back, false, 20);
    _back->setMinimumSize(120, 44);
    _title =
        duel_label(QStringLiteral("title"), QStringLiteral("双人对弈"), 34, Palette::INK, _column);
    _title->setAlignment(Qt::AlignCenter);
    _title->setWordWrap(true);
    // The back button on a row of its own: long room names keep the full width.
    head->addWidget(_back, 0, Qt::AlignLeft | Qt::AlignVCenter);
    head->addStretch(1);
    _col->addLayout(head);
    _col->addWidget(_title);
    _status = wrapped(QStringLiteral("status"), QString(), 18, Palette::CINNABAR, _column, true);
    _status->hide();
    _col->addWidget(_status);
    connect(_back, &QPushButton::clicked, this, [this] { _model.handle_back(); });

    // All five pages must exist before the first render(), which sets the visibility of each one
    // and writes to both nickname fields whichever page is current. The order of these calls is
    // also the order in the column, though only one page shows at a time.
    _build_choice();
    _build_lan();
    _build_join();
    _build_create();
    _build_lobby();
    // Takes up spare height below the visible page, so a short page stays at the top instead of
    // spreading out.
    _col->addStretch(1);

    // Only the interval is set here; showEvent starts the timer and hideEvent stops it. Polling
    // catches a change of the safe area that comes without a resize event.
    _safe_area_timer.setInterval(500);
    connect(&_safe_area_timer, &QTimer::timeout, this, [this] { _relayout(); });
    // _shown_page is still -1, which matches no page, so this first call counts as entering
    // whichever page the model is on.
    render();
}

QLineEdit* DuelPanel::_nickname_field(QWidget* parent) {
    QLineEdit* f =
        field(QStringLiteral("nickname"), QStringLiteral("请输入对局中显示的名字"), parent);
    f->setMaxLength(DuelPanelModel::NAME_MAX_CHARS);
    // editingFinished comes on Return or when the field loses focus, not on each key, so the model
    // gets a finished name. The join and create pages each have such a field, and render() keeps
    // the two showing the same nickname.
    auto commit = [this, f] { _model.commit_nickname(f->text().toStdString()); };
    connect(f, &QLineEdit::editingFinished, this, commit);
    return f;
}

void DuelPanel::_build_choice() {
    _choice = new QWidget(_column);
    _choice->setObjectName(QStringLiteral("page_choice"));
    auto* col = page_column(_choice);
    auto* local =
        card_column(QStringLiteral("local_card"), QStringLiteral("本机对弈"), _choice, col);
    local->addWidget(wrapped(QStringLiteral("local_note"),
                             QStringLiteral("共用一部手机，轮流执红与黑。"), 18, Palette::INK_SOFT,
                             _choice));
    auto* local_btn =
        action(QStringLiteral("choice_local"), QStringLiteral("本机 · 同屏对弈"), false, _choice);
    local->addWidget(local_btn);
    auto* lan = card_column(QStringLiteral("lan_card"), QStringLiteral("局域网对弈"), _choice, col);
    lan->addWidget(wrapped(QStringLiteral("lan_note"),
                           QStringLiteral("连接同一 Wi-Fi 或手机热点，各自落子。"), 18,
                           Palette::INK_SOFT, _choice));
    auto* lan_btn =
        action(QStringLiteral("choice_lan"), QStringLiteral("局域网 · 各执一机"), true, _choice);
    lan->addWidget(lan_btn);
    connect(local_btn, &QPushButton::clicked, this, [this] { _model.choose_local(); });
    connect(lan_btn, &QPushButton::clicked, this, [this] { _model.choose_lan(); });
    _col->addWidget(_choice);
}

void DuelPanel::_build_lan() {
    _lan = new QWidget(_column);
    _lan->setObjectName(QStringLiteral("page_lan"));
    auto* col = page_column(_lan);
    col->addWidget(wrapped(QStringLiteral("lan_intro"),
                           QStringLiteral("两台设备连接同一 Wi-Fi 或手机热点后即可对弈。\n"
                                          "一人创建房间，另一人加入。"),
                           18, Palette::INK_SOFT, _lan, true));
    auto* join = card_column(QStringLiteral("join_card"), QStringLiteral("加入房间"), _lan, col);
    join->addWidget(wrapped(QStringLiteral("join_note"),
                            QStringLiteral("查找附近房间；找不到时，可输入房主发来的地址。"), 18,
                            Palette::INK_SOFT, _lan));
    auto* join_btn =
        action(QStringLiteral("lan_join"), QStringLiteral("查找并加入房间"), false, _lan);
    join->addWidget(join_btn);
    auto* create =
        card_column(QStringLiteral("create_card"), QStringLiteral("创建房间"), _lan, col);
    create->addWidget(wrapped(QStringLiteral("create_note"),
                              QStringLiteral("你作为房主创建房间，再把房间地址发给对方。"), 18,
                              Palette::INK_SOFT, _lan));
    auto* create_btn =
        action(QStringLiteral("lan_create"), QStringLiteral("创建新房间"), true, _lan);
    create->addWidget(create_btn);
    col->addWidget(wrapped(QStringLiteral("lan_help"),
                           QStringLiteral("两台设备需连接同一 Wi-Fi 或手机热点。公共 Wi-Fi "
                                          "可能隔离设备；找不到房间时，可使用房主提供的地址。"),
                           16, Palette::MUTED, _lan));
    connect(join_btn, &QPushButton::clicked, this, [this] { _model.go_join(); });
    connect(create_btn, &QPushButton::clicked, this, [this] { _model.go_create(); });
    _col->addWidget(_lan);
}

void DuelPanel::_build_join() {
    _join = new QWidget(_column);
    _join->setObjectName(QStringLiteral("page_join"));
    auto* col = page_column(_join);
    col->addWidget(wrapped(QStringLiteral("join_steps"),
                           QStringLiteral("步骤 1：填写昵称。步骤 2：刷新房间并点击“加入房间”。\n"
                                          "找不到房间时，向房主索要地址。"),
                           18, Palette::INK_SOFT, _join));
    auto* name = card_column(QStringLiteral("join_name_card"), QString(), _join, col);
    name->addWidget(duel_label(QStringLiteral("join_name_label"), QStringLiteral("你的昵称"), 20,
                               Palette::INK_SOFT, _join));
    _join_name = _nickname_field(_join);
    name->addWidget(_join_name);

    auto* rooms =
        card_column(QStringLiteral("rooms_card"), QStringLiteral("附近的房间"), _join, col);
    auto* refresh =
        action(QStringLiteral("refresh_rooms"), QStringLiteral("刷新附近房间"), false, _join);
    rooms->addWidget(refresh);
    _rooms_empty = wrapped(QStringLiteral("rooms_empty"),
                           QStringLiteral("暂未发现房间。确认两台设备连接同一 Wi-Fi 或手机热点，"
                                          "再点上方按钮刷新。"),
                           16, Palette::MUTED, _join);
    rooms->addWidget(_rooms_empty);
    _rooms = new QWidget(_join);
    _rooms->setObjectName(QStringLiteral("room_list"));
    // _render_rooms fetches this layout through _rooms->layout() and casts it to QVBoxLayout
    // without a check, so the type here and the cast there have to change together.
    auto* rl = new QVBoxLayout(_rooms);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(10);
    rooms->addWidget(_rooms);

    auto* by_address =
        card_column(QStringLiteral("address_card"), QStringLiteral("使用房间地址"), _join, col);
    _address = field(QStringLiteral("address"), QStringLiteral("例如 192.168.1.8:28765"), _join);
    _address->setAccessibleName(QStringLiteral("输入房主提供的地址"));
    by_address->addWidget(duel_label(QStringLiteral("address_label"),
                                     QStringLiteral("输入房主提供的地址"), 20, Palette::INK_SOFT,
                                     _join));
    by_address->addWidget(_address);
    auto* join_btn =
        action(QStringLiteral("join_address"), QStringLiteral("按地址加入"), true, _join);
    by_address->addWidget(join_btn);
    // Shared by the button and by Return in the address field. The nickname is committed first
    // because its field may still hold text that editingFinished has not reported, for instance
    // when a press on the button does not move the focus; the join would then go out under the old
    // name.
    auto join = [this] {
        _model.commit_nickname(_join_name->text().toStdString());
        _model.join_address(_address->text().toStdString());
    };
    connect(join_btn, &QPushButton::clicked, this, join);
    connect(_address, &QLineEdit::returnPressed, this, join);
    connect(refresh, &QPushButton::clicked, this, [this] { _model.refresh_rooms(); });
    _col->addWidget(_join);
}

void DuelPanel::_build_create() {
    _create = new QWidget(_column);
    _create->setObjectName(QStringLiteral("page_create"));
    auto* col = page_column(_create);
    col->addWidget(
        wrapped(QStringLiteral("create_steps"),
                QStringLiteral("步骤 1：填写昵称和房间名。步骤 2：创建后复制地址发给对方。\n"
                               "双方进入大厅并准备后，由房主开始对弈。"),
                18, Palette::INK_SOFT, _create));
    auto* name = card_column(QStringLiteral("create_name_card"), QString(), _create, col);
    name->addWidget(duel_label(QStringLiteral("create_name_label"), QStringLiteral("你的昵称"), 20,
                               Palette::INK_SOFT, _create));
    _create_name = _nickname_field(_create);
    name->addWidget(_create_name);

    auto* room = card_column(QStringLiteral("room_card"), QStringLiteral("房间信息"), _create, col);
    room->addWidget(duel_label(QStringLiteral("room_name_label"), QStringLiteral("房间名称"), 20,
                               Palette::INK_SOFT, _create));
    _room_name = field(QStringLiteral("room_name"), QStringLiteral("例如 松风棋室"), _create);
    _room_name->setMaxLength(DuelPanelModel::NAME_MAX_CHARS);
    // The room name is copied from the model only here. render() does not write it back, so from
    // now on the field leads and the model follows through textEdited.
    _room_name->setText(q(_model.room_name()));
    room->addWidget(_room_name);
    _create_summary =
        wrapped(QStringLiteral("create_summary"), QString(), 18, Palette::INK_SOFT, _create);
    room->addWidget(_create_summary);
    _create_toggle = action(QStringLiteral("create_toggle"), QString(), false, _create);
    // Styles the button a second time to bring its text from 21 down to 18. This has to happen
    // before the first _scale_text, which takes the font size it finds as the design size.
    InkUI::button(_create_toggle, false, 18);
    room->addWidget(_create_toggle);
    _create_editor = new DuelRulesEditor(QStringLiteral("create_rules"), _create);
    col->addWidget(_create_editor);
    auto* create = action(QStringLiteral("create_room"), QStringLiteral("创建房间"), true, _create);
    col->addWidget(create);
    connect(_room_name, &QLineEdit::textEdited, this,
            [this](const QString& t) { _model.set_room_name(t.toStdString()); });
    connect(_create_toggle, &QPushButton::clicked, this, [this] { _model.toggle_create_rules(); });
    // The model is not told about these edits, so nothing else would trigger a redraw; render()
    // recomputes the summary from the editor's current choices.
    connect(_create_editor, &DuelRulesEditor::edited, this, [this] { render(); });
    // Reads both fields again and commits them before creating the room, so text still being
    // edited is included. The rules are handed over only here, straight from the editor, even if
    // it is folded away.
    connect(create, &QPushButton::clicked, this, [this] {
        _model.commit_nickname(_create_name->text().toStdString());
        _model.set_room_name(_room_name->text().toStdString());
        _model.create_room(_create_editor->configuration());
    });
    _col->addWidget(_create);
}

void DuelPanel::_build_lobby() {
    _lobby = new QWidget(_column);
    _lobby->setObjectName(QStringLiteral("page_lobby"));
    auto* col = page_column(_lobby);
    auto* seats =
        card_column(QStringLiteral("seats_card"), QStringLiteral("棋友入席"), _lobby, col);
    _players = wrapped(QStringLiteral("players"), QString(), 20, Palette::INK, _lobby);
    seats->addWidget(_players);
    _addresses = wrapped(QStringLiteral("addresses"), QString(), 18, Palette::INK_SOFT, _lobby);
    // Lets the address be marked and copied by hand as well as with the button below.
    _addresses->setTextInteractionFlags(Qt::TextSelectableByMouse);
    seats->addWidget(_addresses);
    _copy =
        action(QStringLiteral("copy_address"), QStringLiteral("复制地址发给对方"), false, _lobby);
    seats->addWidget(_copy);
    _tip = wrapped(QStringLiteral("tip"), QString(), 18, Palette::INK_SOFT, _lobby, true);
    col->addWidget(_tip);

    auto* rules =
        card_column(QStringLiteral("lobby_rules_card"), QStringLiteral("开局规则"), _lobby, col);
    _lobby_summary =
        wrapped(QStringLiteral("lobby_summary"), QString(), 18, Palette::INK_SOFT, _lobby);
    rules->addWidget(_lobby_summary);
    _lobby_toggle = action(QStringLiteral("lobby_toggle"), QString(), false, _lobby);
    rules->addWidget(_lobby_toggle);
    _lobby_editor = new DuelRulesEditor(QStringLiteral("lobby_rules"), _lobby);
    col->addWidget(_lobby_editor);
    _lobby_actions = new QBoxLayout(QBoxLayout::TopToBottom);
    _lobby_actions->setSpacing(14);
    col->addLayout(_lobby_actions);
    _save = action(QStringLiteral("save_rules"), QStringLiteral("保存开局规则"), false, _lobby);
    _lobby_actions->addWidget(_save);
    _ready = action(QStringLiteral("ready"), QStringLiteral("准备就绪"), false, _lobby);
    _lobby_actions->addWidget(_ready);
    _start = action(QStringLiteral("start_match"), QStringLiteral("开始局域网对弈"), true, _lobby);
    _lobby_actions->addWidget(_start);
    connect(_copy, &QPushButton::clicked, this, [this] { _model.copy_address(); });
    connect(_lobby_toggle, &QPushButton::clicked, this, [this] { _model.toggle_lobby_rules(); });
    // Unlike the create page, the lobby reports each edit to the model at once. Saving is a
    // separate step: save_lobby_rules() takes no arguments and works on what the model has been
    // given here.
    connect(_lobby_editor, &DuelRulesEditor::edited, this,
            [this] { _model.edit_lobby_rules(_lobby_editor->configuration()); });
    connect(_save, &QPushButton::clicked, this, [this] { _model.save_lobby_rules(); });
    connect(_ready, &QPushButton::clicked, this, [this] { _model.toggle_ready(); });
    connect(_start, &QPushButton::clicked, this, [this] { _model.start_match(); });
    _col->addWidget(_lobby);
}

// ---- drawing the model --------------------------------------------------------------------

void DuelPanel::render() {
    const Page page = _model.page();
    // True only on the first draw after a page change. Refreshes of the same page can come at any
    // moment, so whatever would discard the player's scroll position or unsaved choices is tied to
    // this flag.
    const bool entering = int(page) != _shown_page;
    _shown_page = int(page);
    // The local page is filled once on entry, so a later redraw does not overwrite choices made
    // there. The early return leaves the network widgets as they were; they are brought up to date
    // by the next render() on a network page.
    if (page == Page::LOCAL) {
        if (entering) _local->fill(_model.local_config().to_json());
        _stack->setCurrentWidget(_local);
        return;
    }
    _stack->setCurrentWidget(_net);
    // The pages share one scroll area, so without this a new page would open at the offset where
    // the previous one was left.
    if (entering) _scroll->verticalScrollBar()->setValue(0);
    _title->setText(q(_model.title()));
    _back->setText(q(_model.back_caption()));
    _status->setText(qw(_model.status()));
    // Hiding the empty label also removes its line and spacing from the column.
    _status->setVisible(!_model.status().empty());
    _choice->setVisible(page == Page::CHOICE);
    _lan->setVisible(page == Page::LAN);
    _join->setVisible(page == Page::JOIN);
    _create->setVisible(page == Page::CREATE);
    _lobby->setVisible(page == Page::LOBBY);

    // A field with focus is left alone, since replacing its text would wipe out a name being
    // typed. Comparing first avoids a setText that changes nothing but would still move the cursor
    // and clear the undo history.
    for (QLineEdit* f : {_join_name, _create_name})
        if (!f->hasFocus() && f->text() != q(_model.nickname())) f->setText(q(_model.nickname()));

    if (page == Page::JOIN) _render_rooms();
    if (page == Page::CREATE) {
        // An empty object makes the editor show what DuelSetup::normalize yields for no input, so
        // a fresh visit starts from the default rules. If the rules section is already open on
        // entry, the choices in it are kept.
        if (entering && !_model.create_rules_shown())
            _create_editor->fill(nlohmann::json::object());
        // The summary is derived from the editor rather than the model, and must follow the fill
        // above to describe the choices now shown.
        _create_summary->setText(
            qw(DuelPanelModel::rules_summary(_create_editor->configuration())));
        _create_toggle->setText(_model.create_rules_shown()
                                    ? QStringLiteral("收起开局设置")
                                    : QStringLiteral("调整先手与让子（可选）"));
        _create_editor->setVisible(_model.create_rules_shown());
    }
    if (page == Page::LOBBY) {
        const auto v = _model.lobby_view();
        // The lobby view brings its own title, which replaces the general one set earlier in this
        // call.
        _title->setText(q(v.title));
        _players->setText(qw(v.players));
        _addresses->setText(qw(v.addresses));
        _copy->setEnabled(v.copy_enabled);
        _tip->setText(qw(v.tip));
        _lobby_summary->setText(qw(v.summary));
        // The editor is refilled only on entry or when the view's configuration differs from the
        // last one put in. Repeated renders with the same rules, for example when only the ready
        // state changes, leave the check boxes untouched.
        if (entering || v.config != _lobby_filled) {
            _lobby_filled = v.config;
            // fill() does not emit edited, so loading the model's rules is not reported back as a
            // player's edit and cannot start a loop through edit_lobby_rules and render().
            _lobby_editor->fill(v.config);
        }
        _lobby_editor->set_editable(v.rules_editable);
        _lobby_toggle->setVisible(v.rules_editable);
        _lobby_toggle->setText(_model.lobby_rules_shown() ? QStringLiteral("收起规则设置")
                                                          : QStringLiteral("查看 / 调整规则"));
        // Both conditions are needed: a player who may not change the rules sees the summary
        // alone, even if the model still has the section marked as open.
        _lobby_editor->setVisible(v.rules_editable && _model.lobby_rules_shown());
        _save->setVisible(v.rules_editable);
        _save->setEnabled(v.save_enabled);
        _ready->setText(q(v.ready_caption));
        _ready->setEnabled(v.ready_enabled);
        _start->setVisible(v.start_visible);
        _start->setEnabled(v.start_enabled);
    }
    // Runs after all texts and visibilities are set. It also corrects the text scale if
    // _render_rooms has just used the plain page unit.
    _relayout();
}

void DuelPanel::_render_rooms() {
    const auto cards = _model.room_cards();
    std::string key;
    // The key joins the visible texts of the cards, each card closed by \x1f. Cards (A, x, Join)
    // and (B, y, Join) give "AxJoin\x1fByJoin\x1f", so a new, lost or reordered room, or a changed
    // text, gives another key and a rebuild. Otherwise the existing buttons stay, and a press in
    // progress is not cut off by a refresh.
    for (const auto& c : cards) key += c.title + c.line + c.button + "\x1f";
    _rooms_empty->setVisible(cards.empty());
    if (key == _rooms_shown) return;
    _rooms_shown = key;
    auto* layout = static_cast<QVBoxLayout*>(_rooms->layout());
    // takeAt hands over the layout item but not its widget, so the two are freed separately. The
    // widget goes through deleteLater because this rebuild may run inside the clicked handler of
    // one of these very buttons, and deleting the sender there would pull it away under its own
    // signal.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    for (std::size_t i = 0; i < cards.size(); ++i) {
        QFrame* c = duel_card(QStringLiteral("room_%1").arg(i), _rooms);
        auto* l = new QVBoxLayout(c);
        l->setContentsMargins(16, 10, 16, 12);
        l->addWidget(
            duel_label(QStringLiteral("room_title"), q(cards[i].title), 22, Palette::INK, c));
        l->addWidget(
            wrapped(QStringLiteral("room_line"), q(cards[i].line), 18, Palette::INK_SOFT, c));
        auto* b = action(QStringLiteral("room_join"), q(cards[i].button), cards[i].joinable, c);
        b->setEnabled(cards[i].joinable);
        // The index is captured by value, since the loop variable is gone when the press comes. It
        // is the card's position in room_cards() at the time of building, and join_listed() takes
        // that position. The typed nickname is committed before joining, as with an address.
        connect(b, &QPushButton::clicked, this, [this, i] {
            _model.commit_nickname(_join_name->text().toStdString());
            _model.join_listed(i);
        });
        l->addWidget(b);
        layout->addWidget(c);
    }
    _text_unit = 0.0;  // the new cards take the page's text size
    // The zero set above matches no real unit, so the pass runs even if the page's size has not
    // changed. This uses the page unit alone; in a landscape window the _relayout that closes
    // render() applies the smaller unit if it differs.
    _scale_text(TextRoles::page_unit(QSizeF(size())));
}

void DuelPanel::focus_nickname() {
    // Any page other than the create page falls back to the join page's field.
    QLineEdit* f = _model.page() == Page::CREATE ? _create_name : _join_name;
    f->setFocus(Qt::OtherFocusReason);
}

// ---- layout -------------------------------------------------------------------------------

void DuelPanel::resizeEvent(QResizeEvent* ev) {
    PaperPage::resizeEvent(ev);
    _stack->setGeometry(rect());
    _relayout();
}

void DuelPanel::showEvent(QShowEvent* ev) {
    PaperPage::showEvent(ev);
    _safe_area_timer.start();
}

void DuelPanel::hideEvent(QHideEvent* ev) {
    _safe_area_timer.stop();
    PaperPage::hideEvent(ev);
}

void DuelPanel::_relayout() {
    const QSizeF view(size());
    // An empty size gives no meaningful unit or column width. Nothing is stored in that case, so
    // the next resizeEvent, render or timer tick does the full work.
    if (view.isEmpty()) return;
    const Insets in = InkUI::safe_insets(view, this);
    const QRectF content = InkUI::content_rect(view, MAX_CONTENT_WIDTH, in);
    // Text grows with the width on a phone or a tablet held upright; a landscape window
    // is short for a column of cards, so there it follows the height, and a page that
    // fits a phone fits the window without scrolling.
    double unit = TextRoles::page_unit(view);
    const bool landscape = view.width() > view.height();
    // Takes the smaller of the two scales: with a page unit of 1.5 and a view scale of 1.1, a
    // landscape window uses 1.1, while an upright one keeps 1.5.
    if (landscape) unit = std::min(unit, TextRoles::view_scale(view));
    _lobby_actions->setDirection(landscape ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // The outer margin scales like the text: at a unit of 1.25, 18 becomes 22.5 and rounds to 23.
    const int margin = static_cast<int>(std::lround(18 * unit));
    _net->setGeometry(rect());
    // Covers the whole safe area, not just the column's width. In a 400 by 800 view with insets of
    // 40 at the top and 20 at the bottom it starts at y 40 and is 740 high.
    _scroll->setGeometry(QRectF(in.left(), in.top(), view.width() - in.left() - in.right(),
                                view.height() - in.top() - in.bottom())
                             .toRect());
    // The cast drops any fraction, so the column is never wider than the content rectangle.
    _column->setFixedWidth(static_cast<int>(content.width()));
    _col->setContentsMargins(0, margin, 0, margin);
    _scale_text(unit);
}

// Text and touch heights grow with the page (the sizes above are those of a 400-unit
// phone); each widget keeps its design size in a property.
void DuelPanel::_scale_text(double unit) {
    // The timer leads here twice a second, and an unchanged unit ends the call before the walk
    // over all child widgets. Widgets added later are therefore missed unless _text_unit is reset
    // first, as _render_rooms does.
    if (unit == _text_unit) return;
    _text_unit = unit;
    // Searches below _net at any depth, which takes in the rules editors and room cards but not
    // the local page, a separate child of the stack.
    for (QWidget* w : _net->findChildren<QWidget*>()) {
        QVariant px = w->property("duel_px");
        // The first visit records the unscaled sizes, and later visits compute from these records,
        // so scaling does not compound. A 56-high button is 70 at a unit of 1.25 and 84 at 1.5,
        // not 105. A widget must therefore still have its design sizes when it is first met here.
        if (!px.isValid()) {
            px = w->font().pixelSize();
            w->setProperty("duel_px", px);
            w->setProperty("duel_min_h", w->minimumHeight());
            w->setProperty("duel_min_w", w->minimumWidth());
        }
        // pixelSize() is -1 for a font set in points; such a font is left as it is.
        if (px.toInt() > 0) {
            QFont f = w->font();
            f.setPixelSize(int(std::lround(px.toInt() * unit)));
            w->setFont(f);
        }
        const int min_h = w->property("duel_min_h").toInt();
        // A recorded minimum of 0 means that none was set, and the widget keeps sizing itself.
        if (min_h > 0) w->setMinimumHeight(int(std::lround(min_h * unit)));
        const int min_w = w->property("duel_min_w").toInt();
        if (min_w > 0) w->setMinimumWidth(int(std::lround(min_w * unit)));
    }
}

}  // namespace xq::ui
