// EndgameMenuScreen.
//   1. building the page
//   2. opening and drawing the model
//   3. taps and the back action
//   4. layout, sizes and the once-a-second tick
#include "ui/screens/endgame_menu_screen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "endgames/endgame_data.h"
#include "energy/energy_system.h"
#include "energy/rewarded_ads.h"
#include "ui/kit/drag_scroll.h"
#include "ui/kit/fonts.h"
#include "ui/kit/ink_scroll_area.h"
#include "ui/kit/menu_button.h"
#include "ui/kit/palette.h"
#include "ui/kit/text_roles.h"
#include "ui/panels/energy_prompt.h"

namespace xq::ui {

namespace {

// Shows an EndgameMenuModel as Qt widgets and passes clicks, typed text and back actions on to it.
// The fixed widgets are built once by the constructor, but taps do nothing until open() has made a
// model and hooked its changed callback to _render. _render then redraws the page, reusing a
// growing pool of row widgets, and queues a check for whether the list needs another batch. Tap
// handlers first tell the model whether the energy prompt is open, then drop the tap if a drag is
// running. Sizes derive from _scale, which _relayout sets from the usable window area.
const char* const FILTER_NAMES[] = {"全部", "未通关", "已通关", "收藏"};

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The name doubles as the id in the style selector, so it must be a plain identifier. _fill_row
// later replaces the sheet of a row_status label under that same id.
QLabel* text_label(const QString& name, QWidget* parent, const QColor& colour) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("QLabel#%1 { color: %2; background: transparent; }")
                         .arg(name, Palette::css(colour)));
    return l;
}

// The scroll area takes ownership of inner, which is why _build creates the inner widgets without
// a parent. Qt wants the layout installed on inner before this call, and _build keeps to that
// order.
QScrollArea* scroll_area(const QString& name, QWidget* parent, QWidget* inner) {
    QScrollArea* s = ink_scroll_area(name, parent);
    s->setWidget(inner);
    return s;
}

// A category button sits on a soft wash of ink, as if the brush had rested there.
class InkHalo : public QWidget {
  public:
    explicit InkHalo(QWidget* parent) : QWidget(parent) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(2, 1, -2, -1);
        QRadialGradient g(r.center(), r.width() / 2);
        QColor core = Palette::INK_SOFT;
        core.setAlpha(46);
        // The rim is the core colour at zero alpha, so the wash fades in opacity without shifting
        // in hue.
        QColor rim = core;
        rim.setAlpha(0);
        g.setColorAt(0.0, core);
        g.setColorAt(0.72, QColor(core.red(), core.green(), core.blue(), 18));
        g.setColorAt(1.0, rim);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // Flattened to the button's shape: wider than high.
        p.save();
        // Painter transforms reach the points in reverse order: centre to the origin, squash
        // vertically, then back. A 204 x 82 widget leaves r at 200 x 80, so the circle of radius
        // 100 is scaled by 0.4 in height and becomes a 200 x 80 ellipse. The max keeps the divisor
        // at 1 or more when the widget has almost no width.
        p.translate(r.center());
        p.scale(1.0, r.height() / std::max(1.0, r.width()));
        p.translate(-r.center());
        p.drawEllipse(r.center(), r.width() / 2, r.width() / 2);
        p.restore();
    }
};

}  // namespace

// ---- 1. building the page ------------------------------------------------------------------

EndgameMenuScreen::EndgameMenuScreen(EnergySystem& energy, RewardedAds& ads, Scheduler& scheduler,
                                     CatalogueFn catalogue, QWidget* parent,
                                     const QString& assets_dir)
    : PaperPage(parent, true),
      _energy(energy),
      _ads(ads),
      _scheduler(scheduler),
      _catalogue(catalogue ? std::move(catalogue) : CatalogueFn(&EndgameData::all)) {
    setObjectName(QStringLiteral("endgame_menu"));
    // The page must be able to hold keyboard focus for keyPressEvent to receive Escape. The
    // buttons made here are set to NoFocus so that a click on one does not take the focus away.
    setFocusPolicy(Qt::StrongFocus);
    _build(assets_dir);
}

// Both scheduler callbacks capture this, so they have to be cancelled before the object goes. An
// id of 0 means that no timer is pending.
EndgameMenuScreen::~EndgameMenuScreen() {
    if (_ticker) _scheduler.cancel(_ticker);
    if (_note_timer) _scheduler.cancel(_note_timer);
}

// Restarting the timer gives each note its full time. A second note 2000 ms after the first stays
// until 4500 ms; without the cancel, the first timer would hide it after only 500 ms. No model is
// needed, so this also works before open().
void EndgameMenuScreen::show_note(const QString& text) {
    if (_note_timer) _scheduler.cancel(_note_timer);
    _note->setText(text);
    _note->show();
    _note_timer = _scheduler.call_later(NOTE_MS, [this] {
        // The timer that has just fired is spent, so its id is cleared and neither a later note
        // nor the destructor tries to cancel it.
        _note_timer = 0;
        _note->hide();
    });
}

// Runs once, from the constructor. The order of insertion matters beyond looks: _center_title
// finds the header as the first item of the column, and the category and row code counts on a
// stretch being the last item of its layout.
void EndgameMenuScreen::_build(const QString& assets_dir) {
    _column = new QWidget(this);
    _column->setObjectName(QStringLiteral("endgame_column"));
    auto* col = new QVBoxLayout(_column);
    col->setContentsMargins(0, 0, 0, 0);

    // Header: the back button, the title centred over the page.
    auto* head = new QHBoxLayout;
    _back = new QPushButton(_column);
    _back->setObjectName(QStringLiteral("endgame_back"));
    _back->setCursor(Qt::PointingHandCursor);
    _back->setFocusPolicy(Qt::NoFocus);
    _title = text_label(QStringLiteral("endgame_title"), _column, Palette::INK);
    _title->setAlignment(Qt::AlignCenter);
    head->addWidget(_back, 0, Qt::AlignLeft | Qt::AlignVCenter);
    head->addWidget(_title, 1);
    // A placeholder that must remain the third item of the header. _center_title fetches it by
    // that position and widens it to match the back button.
    head->addSpacing(0);
    col->addLayout(head);
    connect(_back, &QPushButton::clicked, this, [this] { handle_back(false); });
    TextRoles::tag(_back, TextRole::BUTTON);

    // The energy display: caption, count, bar and countdown on a paper card.
    _energy_card = new QFrame(_column);
    _energy_card->setObjectName(QStringLiteral("energy_card"));
    _energy_card->setStyleSheet(
        QStringLiteral("QFrame#energy_card { background: %1; border: 1px solid %2;"
                       " border-radius: 12px; }")
            .arg(Palette::css(QColor(0xF3, 0xEA, 0xD7, 0xE6)), Palette::css(Palette::LINE)));
    auto* energy_row = new QHBoxLayout(_energy_card);
    _energy_caption = text_label(QStringLiteral("energy_caption"), _energy_card, Palette::INK);
    _energy_caption->setText(QString::fromUtf8(ENERGY_CAPTION));
    TextRoles::tag(_energy_caption, TextRole::BODY);
    _energy_display = new EnergyDisplay(_energy, _energy_card);
    energy_row->addWidget(_energy_caption);
    energy_row->addWidget(_energy_display, 1);
    col->addWidget(_energy_card);
    _note = text_label(QStringLiteral("endgame_note"), _column, Palette::CINNABAR);
    _note->setAlignment(Qt::AlignCenter);
    _note->setWordWrap(true);
    TextRoles::tag(_note, TextRole::NOTE);
    _note->hide();
    col->addWidget(_note);

    // The list's head: search, status filters, count line.
    _list_head = new QWidget(_column);
    _list_head->setObjectName(QStringLiteral("list_head"));
    auto* lh = new QVBoxLayout(_list_head);
    lh->setContentsMargins(0, 0, 0, 0);
    _search = new QLineEdit(_list_head);
    _search->setObjectName(QStringLiteral("endgame_search"));
    _search->setPlaceholderText(QString::fromUtf8(SEARCH_PLACEHOLDER));
    _search->setClearButtonEnabled(true);
    lh->addWidget(_search);
    auto* filters = new QHBoxLayout;
    // The position of a caption in FILTER_NAMES is also the number given to the model as the
    // status filter, so the two orders must agree. The same count of four is used in
    // _style_filters and filter_button.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(FILTER_NAMES[i]), _list_head);
        b->setObjectName(QStringLiteral("filter_%1").arg(i));
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);
        TextRoles::tag(b, TextRole::BUTTON);
        filters->addWidget(b, 1);
        _filters.push_back(b);
        connect(b, &QPushButton::clicked, this, [this, i] {
            // A click on the filter already chosen is dropped here, so it causes no new filtering.
            if (_model && _model->status_filter() != i) _model->set_status_filter(i);
        });
    }
    lh->addLayout(filters);
    _count = text_label(QStringLiteral("endgame_count"), _list_head, Palette::INK_SOFT);
    _count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TextRoles::tag(_count, TextRole::NOTE);
    lh->addWidget(_count);
    col->addWidget(_list_head);
    // textEdited reports the user's own edits and not setText, so text that _render writes into
    // the box does not come back to the model as a new search.
    connect(_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (_model) _model->set_search_text(text.toStdString());
    });
    connect(_search, &QLineEdit::returnPressed, this, [this] {
        if (_model) _model->confirm_search();
    });

    // The picker: "自定义残局" and one button per category, in one scrolling column.
    auto* picker_inner = new QWidget;
    picker_inner->setObjectName(QStringLiteral("picker_inner"));
    _picker_layout = new QVBoxLayout(picker_inner);
    _picker_layout->setContentsMargins(0, 0, 0, 0);
    _custom = new MenuButton(QString::fromUtf8(CUSTOM_CAPTION), picker_inner);
    _custom->setObjectName(QStringLiteral("custom_btn"));
    _custom->setCursor(Qt::PointingHandCursor);
    _custom->setFocusPolicy(Qt::NoFocus);
    _custom->setEnabled(false);
    TextRoles::tag(_custom, TextRole::BUTTON);
    _picker_layout->addWidget(_custom);
    _picker_layout->addStretch(1);
    _picker_scroll = scroll_area(QStringLiteral("picker_scroll"), _column, picker_inner);
    col->addWidget(_picker_scroll, 1);
    connect(_custom, &QPushButton::clicked, this, [this] { _on_custom(); });

    // The list: rows made as needed, the empty notice above them.
    auto* list_inner = new QWidget;
    list_inner->setObjectName(QStringLiteral("list_inner"));
    _list_layout = new QVBoxLayout(list_inner);
    _list_layout->setContentsMargins(0, 0, 0, 0);
    _empty = text_label(QStringLiteral("endgame_empty"), list_inner, Palette::MUTED);
    _empty->setText(QString::fromUtf8(EMPTY_NOTICE));
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setWordWrap(true);
    TextRoles::tag(_empty, TextRole::BODY);
    _empty->hide();
    _list_layout->addWidget(_empty);
    _list_layout->addStretch(1);
    _list_scroll = scroll_area(QStringLiteral("list_scroll"), _column, list_inner);
    col->addWidget(_list_scroll, 1);

    // Shared by both drag helpers. It looks at _model at the time of the call rather than
    // capturing the model itself, so it stays valid when open() replaces the model.
    auto suppress = [this](bool on) {
        if (_model) _model->set_tap_suppressed(on);
    };
    _picker_drag = new DragScroll(_picker_scroll, DRAG_THRESHOLD);
    _picker_drag->on_suppress = suppress;
    _picker_drag->watch(_custom);
    _list_drag = new DragScroll(_list_scroll, DRAG_THRESHOLD);
    _list_drag->on_suppress = suppress;
    // Any movement of the list, by drag, wheel or code, may bring its end near and so call for the
    // next batch.
    connect(_list_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { _load_more_if_needed(); });

    _prompt = new EnergyPrompt(this, _energy, _ads, _scheduler, assets_dir);
    _prompt->setObjectName(QStringLiteral("endgame_energy_prompt"));
    _prompt->hide();

    // All the widgets touched by _apply_sizes exist from here on. _scale is still 1.0, and the
    // first _relayout corrects it for the real window.
    _apply_sizes();
}

// An empty function greys the button out. While the model is in transition the button also stays
// disabled, even with a valid hook.
void EndgameMenuScreen::set_on_custom_library(std::function<void()> fn) {
    _on_custom_library = std::move(fn);
    _custom->setEnabled(static_cast<bool>(_on_custom_library) &&
                        !(_model && _model->transitioning()));
}

// ---- 2. opening and drawing the model -------------------------------------------------------

void EndgameMenuScreen::open() {
    if (_prompt->is_open()) _prompt->hide_prompt();
    _picker_drag->stop();
    _list_drag->stop();
    _model.reset();  // its timers go before the new one starts
    // The largest size_t serves as "nothing drawn yet". Without it, a new model whose generation
    // happened to equal the old one's would keep the old scroll position on its first render.
    _generation = static_cast<std::size_t>(-1);
    _model = std::make_unique<EndgameMenuModel>(_catalogue(), _scheduler);
    // The callback is attached after the model has been constructed, so nothing has been drawn for
    // it yet; the explicit _render below does the first drawing.
    _model->changed = [this] { _render(); };
    _search->blockSignals(true);
    _search->clear();
    _search->blockSignals(false);
    _custom->setEnabled(static_cast<bool>(_on_custom_library));
    _build_categories();
    _render();
    _picker_scroll->verticalScrollBar()->setValue(0);
    _energy_display->refresh();
}

// Deleting a tile also deletes the button inside it, drops that button's connection and takes the
// tile out of the layout. The raw pointers in both vectors are therefore cleared at once. Since
// the buttons are destroyed directly, this must not run from inside a click on one of them.
void EndgameMenuScreen::_build_categories() {
    for (QWidget* tile : _category_tiles) delete tile;
    _category_tiles.clear();
    _category_buttons.clear();
    const auto buttons = _model->category_buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* tile = new InkHalo(_picker_scroll->widget());
        auto* l = new QVBoxLayout(tile);
        auto* b = new MenuButton(qs(buttons[i].caption), tile);
        b->setObjectName(QStringLiteral("category_%1").arg(i));
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);
        TextRoles::tag(b, TextRole::BUTTON);
        l->addWidget(b);
        // Before the stretch at the end of the column.
        _picker_layout->insertWidget(_picker_layout->count() - 1, tile);
        _picker_drag->watch(b);
        // The handler outlives the local list of buttons, so it keeps its own copy of the name.
        const std::string name = buttons[i].name;
        connect(b, &QPushButton::clicked, this, [this, name] {
            if (!_model) return;
            _sync_prompt();
            if (_picker_drag->dragging()) return;
            _model->choose_category(name);
        });
        _category_tiles.push_back(tile);
        _category_buttons.push_back(b);
    }
    _apply_sizes();
}

// _rendering guards in two ways: a change reported while drawing does not start a nested render,
// and resetting the scroll bar below does not make _load_more_if_needed measure rows that are only
// half updated. Without a model there is nothing to draw.
void EndgameMenuScreen::_render() {
    if (!_model || _rendering) return;
    _rendering = true;
    const bool list = _model->view() == EndgameMenuModel::View::List;
    _title->setText(qs(_model->title()));
    _back->setText(qs(_model->back_caption()));
    _center_title();
    _list_head->setVisible(list);
    _picker_scroll->setVisible(!list);
    _list_scroll->setVisible(list);
    // The text is written only when it differs, because setText moves the cursor to the end and
    // would disturb someone typing in the middle of a word.
    if (_search->text().toStdString() != _model->search_text()) {
        _search->blockSignals(true);
        _search->setText(qs(_model->search_text()));
        _search->blockSignals(false);
    }
    _style_filters();
    _count->setText(qs(_model->count_line()));
    if (_model->generation() != _generation) {
        // A rebuilt list starts still, at its top.
        _generation = _model->generation();
        _list_drag->stop();
        _list_scroll->verticalScrollBar()->setValue(0);
    }
    _render_rows();
    _rendering = false;
    // Rows are laid out before the list asks for its next batch.
    QTimer::singleShot(0, this, [this] { _load_more_if_needed(); });
}

// Rows are pooled by slot: missing ones are created up to the slot asked for, and existing ones
// are reused for whatever puzzle comes next. With three rows made, _row(4) creates slots 3 and 4.
// The returned reference lasts until the pool grows again, because push_back may move the
// elements, so callers should use it at once.
EndgameMenuScreen::RowWidgets& EndgameMenuScreen::_row(std::size_t slot) {
    while (_rows.size() <= slot) {
        RowWidgets r;
        QWidget* inner = _list_scroll->widget();
        r.box = new QWidget(inner);
        r.box->setObjectName(QStringLiteral("row_%1").arg(_rows.size()));
        auto* h = new QHBoxLayout(r.box);
        h->setContentsMargins(0, 0, 0, 0);
        r.main = new QPushButton(r.box);
        r.main->setObjectName(QStringLiteral("row_main"));
        r.main->setCursor(Qt::PointingHandCursor);
        r.main->setFocusPolicy(Qt::NoFocus);
        auto* lines = new QVBoxLayout(r.main);
        r.title = text_label(QStringLiteral("row_title"), r.main, Palette::INK);
        r.status = text_label(QStringLiteral("row_status"), r.main, Palette::INK_SOFT);
        TextRoles::tag(r.title, TextRole::BUTTON);
        TextRoles::tag(r.status, TextRole::NOTE);
        for (QLabel* l : {r.title, r.status}) {
            // The labels lie on top of the row's button; letting the mouse through makes a press
            // on the text count as a press on the button.
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            lines->addWidget(l);
        }
        r.favorite = new QPushButton(r.box);
        r.favorite->setObjectName(QStringLiteral("row_favorite"));
        r.favorite->setCursor(Qt::PointingHandCursor);
        r.favorite->setFocusPolicy(Qt::NoFocus);
        TextRoles::tag(r.favorite, TextRole::BUTTON);
        h->addWidget(r.main, 1);
        h->addWidget(r.favorite);
        // Inserting just before the stretch keeps the rows in slot order. With the notice and the
        // stretch present, count is 2 and the first row goes to position 1; the next finds a count
        // of 3 and goes to 2.
        _list_layout->insertWidget(_list_layout->count() - 1, r.box);
        _list_drag->watch(r.main);
        _list_drag->watch(r.favorite);
        // Taken before push_back, so it equals this row's own slot. The handlers capture the slot
        // and not the puzzle, and look up the index stored in the row when tapped, so they stay
        // right when the row is refilled.
        const std::size_t index = _rows.size();
        connect(r.main, &QPushButton::clicked, this, [this, index] { _on_row(index); });
        connect(r.favorite, &QPushButton::clicked, this, [this, index] { _on_favorite(index); });
        r.box->hide();
        _rows.push_back(r);
        // Called after push_back so that the new row is in the pool and gets its fonts and margins
        // too.
        _apply_sizes();
    }
    return _rows[slot];
}

// Overwrites all that a reused row showed before, including the puzzle index that taps act on. The
// favourite button gets its font and colour here and not in _apply_sizes, so a change of scale has
// to be followed by another fill.
void EndgameMenuScreen::_fill_row(RowWidgets& row, const EndgameMenuModel::Row& data) {
    row.index = data.index;
    row.title->setText(qs(data.title_line));
    row.status->setText(qs(data.status_line));
    row.status->setStyleSheet(
        QStringLiteral("QLabel#row_status { color: %1; background: "
                       "transparent; }")
            .arg(Palette::css(data.completed ? Palette::CINNABAR : Palette::INK_SOFT)));
    row.main->setToolTip(qs(data.tooltip));
    row.favorite->setText(qs(data.favorite_caption));
    row.favorite->setToolTip(qs(data.favorite_tooltip));
    InkUI::button(row.favorite, false, _font(TextRole::BUTTON));
    // The colour rule is appended after InkUI::button has styled the button, so it comes later in
    // the sheet and decides the text colour.
    row.favorite->setStyleSheet(
        row.favorite->styleSheet() +
        QStringLiteral("QPushButton#row_favorite { color: %1; }")
            .arg(Palette::css(data.favorite ? Palette::CINNABAR : Palette::INK_SOFT)));
    _size_favorite(row.favorite);
}

// Marking a favourite lengthens the caption; with the width of the longer one either way,
// the row's main button keeps its edge and the list's right side stays one straight line.
void EndgameMenuScreen::_size_favorite(QPushButton* favorite) {
    // The longer caption is put in just long enough to ask for its size hint, then the real one is
    // restored. At scale 1.0 a hint of 96 gives a width of 96, while a hint of 70 gives the
    // minimum of 84.
    const QString shown = favorite->text();
    favorite->setText(QString::fromUtf8(EndgameMenuModel::FAVORITE_MARKED));
    const int wide = favorite->sizeHint().width();
    favorite->setText(shown);
    favorite->setFixedWidth(std::max(_px(84), wide));
}

// Row i of the model goes into slot i, so the shown rows fill the first slots without gaps. If 30
// rows were shown and 12 are left, slots 12 to 29 are hidden for later use. In the picker view the
// row list is empty, which hides the whole pool.
void EndgameMenuScreen::_render_rows() {
    const bool list = _model->view() == EndgameMenuModel::View::List;
    const std::vector<EndgameMenuModel::Row> rows =
        list ? _model->rows() : std::vector<EndgameMenuModel::Row>{};
    _empty->setVisible(list && _model->matches().empty());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        RowWidgets& r = _row(i);
        _fill_row(r, rows[i]);
        r.box->show();
    }
    for (std::size_t i = rows.size(); i < _rows.size(); ++i) _rows[i].box->hide();
}

// Asks for one batch at a time. When the model reports the added rows as a change, _render queues
// this check again, so a tall window fills step by step until needs_more declines.
void EndgameMenuScreen::_load_more_if_needed() {
    if (!_model || _rendering || _model->view() != EndgameMenuModel::View::List) return;
    QWidget* inner = _list_scroll->widget();
    // Pending layout work is done now so that the measurements include rows just added. The inner
    // widget may not have been resized yet, hence the larger of its height and its size hint.
    inner->layout()->activate();
    const int content = std::max(inner->height(), inner->sizeHint().height());
    const int at = _list_scroll->verticalScrollBar()->value();
    const int visible = _list_scroll->viewport()->height();
    if (_model->needs_more(at, visible, content)) _model->load_more();
}

// ---- 3. taps and the back action -----------------------------------------------------------

// The prompt closes itself (its own button, a granted reward); the model hears of it
// before the next tap.
void EndgameMenuScreen::_sync_prompt() {
    if (_model) _model->set_prompt_open(_prompt->is_open());
}

void EndgameMenuScreen::_on_row(std::size_t slot) {
    if (!_model || slot >= _rows.size()) return;
    _sync_prompt();
    if (_list_drag->dragging()) return;
    // Payment is passed as a callback, so the model decides when the one unit of energy is spent,
    // and a failed try_spend can come back as NeedEnergy.
    const auto result = _model->start(_rows[slot].index, [this] { return _energy.try_spend(1); });
    if (result == EndgameMenuModel::StartResult::NeedEnergy) {
        _prompt->show_prompt();
        // The model was last told about the prompt before it opened, so it is told again here.
        _model->set_prompt_open(true);
        return;
    }
    if (result != EndgameMenuModel::StartResult::Started) return;
    _search->clearFocus();
    _list_drag->stop();
    // The hook comes last, after focus and momentum have been dropped, because it may lead to
    // another screen.
    if (_on_start) _on_start();
}

void EndgameMenuScreen::_on_favorite(std::size_t slot) {
    if (!_model || slot >= _rows.size()) return;
    _sync_prompt();
    if (_list_drag->dragging()) return;
    _model->toggle_favorite(_rows[slot].index);
}

void EndgameMenuScreen::_on_custom() {
    if (!_model || !_on_custom_library) return;
    _sync_prompt();
    if (_picker_drag->dragging()) return;
    if (!_model->open_custom_library()) return;
    // Disabled before the hook runs, so a hook that enables the button again has the last word.
    // Otherwise it stays grey until open() or set_on_custom_library.
    _custom->setEnabled(false);
    _on_custom_library();
}

// The model decides what a back action means and this method carries out the visible part. Before
// the first open() it does nothing, and the leave hook is not called either.
void EndgameMenuScreen::handle_back(bool from_key) {
    if (!_model) return;
    _sync_prompt();
    switch (_model->back(from_key)) {
        case EndgameMenuModel::BackResult::ClosedPrompt:
            _prompt->hide_prompt();
            break;
        case EndgameMenuModel::BackResult::ToPicker:
            _search->clearFocus();
            _list_drag->stop();
            _picker_drag->stop();
            _picker_scroll->verticalScrollBar()->setValue(0);
            // Clearing the search box's focus leaves the keyboard with no target, so the page
            // takes it back and Escape keeps working in the picker.
            setFocus(Qt::OtherFocusReason);
            break;
        case EndgameMenuModel::BackResult::ToMainMenu:
            _prompt->hide_prompt();
            if (_on_leave) _on_leave();
            break;
        case EndgameMenuModel::BackResult::Ignored:
            break;
    }
}

void EndgameMenuScreen::keyPressEvent(QKeyEvent* ev) {
    // The key counts as handled even when the model ignores the action, so it does not travel on
    // to a parent widget.
    if (ev->key() == Qt::Key_Escape || ev->key() == Qt::Key_Back) {
        handle_back(true);
        ev->accept();
        return;
    }
    PaperPage::keyPressEvent(ev);
}

// ---- what tests and drivers read -----------------------------------------------------------

QPushButton* EndgameMenuScreen::filter_button(int filter) const {
    return filter >= 0 && filter < 4 ? _filters[static_cast<std::size_t>(filter)] : nullptr;
}

int EndgameMenuScreen::visible_rows() const {
    int n = 0;
    // isVisibleTo asks whether a row would show if the list were on screen. This counts filled
    // rows, including those scrolled out of view, even while the page itself is hidden.
    for (const RowWidgets& r : _rows) n += r.box->isVisibleTo(_list_scroll->widget()) ? 1 : 0;
    return n;
}

QPushButton* EndgameMenuScreen::row_button(int i) const {
    // Comparing i with the count is enough because _render_rows keeps the shown rows in the first
    // slots. Hidden pool rows with old contents are thus out of reach.
    return i >= 0 && i < visible_rows() ? _rows[static_cast<std::size_t>(i)].main : nullptr;
}

QPushButton* EndgameMenuScreen::favorite_button(int i) const {
    return i >= 0 && i < visible_rows() ? _rows[static_cast<std::size_t>(i)].favorite : nullptr;
}

QString EndgameMenuScreen::row_title(int i) const {
    return i >= 0 && i < visible_rows() ? _rows[static_cast<std::size_t>(i)].title->text()
                                        : QString();
}

QString EndgameMenuScreen::row_status(int i) const {
    return i >= 0 && i < visible_rows() ? _rows[static_cast<std::size_t>(i)].status->text()
                                        : QString();
}

// ---- 4. layout, sizes and the once-a-second tick -------------------------------------------

// Text and controls scale with the window like every page (TextRoles: a 400 x 720
// phone view is the reference).
int EndgameMenuScreen::_px(double units) const {
    // Rounds to the nearest pixel but not below 1: 48 units at scale 1.25 give 60, and a result
    // that would round to 0 becomes 1.
    return std::max(1, static_cast<int>(std::lround(units * _scale)));
}

int EndgameMenuScreen::_font(TextRole role) const {
    // Font sizes round up, so 17.17 becomes 18. The small subtraction absorbs floating-point
    // noise: a product of 22.000000000000004 gives 22 and not 23.
    return std::max(1, static_cast<int>(std::ceil(TextRoles::units(role) * _scale - 1e-9)));
}

// Sets sizes from _scale alone and adds nothing up, so it can be repeated freely: after building,
// for new categories or rows, and on a change of scale. It also works without a model.
void EndgameMenuScreen::_apply_sizes() {
    const int touch = _px(48);
    InkUI::button(_back, false, _font(TextRole::BUTTON));
    _back->setMinimumSize(_px(92), touch);
    _center_title();
    _column->layout()->setSpacing(_px(12));
    _energy_caption->setFont(Fonts::chinese(_font(TextRole::BODY)));
    _energy_display->set_text_sizes(_font(TextRole::BODY), _font(TextRole::NOTE));
    _energy_card->layout()->setContentsMargins(_px(16), _px(6), _px(16), _px(8));
    _energy_card->layout()->setSpacing(_px(14));
    _search->setFont(Fonts::chinese(_font(TextRole::BODY)));
    _search->setMinimumHeight(touch);
    _list_head->layout()->setSpacing(_px(8));
    for (QPushButton* b : _filters) b->setMinimumHeight(touch);
    _count->setFont(Fonts::chinese(_font(TextRole::NOTE)));
    _note->setFont(Fonts::chinese(_font(TextRole::NOTE)));
    InkUI::button(_custom, false, _font(TextRole::BUTTON));
    _custom->setMinimumHeight(_px(56));
    _picker_layout->setSpacing(_px(10));
    for (QPushButton* b : _category_buttons) {
        InkUI::button(b, false, _font(TextRole::BUTTON));
        b->setMinimumHeight(_px(64));
    }
    for (QWidget* tile : _category_tiles)
        tile->layout()->setContentsMargins(_px(10), _px(6), _px(10), _px(6));
    _list_layout->setSpacing(_px(8));
    _empty->setFont(Fonts::chinese(_font(TextRole::BODY)));
    _empty->setContentsMargins(0, _px(24), 0, _px(24));
    for (RowWidgets& r : _rows) {
        InkUI::button(r.main, false, _font(TextRole::BUTTON));
        r.main->setMinimumHeight(_px(70));
        r.main->layout()->setContentsMargins(_px(16), _px(8), _px(12), _px(8));
        r.main->layout()->setSpacing(_px(2));
        r.title->setFont(Fonts::chinese(_font(TextRole::BUTTON)));
        r.status->setFont(Fonts::chinese(_font(TextRole::NOTE)));
        r.favorite->setMinimumHeight(_px(70));
        _size_favorite(r.favorite);
        r.box->layout()->setSpacing(_px(8));
    }
    _style_filters();
}

// The chosen filter in cinnabar. Four captions of up to three characters share a phone's
// width, so the buttons keep only a thin side padding.
void EndgameMenuScreen::_style_filters() {
    for (int i = 0; i < 4; ++i) {
        QPushButton* b = _filters[static_cast<std::size_t>(i)];
        // Without a model no filter is marked as chosen, which is the state during construction.
        InkUI::button(b, _model && _model->status_filter() == i, _font(TextRole::BUTTON));
        b->setStyleSheet(b->styleSheet() +
                         QStringLiteral("QPushButton#%1 { padding-left: 2px; padding-right: 2px; }")
                             .arg(b->objectName()));
    }
}

// A spacer as wide as the back button mirrors it, so the title stays centred on the page.
// A long category name that does not fit between them at title size is shown at section
// size.
void EndgameMenuScreen::_center_title() {
    // Relies on the header being the column's first item and the spacer the header's third, as
    // _build lays them out.
    auto* head = qobject_cast<QHBoxLayout*>(_column->layout()->itemAt(0)->layout());
    QSpacerItem* spacer = head ? head->itemAt(2)->spacerItem() : nullptr;
    if (!spacer) return;
    const int side = std::max(_back->sizeHint().width(), _back->minimumWidth());
    spacer->changeSize(side, 1);
    // Changing a spacer's size does not by itself make the layout recompute, so the layout is
    // invalidated explicitly.
    head->invalidate();
    // The width left between two equal sides. A 376-pixel column with sides of 92 and a spacing of
    // 6 leaves 376 - 184 - 12 = 180, so a title 200 pixels wide drops to section size. There is no
    // smaller step after that.
    const int room = _column->width() - 2 * side - 2 * head->spacing();
    QFont font = Fonts::title(_font(TextRole::TITLE));
    TextRole role = TextRole::TITLE;
    if (QFontMetrics(font).horizontalAdvance(_title->text()) > room) {
        font = Fonts::title(_font(TextRole::SECTION));
        role = TextRole::SECTION;
    }
    _title->setFont(font);
    TextRoles::tag(_title, role);
}

// The order matters: insets give the usable area, that gives the scale, and the scale must be
// applied before the column is placed. The title is centred again at the end because its room
// depends on the new column width.
void EndgameMenuScreen::_relayout() {
    const QSizeF view(size());
    if (view.isEmpty()) return;
    _insets = InkUI::safe_insets(view, this);
    const QSizeF usable(view.width() - _insets.left() - _insets.right(),
                        view.height() - _insets.top() - _insets.bottom());
    const double scale = TextRoles::view_scale(usable);
    // The tolerance skips restyling the whole page when the scale has not really changed, for
    // instance on a repeated show.
    if (std::abs(scale - _scale) > 1e-6) {
        _scale = scale;
        _apply_sizes();
        // Shown rows are filled again because _apply_sizes leaves the favourite button's font to
        // _fill_row. Hidden rows can wait, since _render_rows fills them before showing them.
        if (_model)
            for (std::size_t i = 0; i < _rows.size(); ++i)
                if (!_rows[i].box->isHidden()) _fill_row(_rows[i], _model->row_for(_rows[i].index));
    }
    QRectF content = InkUI::content_rect(view, EndgameMenuModel::MAX_CONTENT_WIDTH, _insets);
    const double bottom = _px(12);
    // The column runs from the top of the content to just above the bottom inset. With a view 720
    // high, an inset of 20, a margin of 12 and a top of 40, it is 648 high. The lower limit of 1
    // keeps the height positive in a tiny window.
    content.setHeight(std::max(1.0, view.height() - _insets.bottom() - bottom - content.top()));
    _column->setGeometry(content.toRect());
    _center_title();
    _energy_display->refresh();
    // A taller window can expose the end of the list without any scrolling, so the check is queued
    // here too, after the new geometry has been handled.
    QTimer::singleShot(0, this, [this] { _load_more_if_needed(); });
}

void EndgameMenuScreen::resizeEvent(QResizeEvent* ev) {
    PaperPage::resizeEvent(ev);
    _relayout();
}

void EndgameMenuScreen::showEvent(QShowEvent* ev) {
    PaperPage::showEvent(ev);
    _relayout();
    // The tick runs while the page is shown. The test prevents a second ticker if another show
    // event arrives without a hide between them.
    if (!_ticker) _ticker = _scheduler.call_every(1000, [this] { _tick(); });
}

void EndgameMenuScreen::hideEvent(QHideEvent* ev) {
    PaperPage::hideEvent(ev);
    if (_ticker) _scheduler.cancel(_ticker);
    // The id is reset so that the next showEvent starts a new ticker.
    _ticker = 0;
}

// Once a second: the countdown, and a new layout when the display's safe area changed
// (a phone turned, a notch appeared).
void EndgameMenuScreen::_tick() {
    _energy_display->refresh();
    // A change of insets does not have to come with a resize event, so they are compared with
    // those of the last layout.
    if (InkUI::safe_insets(QSizeF(size()), this) != _insets) _relayout();
}

}  // namespace xq::ui
