// The custom library screen: composition, the cards, and each action's dialog.
#include "ui/screens/library_screen.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "endgames/custom_endgames.h"
#include "energy/energy_system.h"
#include "energy/rewarded_ads.h"
#include "session/game_text.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/fonts.h"
#include "ui/kit/packaged_image.h"
#include "ui/kit/palette.h"
#include "ui/kit/text_roles.h"
#include "ui/panels/energy_prompt.h"
#include "ui/screens/custom_dialog.h"
#include "ui/screens/custom_kit.h"

namespace xq::ui {

namespace {

using UI = CustomEndgameUI;
using Outcome = CustomLibraryModel::Outcome;

// The model speaks UTF-8 std::string and the widgets speak QString; this is the conversion used
// wherever model text or a record id reaches the screen.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// The share dialog uses this box read-only, so codes can be selected and copied but not altered,
// and the import dialog uses it writable. The caller lays it out and sets the text.
QPlainTextEdit* text_box(QWidget* parent, bool read_only) {
    auto* box = new QPlainTextEdit(parent);
    box->setReadOnly(read_only);
    box->setProperty("xq_custom_font", CustomEndgameUI::NOTE_SIZE);
    TextRoles::tag(box, TextRole::NOTE);
    box->setProperty("xq_custom_min_h", 120);
    box->setFont(Fonts::chinese(CustomEndgameUI::NOTE_SIZE));
    box->setMinimumHeight(120);
    box->setStyleSheet(QStringLiteral("QPlainTextEdit { color: %1; background: %2;"
                                      " border: 1px solid %3; border-radius: 10px; padding: 6px; }")
                           .arg(Palette::css(Palette::INK), Palette::css(Palette::PAPER),
                                Palette::css(Palette::LINE)));
    // The style sheet above only names the colour of typed text. The placeholder takes its colour
    // from the palette, so the hint in the import box reads as a hint and not as content.
    QPalette pal = box->palette();
    pal.setColor(QPalette::PlaceholderText, Palette::MUTED);
    box->setPalette(pal);
    return box;
}

QFrame* card_frame(QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setObjectName(QStringLiteral("library_card"));
    // The object name in the selector matters: QLabel derives from QFrame, so a plain QFrame rule
    // would draw the card's border and background around every label inside it as well.
    f->setStyleSheet(
        QStringLiteral("QFrame#library_card { background: %1; border: 1px solid %2;"
                       " border-radius: 12px; }")
            .arg(Palette::css(QColor(0xF3, 0xEA, 0xD7, 0xEE)), Palette::css(Palette::LINE)));
    return f;
}

// The checked state is shown by filling the whole indicator: %3 serves as both background and
// border, and no tick image is needed.
QString check_sheet() {
    return QStringLiteral(
               "QCheckBox { background: transparent; }"
               "QCheckBox::indicator { width: 26px; height: 26px; border: 1px solid %1;"
               " border-radius: 6px; background: %2; }"
               "QCheckBox::indicator:checked { background: %3; border-color: %3; }")
        .arg(Palette::css(Palette::LINE), Palette::css(Palette::PAPER),
             Palette::css(Palette::CINNABAR));
}

}  // namespace

CustomEndgameLibrary::CustomEndgameLibrary(Scheduler& scheduler, EnergySystem* energy,
                                           RewardedAds* ads, const QString& assets_dir,
                                           QWidget* parent)
    : QWidget(parent), _energy(energy) {
    setObjectName(QStringLiteral("custom_library"));
    // Key events only arrive while the screen or one of its children has focus, so it must be able
    // to take focus itself for Escape and Ctrl+V to work.
    setFocusPolicy(Qt::StrongFocus);
    _landscape = load_packaged_image(assets_dir, QStringLiteral("menu_shanshui.png"));

    // The column scrolls only when the window is too short for its smallest layout.
    _page = new QScrollArea(this);
    _page->setObjectName(QStringLiteral("library_page"));
    _page->setFrameShape(QFrame::NoFrame);
    // The page resizes the column to its own size, which lets the list's stretch take the spare
    // height; scrolling starts once the column's minimum height no longer fits.
    _page->setWidgetResizable(true);
    _page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The chain names the viewport's child, the column, so that the landscape drawn by paintEvent
    // shows through. The id keeps the rule away from the inner card list, which carries its own
    // sheet.
    _page->setStyleSheet(
        QStringLiteral("QScrollArea#library_page, QScrollArea#library_page > QWidget > QWidget { "
                       "background: transparent; }"));
    // Made without a parent on purpose: setWidget takes ownership and reparents it.
    _column = new QWidget;
    _page->setWidget(_column);
    _column->setObjectName(QStringLiteral("library_column"));
    auto* col = new QVBoxLayout(_column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addLayout(UI::header(
        QStringLiteral("自定义残局"), nullptr, [this] { handle_back(); }, UI::TITLE_SIZE, _column));

    // Energy: count, bar and countdown.
    _energy_panel = new QWidget(_column);
    _energy_panel->setObjectName(QStringLiteral("library_energy"));
    // The count and the countdown on one line, the bar under them.
    auto* ep = new QVBoxLayout(_energy_panel);
    ep->setContentsMargins(0, 0, 0, 0);
    ep->setSpacing(4);
    auto* energy_line = new QHBoxLayout;
    energy_line->setSpacing(10);
    _energy_label = UI::label(QString(), UI::BODY_SIZE, false, _energy_panel);
    _energy_label->setObjectName(QStringLiteral("library_energy_count"));
    _energy_bar = new QProgressBar(_energy_panel);
    _energy_bar->setObjectName(QStringLiteral("library_energy_bar"));
    _energy_bar->setTextVisible(false);
    _energy_bar->setFixedHeight(8);
    _energy_bar->setStyleSheet(
        QStringLiteral("QProgressBar { background: %1; border: 1px solid %2; border-radius: 4px; }"
                       "QProgressBar::chunk { background: %3; border-radius: 3px; }")
            .arg(Palette::css(Palette::PAPER_DEEP), Palette::css(Palette::LINE),
                 Palette::css(Palette::CINNABAR)));
    _countdown = UI::label(QString(), UI::NOTE_SIZE, false, _energy_panel);
    _countdown->setObjectName(QStringLiteral("library_countdown"));
    _countdown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    energy_line->addWidget(_energy_label);
    energy_line->addStretch(1);
    energy_line->addWidget(_countdown);
    ep->addLayout(energy_line);
    ep->addWidget(_energy_bar);
    col->addWidget(_energy_panel);
    // The panel's widgets exist even without an energy system, so code that touches them needs no
    // null checks; only the panel as a whole is hidden.
    _energy_panel->setVisible(_energy != nullptr);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    QPushButton* create = UI::button(
        QStringLiteral("新建残局"), [this] { new_position(); }, true, UI::BUTTON_SIZE, _column);
    create->setObjectName(QStringLiteral("library_new"));
    QPushButton* import = UI::button(
        QStringLiteral("导入分享码"), [this] { open_import(); }, false, UI::BUTTON_SIZE, _column);
    import->setObjectName(QStringLiteral("library_import"));
    top->addWidget(create);
    top->addWidget(import);
    col->addLayout(top);
    QLabel* note = UI::label(QStringLiteral("创作、保存、导入免费；挑战或重开消耗 1 精力。"),
                             UI::NOTE_SIZE, true, _column);
    note->setObjectName(QStringLiteral("library_note"));
    note->setAlignment(Qt::AlignCenter);
    col->addWidget(note);

    _search = UI::input(QStringLiteral("搜索残局名称"), _column);
    _search->setObjectName(QStringLiteral("library_search"));
    _search->setClearButtonEnabled(true);
    col->addWidget(_search);
    auto* filters = new QHBoxLayout;
    filters->setSpacing(8);
    const char* names[] = {"全部", "未通关", "已通关"};
    // The button's index is also the filter value handed to the model: 0 for all, 1 for uncleared,
    // 2 for cleared. Reordering the names would therefore change what each button filters by.
    for (int i = 0; i < 3; ++i) {
        QPushButton* b = UI::button(
            QString::fromUtf8(names[i]),
            [this, i] {
                _model->set_status_filter(i);
                // The highlight is read back from the model after the change and not set from i,
                // so the buttons show the filter the model really holds.
                _sync_filters();
            },
            i == 0, UI::BUTTON_SIZE, _column);
        b->setObjectName(QStringLiteral("library_filter_%1").arg(i));
        _filters.push_back(b);
        filters->addWidget(b);
    }
    col->addLayout(filters);

    auto* count_row = new QHBoxLayout;
    count_row->setSpacing(8);
    _count = UI::label(QString(), UI::NOTE_SIZE, false, _column);
    _count->setObjectName(QStringLiteral("library_count"));
    _manage = UI::button(
        QStringLiteral("管理"), [this] { toggle_management(); }, false, UI::BUTTON_SIZE, _column);
    _manage->setObjectName(QStringLiteral("library_manage"));
    _manage->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _manage->setProperty("xq_custom_min_w", 96);
    count_row->addWidget(_count, 1);
    count_row->addWidget(_manage);
    col->addLayout(count_row);

    _selection_tools = new QWidget(_column);
    _selection_tools->setObjectName(QStringLiteral("library_selection_tools"));
    auto* tools = new QHBoxLayout(_selection_tools);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(8);
    QPushButton* all = UI::button(
        QStringLiteral("全选"), [this] { _model->select_all(); }, false, UI::BUTTON_SIZE,
        _selection_tools);
    all->setObjectName(QStringLiteral("library_select_all"));
    QPushButton* share_sel = UI::button(
        QStringLiteral("分享选中"), [this] { _show(_model->share_selected()); }, false,
        UI::BUTTON_SIZE, _selection_tools);
    share_sel->setObjectName(QStringLiteral("library_share_selected"));
    // The ids are gathered from the selection at the moment of the press, then take the same route
    // through ask_delete as a single card's menu entry.
    QPushButton* del_sel = UI::button(
        QStringLiteral("删除选中"),
        [this] {
            QStringList ids;
            for (const std::string& id : _model->selection()) ids << q(id);
            ask_delete(ids);
        },
        false, UI::BUTTON_SIZE, _selection_tools);
    del_sel->setObjectName(QStringLiteral("library_delete_selected"));
    tools->addWidget(all);
    tools->addWidget(share_sel);
    tools->addWidget(del_sel);
    // Visibility follows the model's management mode from here on; _sync sets it each time the
    // model reports a change.
    _selection_tools->hide();
    col->addWidget(_selection_tools);

    _list = new QScrollArea(_column);
    _list->setObjectName(QStringLiteral("library_list"));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setWidgetResizable(true);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    _list_body = new QWidget;
    _list_body->setObjectName(QStringLiteral("library_list_body"));
    // The layout keeps a fixed shape: the empty notice first, then the cards, then a stretch that
    // pushes short lists to the top. Both places that add cards rely on the stretch being last.
    _list_layout = new QVBoxLayout(_list_body);
    _list_layout->setContentsMargins(0, 0, 4, 0);
    _list_layout->setSpacing(10);
    _empty = UI::label(QString(), UI::BODY_SIZE, true, _list_body);
    _empty->setObjectName(QStringLiteral("library_empty"));
    _empty->setAlignment(Qt::AlignCenter);
    _list_layout->addWidget(_empty);
    _list_layout->addStretch(1);
    _list->setWidget(_list_body);
    _list->setProperty("xq_custom_min_h", 150);
    // The list is the only item of the column given a stretch factor, so it takes the height the
    // rows above leave over.
    col->addWidget(_list, 1);
    // Touch drags scroll with momentum; a released drag is no press.
    QScroller::grabGesture(_list->viewport(), QScroller::TouchGesture);
    // QScroller keeps one scroller per target, so this is the same object that later calls to
    // scroller() fetch in order to stop the momentum.
    if (QScroller* scroller = QScroller::scroller(_list->viewport())) {
        QScrollerProperties props = scroller->scrollerProperties();
        // The distance is in metres: 0.0015 means a finger has to move 1.5 mm before the touch
        // counts as a drag.
        props.setScrollMetric(QScrollerProperties::DragStartDistance, 0.0015);
        scroller->setScrollerProperties(props);
        connect(scroller, &QScroller::stateChanged, this, [this](QScroller::State s) {
            _model->set_click_suppressed(s == QScroller::Dragging);
        });
    }
    // Scrolling is one of three triggers for more cards. The tick and _relayout cover the case
    // where the cards loaded so far do not fill the viewport and there is nothing to scroll.
    connect(_list->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { _maybe_load_more(); });

    _dialog = new CustomEndgameDialog(this);
    // All ways of closing the dialog end in this signal, so the model's flag and the text box
    // pointer are reset here and not in each button's handler.
    connect(_dialog, &CustomEndgameDialog::closed, this, [this] {
        _model->set_dialog_open(false);
        _dialog_text = nullptr;
    });
    // The prompt holds on to both objects, so it exists only when both were given. With energy but
    // no ads the panel is still shown, and the one-second tick alone keeps it current.
    if (energy && ads) {
        _prompt = new EnergyPrompt(this, *energy, *ads, scheduler, assets_dir);
        _prompt->hide();
        // The signal's two numbers are ignored because _refresh_energy reads everything it shows
        // from the energy system. The connection id is kept for the destructor.
        _energy_conn = energy->energy_changed.connect([this](int, int) { _refresh_energy(); });
    }

    // The model comes after the widgets because its changed hook runs _sync, which writes to the
    // count label, the management button, the tools and the list.
    _model = std::make_unique<CustomLibraryModel>(scheduler);
    _model->changed = [this] { _sync(); };
    connect(_search, &QLineEdit::textChanged, this,
            [this](const QString& t) { _model->set_search_text(t.toStdString()); });
    connect(_search, &QLineEdit::returnPressed, this, [this] { _model->confirm_search(); });

    // Once a second: the countdown, the prompt's state, and whether more cards are due.
    _tick = new QTimer(this);
    // The interval is in milliseconds. The tick also copies the prompt's state to the model, which
    // would otherwise not learn that the prompt had closed by itself.
    _tick->setInterval(1000);
    connect(_tick, &QTimer::timeout, this, [this] {
        _refresh_energy();
        if (_prompt) _model->set_prompt_open(_prompt->is_open());
        _maybe_load_more();
    });
    _tick->start();
    // Neither the energy system nor the model has signalled anything yet, so the first contents
    // are filled in by hand.
    _refresh_energy();
    _sync();
}

CustomEndgameLibrary::~CustomEndgameLibrary() {
    // The energy system lives outside this screen and must outlive it. Without the disconnect its
    // next change would call a lambda holding a dangling this. An id of 0 means no connection was
    // made.
    if (_energy && _energy_conn) _energy->energy_changed.disconnect(_energy_conn);
    // The hook is cleared before the members are destroyed, so a change reported during teardown
    // cannot run _sync on a half-destroyed screen.
    _model->changed = nullptr;
}

// ---- the list ---------------------------------------------------------------------

void CustomEndgameLibrary::_sync() {
    // This is the model's single way back to the widgets. The caption, count and tools are cheap
    // and refreshed every time; the cards are rebuilt only if the list itself or the mode differs
    // from what they were built for.
    _count->setText(q(_model->count_line()));
    _manage->setText(q(_model->management_caption()));
    _selection_tools->setVisible(_model->management());
    // A different generation means a different list, and a different mode means differently built
    // cards, so in both cases none of the present widgets can be kept.
    if (_model->generation() != _built_generation || _model->management() != _built_management) {
        _rebuild();
        return;
    }
    // Same list: append the batch that came due and re-tick the boxes.
    const std::vector<CustomLibraryModel::Card> cards = _model->cards();
    // cards() holds the earlier cards followed by the new ones, so building starts where the
    // widgets end: with 24 widgets and 48 cards, i runs from 24 to 47, and the scroll position is
    // left alone.
    for (std::size_t i = _cards.size(); i < cards.size(); ++i) {
        QWidget* c = _make_card(cards[i]);
        // The last layout item is the stretch, so count() - 1 puts the card just before it. With
        // the notice, two cards and the stretch, count() is 4 and the new card goes in at index 3.
        _list_layout->insertWidget(_list_layout->count() - 1, c);
        _cards.push_back(c);
        _card_ids.push_back(q(cards[i].id));
    }
    for (std::size_t i = 0; i < cards.size() && i < _cards.size(); ++i) {
        if (QCheckBox* box = card_box(static_cast<int>(i))) {
            // Without the blocker setChecked would emit toggled, which calls set_selected and
            // sends the model's own state back to it in the middle of an update.
            const QSignalBlocker block(box);
            box->setChecked(cards[i].selected);
        }
    }
}

void CustomEndgameLibrary::_rebuild() {
    // Records what the cards stand for, which _sync compares next time. If these were not updated,
    // each change in the model would throw away and rebuild the whole list.
    _built_generation = _model->generation();
    _built_management = _model->management();
    // Momentum left over from the old list would otherwise carry on and scroll the new one away
    // from its top.
    if (QScroller* s = QScroller::scroller(_list->viewport())) s->stop();
    for (QWidget* c : _cards) {
        // deleteLater keeps a card alive until control returns to the event loop, so a rebuild set
        // off by a card's own button does not destroy the sender during its signal. Hiding it
        // first removes it from view and from the layout's space at once.
        c->hide();
        c->deleteLater();
    }
    _cards.clear();
    _card_ids.clear();
    const QString notice = q(_model->empty_notice());
    _empty->setText(notice);
    _empty->setVisible(!notice.isEmpty());
    for (const CustomLibraryModel::Card& card : _model->cards()) {
        QWidget* c = _make_card(card);
        _list_layout->insertWidget(_list_layout->count() - 1, c);
        _cards.push_back(c);
        _card_ids.push_back(q(card.id));
    }
    UI::fit(_list_body, UI::unit(this));
    // A new search, filter or mode starts at the top; the old offset has no meaning for the new
    // cards.
    _list->verticalScrollBar()->setValue(0);
}

// Builds one card in one of two forms: a check box in management mode, or the four action buttons
// otherwise. That is why a change of mode needs a full rebuild. The caller inserts it into the
// layout and keeps it in _cards.
QWidget* CustomEndgameLibrary::_make_card(const CustomLibraryModel::Card& card) {
    QFrame* f = card_frame(_list_body);
    auto* row = new QHBoxLayout(f);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    // The handlers below capture the record id by value and not the card's index, so they still
    // act on the right record after the list is searched, filtered or reordered.
    const QString id = q(card.id);
    if (_model->management()) {
        auto* box = new QCheckBox(f);
        box->setObjectName(QStringLiteral("card_box"));
        box->setStyleSheet(check_sheet());
        box->setMinimumSize(48, 48);
        // The state is set before toggled is connected, so building a selected card does not
        // report a selection back to the model.
        box->setChecked(card.selected);
        box->setCursor(Qt::PointingHandCursor);
        connect(box, &QCheckBox::toggled, this,
                [this, id](bool on) { _model->set_selected(id.toStdString(), on); });
        row->addWidget(box);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // A long title is cut with an ellipsis rather than widening the card.
    auto* title = new ElidedLabel(f);
    title->setObjectName(QStringLiteral("card_title"));
    title->set_text(q(card.title_line));
    title->set_colour(Palette::INK);
    title->setProperty("xq_custom_font", UI::BODY_SIZE);
    TextRoles::tag(title, TextRole::BODY);
    title->setProperty("xq_custom_min_h", 28);
    // With the Ignored policy the layout disregards the title's width hint and gives it whatever
    // width is there, which is what makes the cut with an ellipsis happen.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    QLabel* status = UI::label(q(card.status_line), UI::NOTE_SIZE, false, f);
    status->setObjectName(QStringLiteral("card_status"));
    status->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: transparent; }")
            .arg(Palette::css(card.completed ? Palette::HINT : Palette::INK_SOFT)));
    texts->addWidget(title);
    texts->addWidget(status);
    auto* card_col = new QVBoxLayout;
    card_col->setSpacing(8);
    card_col->addLayout(texts);
    if (!_model->management()) {
        auto* actions = new QHBoxLayout;
        actions->setSpacing(6);
        QPushButton* go = UI::button(
            QStringLiteral("挑战"), [this, id] { challenge(id); }, true, UI::BUTTON_SIZE, f);
        QPushButton* ed = UI::button(
            QStringLiteral("编辑"), [this, id] { edit(id); }, false, UI::BUTTON_SIZE, f);
        QPushButton* sh = UI::button(
            QStringLiteral("分享"), [this, id] { share({id}); }, false, UI::BUTTON_SIZE, f);
        // This button gets no callback here because its click handler needs the menu, which is
        // created further down.
        QPushButton* more = UI::button(QStringLiteral("更多"), nullptr, false, UI::BUTTON_SIZE, f);
        QPointer<QPushButton> more_guard(more);
        go->setObjectName(QStringLiteral("card_challenge"));
        ed->setObjectName(QStringLiteral("card_edit"));
        sh->setObjectName(QStringLiteral("card_share"));
        more->setObjectName(QStringLiteral("card_more"));
        // The menu is a child of the button and goes away with it, so the guard on the button also
        // covers the menu pointer captured by the click handler.
        auto* menu = new QMenu(more);
        menu->setObjectName(QStringLiteral("card_menu"));
        menu->setFont(Fonts::chinese(UI::BUTTON_SIZE));
        menu->setStyleSheet(
            QStringLiteral("QMenu { background: %1; border: 1px solid %2; padding: 6px; }"
                           "QMenu::item { color: %3; padding: 8px 18px; }"
                           "QMenu::item:selected { color: %2; background: %4; }")
                .arg(Palette::css(Palette::PAPER), Palette::css(Palette::CINNABAR),
                     Palette::css(Palette::INK), Palette::css(Palette::PAPER_DEEP)));
        menu->addAction(QStringLiteral("复制一份"), this, [this, id] { copy(id); });
        menu->addAction(QStringLiteral("删除残局"), this, [this, id] { ask_delete({id}); });
        // The menu opens under the button (a button menu would draw an arrow over the
        // caption of a narrow button).
        connect(more, &QPushButton::clicked, this, [this, menu, more_guard] {
            // The other buttons call methods that leave the check to the model or make it
            // themselves. Opening a menu involves no such call, so blocked() is asked here, or a
            // drag or an open dialog could still bring the menu up.
            if (!more_guard || _model->blocked()) return;
            menu->popup(more_guard->mapToGlobal(QPoint(0, more_guard->height())));
        });
        for (QPushButton* b : {go, ed, sh, more}) actions->addWidget(b);
        card_col->addLayout(actions);
    }
    row->addLayout(card_col, 1);
    UI::fit(f, UI::unit(this));
    return f;
}

void CustomEndgameLibrary::_maybe_load_more() {
    const QScrollBar* bar = _list->verticalScrollBar();
    // The layout's own height: the body widget's may lag behind a batch just added.
    const int content = std::max(_list_body->height(), _list_layout->sizeHint().height());
    if (_model->needs_more(bar->value(), _list->viewport()->height(), content)) _model->load_more();
}

QString CustomEndgameLibrary::count_line() const {
    return _count->text();
}
QString CustomEndgameLibrary::empty_notice() const {
    // isHidden reports only an explicit hide of the label. isVisible would also be false while the
    // whole screen is not shown, and the notice would then seem empty.
    return _empty->isHidden() ? QString() : _empty->text();
}
QString CustomEndgameLibrary::energy_text() const {
    return _energy_label->text();
}

// Any index outside the cards built so far gives null, which card_button and card_box pass on, so
// callers can probe without checking the count first.
QWidget* CustomEndgameLibrary::card(int index) const {
    return index >= 0 && index < card_count() ? _cards[index] : nullptr;
}
QString CustomEndgameLibrary::card_id(int index) const {
    // _card_ids is filled and cleared together with _cards, so the same index names the same
    // record in both.
    return index >= 0 && index < card_count() ? _card_ids[index] : QString();
}
QPushButton* CustomEndgameLibrary::card_button(int index, const QString& caption) const {
    QWidget* c = card(index);
    if (!c) return nullptr;
    for (QPushButton* b : c->findChildren<QPushButton*>()) {
        if (b->text() == caption) return b;
    }
    return nullptr;
}
QCheckBox* CustomEndgameLibrary::card_box(int index) const {
    QWidget* c = card(index);
    // Null is the normal answer outside management mode, since cards then have no box; _sync
    // relies on this to skip the ticking.
    return c ? c->findChild<QCheckBox*>(QStringLiteral("card_box")) : nullptr;
}

QPushButton* CustomEndgameLibrary::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

void CustomEndgameLibrary::_sync_filters() {
    for (int i = 0; i < static_cast<int>(_filters.size()); ++i)
        UI::set_primary(_filters[i], i == _model->status_filter());
}

void CustomEndgameLibrary::_refresh_energy() {
    if (!_energy) return;
    const int cur = _energy->get_current(), max = _energy->max_energy();
    _energy_label->setText(QStringLiteral("精力   %1 / %2").arg(cur).arg(max));
    // A QProgressBar whose range is 0 to 0 turns into a busy indicator, so the upper end is kept
    // at 1 or more.
    _energy_bar->setRange(0, std::max(1, max));
    // The bar ignores a value outside its range and would keep its old reading. With 7 of 5 the
    // label shows the true 7 / 5 while the bar is simply full.
    _energy_bar->setValue(std::clamp(cur, 0, max));
    _countdown->setText(q(_energy->get_countdown_text()));
}

// ---- actions ------------------------------------------------------------------------

void CustomEndgameLibrary::_open_dialog(const QString& title) {
    // Momentum stops under a dialog.
    if (QScroller* s = QScroller::scroller(_list->viewport())) s->stop();
    _dialog->open(title);
    // The flag is raised after open(), so that even if opening emitted closed for earlier
    // contents, the model would still end up knowing a dialog is open.
    _model->set_dialog_open(true);
}

// Turns the model's answer into something visible, in order of priority: an ignored action shows
// nothing, missing energy brings up the prompt and ends there, and a message goes to the dialog.
// An answer with none of these is silent.
void CustomEndgameLibrary::_show(const Outcome& out) {
    if (out.ignored) return;
    if (out.need_energy) {
        if (QScroller* s = QScroller::scroller(_list->viewport())) s->stop();
        if (_prompt) {
            _prompt->show_prompt();
            // The model is told at once and not at the next tick, so there is no gap of up to a
            // second in which it takes the prompt for closed.
            _model->set_prompt_open(true);
        }
        return;
    }
    if (!out.message.empty()) {
        if (QScroller* s = QScroller::scroller(_list->viewport())) s->stop();
        _dialog->inform(q(out.message_title.empty() ? "操作提示" : out.message_title),
                        q(out.message));
        _model->set_dialog_open(true);
    }
}

void CustomEndgameLibrary::new_position() {
    // An empty id is how the model is asked for a new position instead of an existing record.
    edit(QString());
}

void CustomEndgameLibrary::edit(const QString& id) {
    const Outcome out = _model->edit(id.toStdString());
    if (out.leave) {
        // The signal is the last thing done here, as whoever receives it switches away from this
        // screen.
        emit editor_requested();
        return;
    }
    _show(out);
}

void CustomEndgameLibrary::challenge(const QString& id) {
    // Payment is passed in as a callback, so the model decides when to take the 1 energy and
    // learns from the result whether it was paid. Without an energy system the callback returns
    // true and the challenge costs nothing.
    const Outcome out = _model->challenge(
        id.toStdString(), [this] { return _energy ? _energy->try_spend(1) : true; });
    if (out.leave) {
        _search->clearFocus();
        emit challenge_started();
        return;
    }
    _show(out);
}

void CustomEndgameLibrary::share(const QStringList& ids) {
    std::vector<std::string> wanted;
    for (const QString& id : ids) wanted.push_back(id.toStdString());
    const Outcome out = _model->share(wanted);
    if (out.ignored || out.codes.empty()) {
        _show(out);
        return;
    }
    // The positions of the shared records, in the same order as their codes.
    QStringList fens;
    // A set makes the lookup for each record quick, and an id passed twice still yields one
    // position.
    const std::set<std::string> chosen(wanted.begin(), wanted.end());
    for (const auto& r : _model->records()) {
        // A record without a fen adds an empty string, which join keeps as a blank line in the
        // box.
        if (chosen.count(r["id"].get<std::string>())) fens << q(r.value("fen", ""));
    }
    _open_dialog(QStringLiteral("残局分享码"));
    QLabel* text =
        UI::label(QStringLiteral("棋友可在“自定义残局 → 导入分享码”中粘贴。多局分享时每行一条。"),
                  UI::BODY_SIZE, true, _dialog->body_widget());
    text->setObjectName(QStringLiteral("share_text"));
    _dialog->body()->addWidget(text);
    QPlainTextEdit* codes = text_box(_dialog->body_widget(), true);
    codes->setObjectName(QStringLiteral("share_codes"));
    codes->setPlainText(q(out.codes));
    _dialog->body()->addWidget(codes);
    // Only the box with the codes is published through dialog_text(); the position box below is
    // reached by its object name.
    _dialog_text = codes;
    // The same positions as position text, for players who set them up elsewhere.
    QLabel* fen_note = UI::label(QStringLiteral("局面文本（FEN）："), UI::NOTE_SIZE, false,
                                 _dialog->body_widget());
    fen_note->setObjectName(QStringLiteral("share_fen_note"));
    _dialog->body()->addWidget(fen_note);
    QPlainTextEdit* fen_box = text_box(_dialog->body_widget(), true);
    fen_box->setObjectName(QStringLiteral("share_fens"));
    fen_box->setProperty("xq_custom_min_h", 72);
    fen_box->setPlainText(fens.join(QLatin1Char('\n')));
    _dialog->body()->addWidget(fen_box);
    QPointer<QPlainTextEdit> fen_guard(fen_box);
    QPushButton* copy_fen = UI::button(
        QStringLiteral("复制局面文本"),
        [this, fen_guard] {
            if (!fen_guard) return;
            // The text is read from the box when the button is pressed, and the dialog stays open
            // with a note, so both the codes and the positions can be copied in one visit.
            QGuiApplication::clipboard()->setText(fen_guard->toPlainText());
            _dialog->feedback(QStringLiteral("已复制局面文本。"), true);
        },
        false, UI::BUTTON_SIZE, _dialog->body_widget());
    copy_fen->setObjectName(QStringLiteral("share_copy_fen"));
    _dialog->body()->addWidget(copy_fen);
    _dialog->action(QStringLiteral("关闭"), [this] { _dialog->close_dialog(); });
    // A QPointer becomes null when the box is destroyed, so an action that fires after the
    // dialog's contents are gone does nothing instead of reading freed memory.
    QPointer<QPlainTextEdit> guard(codes);
    _dialog->action(
        QStringLiteral("复制分享码"),
        [this, guard] {
            if (!guard) return;
            QGuiApplication::clipboard()->setText(guard->toPlainText());
            _dialog->feedback(QStringLiteral("已复制，可以发送给棋友了。"), true);
        },
        true);
}

void CustomEndgameLibrary::copy(const QString& id) {
    _show(_model->copy(id.toStdString()));
}

// Deletion takes two steps: the model first supplies the question, and nothing is removed until
// the dialog's second button calls confirm_delete.
void CustomEndgameLibrary::ask_delete(const QStringList& ids) {
    std::vector<std::string> wanted;
    for (const QString& id : ids) wanted.push_back(id.toStdString());
    const Outcome out = _model->ask_delete(wanted);
    if (out.ignored) return;
    // With no ids there is nothing to confirm, so the model's answer is shown as a plain message
    // without the delete button.
    if (wanted.empty()) {
        _show(out);
        return;
    }
    _open_dialog(q(out.message_title));
    QLabel* text = UI::label(q(out.message), UI::BODY_SIZE, true, _dialog->body_widget());
    text->setObjectName(QStringLiteral("delete_text"));
    text->setAlignment(Qt::AlignCenter);
    _dialog->body()->addWidget(text);
    _dialog->action(QStringLiteral("取消"), [this] { _dialog->close_dialog(); });
    _dialog->action(
        QStringLiteral("删除"),
        [this, wanted] {
            const Outcome done = _model->confirm_delete(wanted);
            // Feedback means the deletion did not go through. The reason appears inside the
            // dialog, which stays open so the player can retry or cancel.
            if (!done.feedback.empty()) {
                _dialog->error(q(done.feedback));
                return;
            }
            _dialog->close_dialog();
        },
        true);
}

void CustomEndgameLibrary::open_import() {
    // Opening this dialog asks the model for nothing that could come back as ignored, so the check
    // has to be made here.
    if (_model->blocked()) return;
    _open_dialog(QStringLiteral("导入残局"));
    QLabel* text =
        UI::label(QStringLiteral("粘贴完整分享码，多局请每行一条。导入免费，重复内容会自动跳过。"),
                  UI::BODY_SIZE, true, _dialog->body_widget());
    text->setObjectName(QStringLiteral("import_text"));
    _dialog->body()->addWidget(text);
    QPlainTextEdit* box = text_box(_dialog->body_widget(), false);
    box->setObjectName(QStringLiteral("import_codes"));
    box->setPlaceholderText(QStringLiteral("QLYY1.…（每行一条）"));
    _dialog->body()->addWidget(box);
    _dialog_text = box;
    QPointer<QPlainTextEdit> guard(box);
    _dialog->action(QStringLiteral("取消"), [this] { _dialog->close_dialog(); });
    _dialog->action(QStringLiteral("粘贴"), [guard] {
        // Pasting replaces the whole content of the box, so pressing it twice does not list the
        // same codes twice.
        if (guard) guard->setPlainText(QGuiApplication::clipboard()->text());
    });
    _dialog->action(
        QStringLiteral("导入"),
        [this, guard] {
            if (!guard) return;
            const Outcome out = _model->import(guard->toPlainText().toStdString());
            // On an error the dialog and the pasted text stay, so a faulty line can be corrected
            // without pasting everything again.
            if (!out.feedback.empty()) {
                _dialog->error(q(out.feedback));
                return;
            }
            // Close first, then report: _show may reuse this same dialog for the result, and
            // closing afterwards would take the message away at once.
            _dialog->close_dialog();
            _show(out);
        },
        true);
}

void CustomEndgameLibrary::toggle_management() {
    _model->toggle_management();
}

void CustomEndgameLibrary::handle_back() {
    // The prompt can close by itself and the tick reports that up to a second late. With a stale
    // flag, this press of back would be spent on a prompt that is already gone.
    if (_prompt) _model->set_prompt_open(_prompt->is_open());
    // The model chooses which layer a press of back closes, and the screen carries out the visible
    // part. One press therefore undoes one layer, and the menu is requested only when the model
    // finds nothing left to close.
    switch (_model->back()) {
        case CustomLibraryModel::BackResult::ClosedDialog:
            _dialog->close_dialog();
            break;
        case CustomLibraryModel::BackResult::ClosedPrompt:
            if (_prompt) _prompt->hide_prompt();
            break;
        case CustomLibraryModel::BackResult::ToMenu:
            emit menu_requested();
            break;
        default:
            break;
    }
}

void CustomEndgameLibrary::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape || ev->key() == Qt::Key_Back) {
        handle_back();
        ev->accept();
        return;
    }
    // Ctrl+V opens the import dialog with the clipboard's share codes; a position or a
    // game text there is what the game's own paste reads, so it goes there (a new game)
    // instead of failing as a code. Anything else opens the import too, whose 导入 says
    // what is wrong with it. Copy has nothing to copy here and never reaches the game.
    if (ev->matches(QKeySequence::Paste)) {
        // A paste is dropped while the model is blocked or a dialog is open; otherwise it could
        // replace the contents of a dialog the player is still using.
        if (!_model->blocked() && !(_dialog && _dialog->is_open())) {
            const QString text = QGuiApplication::clipboard()->text();
            // The prefix may stand anywhere in the text, so codes copied along with a chat message
            // still count. This test comes first: text that contains a code goes to the import
            // even if it could also be read as a game.
            const bool codes = text.contains(QLatin1String(CustomEndgames::PREFIX));
            if (!codes && read_pasted_text(text.toStdString()).kind != PastedText::Kind::NONE) {
                emit game_paste_requested();
            } else {
                open_import();
                // open_import has just set _dialog_text to its new box. The text is only filled
                // in; importing still takes a press of the button.
                if (_dialog_text) _dialog_text->setPlainText(text);
            }
        }
        // Accepted even when nothing was done, so a refused paste does not travel on to the parent
        // widget and start a game from there.
        ev->accept();
        return;
    }
    if (ev->matches(QKeySequence::Copy)) {
        ev->accept();
        return;
    }
    QWidget::keyPressEvent(ev);
}

void CustomEndgameLibrary::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The page, column and list are transparent, so what is painted here is the background of the
    // whole screen.
    UI::background(p, rect(), _landscape);
}

void CustomEndgameLibrary::resizeEvent(QResizeEvent* ev) {
    QWidget::resizeEvent(ev);
    _relayout();
}

void CustomEndgameLibrary::_relayout() {
    const double u = UI::unit(this);
    const int margin = static_cast<int>(std::lround(16 * u));
    // With a unit of 1 the margin is 16: a 1200 wide window gives min(1000, 1168) = 1000, centred
    // at x = 100, and a 600 wide one gives 568 at x = 16. The lower bound of 1 keeps the size
    // positive in a window narrower than its margins.
    const int w = std::max(1, std::min(MAX_COLUMN, width() - 2 * margin));
    UI::fit(this);
    _page->setGeometry((width() - w) / 2, margin, w, std::max(1, height() - 2 * margin));
    // A closed dialog is left alone here; only one on show has to follow the new size.
    if (_dialog->is_open()) _dialog->relayout();
    // A taller window can leave the loaded cards short of the bottom without any scrolling, so the
    // need for more is checked again.
    _maybe_load_more();
}

}  // namespace xq::ui
