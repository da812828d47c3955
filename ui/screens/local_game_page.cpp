/*
 * Builds the form for a two-player game on one device and turns its state into a JSON
 * configuration. A configuration enters through fill, the player edits the first mover and the
 * check boxes, and configuration reads the result back out. start_pressed hands that result to the
 * validator, then either shows the message or calls the start callback. The two box vectors run
 * parallel to _choices, so one index means the same piece in all three. Geometry is set by hand in
 * _relayout, which runs on a resize and after a status change, because the footer's height depends
 * on the status text.
 */
#include "ui/screens/local_game_page.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "duel/duel_setup.h"
#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/line_breaks.h"
#include "ui/kit/palette.h"
#include "ui/kit/text_roles.h"
#include "ui/screens/duel_page_parts.h"

namespace xq::ui {
namespace {

QString css(const QColor& c) {
    return Palette::css(c);
}

// A check box in ink: a paper square with a thin border, filled with cinnabar when the
// piece is removed. Indicators take no theme by default, so they get their own rules.
QString check_sheet() {
    // The colours are filled in order: %1 ink, %2 cinnabar, %3 line, %4 paper. A place marker may
    // appear several times, as %2 does for hover and checked, and one arg call with four strings
    // fills every occurrence.
    return QStringLiteral(
               "QCheckBox { color: %1; background: transparent; spacing: 10px; padding: 6px 4px; }"
               "QCheckBox:hover { color: %2; }"
               "QCheckBox::indicator { width: 22px; height: 22px; border: 1px solid %3;"
               " border-radius: 5px; background: %4; }"
               "QCheckBox::indicator:hover { border-color: %2; }"
               "QCheckBox::indicator:checked { background: %2; border-color: %2; }")
        .arg(css(Palette::INK), css(Palette::CINNABAR), css(Palette::LINE), css(Palette::PAPER));
}

}  // namespace

// _relayout dereferences the scroll area, the column, the footer and the status label, so all of
// them must be created here, before the first resize event arrives.
LocalGamePage::LocalGamePage(std::vector<Choice> choices, Validator validator, QWidget* parent)
    : PaperPage(parent, false), _choices(std::move(choices)), _validator(std::move(validator)) {
    setObjectName(QStringLiteral("local_game_page"));
    const DuelColumn column =
        duel_column(QStringLiteral("local_scroll"), QStringLiteral("local_column"), this);
    _scroll = column.scroll;
    _column = column.column;

    auto* col = new QVBoxLayout(_column);
    col->setSpacing(14);
    auto* head = new QHBoxLayout;
    _back = new QPushButton(QStringLiteral("返回"), _column);
    _back->setObjectName(QStringLiteral("back_btn"));
    InkUI::button(_back, false, 20);
    _back->setMinimumSize(88, 44);
    _title =
        duel_label(QStringLiteral("title"), QStringLiteral("本机对弈"), 32, Palette::INK, _column);
    _title->setAlignment(Qt::AlignCenter);
    head->addWidget(_back, 0, Qt::AlignLeft | Qt::AlignVCenter);
    head->addWidget(_title, 1);
    // Room for the title on the narrowest phones: the spacer balancing the back button
    // gives way first.
    head->addStretch(0);
    auto* balance = new QWidget(_column);
    balance->setMinimumWidth(0);
    balance->setMaximumWidth(88);
    balance->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    head->addWidget(balance, 0);
    col->addLayout(head);

    auto* note =
        duel_label(QStringLiteral("note"),
                   keep_last_pair(QStringLiteral("勾选表示移除该棋子，红黑双方可分别多选。")), 18,
                   Palette::INK_SOFT, _column);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    col->addWidget(note);

    // 开局约定: who moves first.
    auto* rules = duel_card(QStringLiteral("rules_card"), _column);
    auto* rl = new QVBoxLayout(rules);
    rl->setContentsMargins(20, 14, 20, 18);
    rl->addWidget(duel_label(QStringLiteral("rules_title"), QStringLiteral("开局约定"), 24,
                             Palette::INK, rules));
    auto* first_row = new QHBoxLayout;
    first_row->addWidget(duel_label(QStringLiteral("first_label"), QStringLiteral("谁先行棋"), 20,
                                    Palette::INK_SOFT, rules));
    _red_first = new QPushButton(QStringLiteral("红方"), rules);
    _red_first->setObjectName(QStringLiteral("first_red"));
    _black_first = new QPushButton(QStringLiteral("黑方"), rules);
    _black_first->setObjectName(QStringLiteral("first_black"));
    // Both buttons get the same size here; their look comes from _set_first, which restyles the
    // pair on each change.
    for (QPushButton* b : {_red_first, _black_first}) {
        b->setMinimumSize(72, 46);
        b->setCursor(Qt::PointingHandCursor);
        first_row->addWidget(b);
    }
    rl->addLayout(first_row);
    col->addWidget(rules);
    connect(_red_first, &QPushButton::clicked, this, [this] { _set_first(1); });
    connect(_black_first, &QPushButton::clicked, this, [this] { _set_first(-1); });

    col->addWidget(_make_side_card(1, QStringLiteral("红方让子"), _red_boxes));
    col->addWidget(_make_side_card(-1, QStringLiteral("黑方让子"), _black_boxes));

    col->addStretch(1);

    // The footer stays in view below the scrolling column: the start button, and above it
    // the reason a start was refused, so a press always shows its answer.
    _footer = new QWidget(this);
    _footer->setObjectName(QStringLiteral("local_footer"));
    auto* foot = new QVBoxLayout(_footer);
    foot->setContentsMargins(0, 8, 0, 0);
    foot->setSpacing(6);
    _status = duel_label(QStringLiteral("status"), QString(), 18, Palette::CINNABAR, _footer);
    _status->setWordWrap(true);
    _status->setAlignment(Qt::AlignCenter);
    // Hidden while empty, so the footer's layout gives it no room and the start button stands
    // alone until set_status has text to show.
    _status->hide();
    foot->addWidget(_status);
    _start = new QPushButton(QStringLiteral("开始本机对弈"), _footer);
    _start->setObjectName(QStringLiteral("start_btn"));
    InkUI::button(_start, true, 24);
    _start->setMinimumHeight(56);
    _start->setCursor(Qt::PointingHandCursor);
    foot->addWidget(_start);
    connect(_start, &QPushButton::clicked, this, &LocalGamePage::start_pressed);
    connect(_back, &QPushButton::clicked, this, [this] { handle_back(); });
    // Comes last because it styles both first-mover buttons, which must exist by then.
    _set_first(1);
}

// Delegates to the main constructor, so both ways of building the page share one path.
LocalGamePage::LocalGamePage(QWidget* parent)
    : LocalGamePage(duel_choices(), &DuelSetup::validation_error, parent) {}

std::vector<LocalGamePage::Choice> LocalGamePage::duel_choices() {
    std::vector<Choice> out;
    for (const auto& c : DuelSetup::HANDICAP_CHOICES)
        out.push_back({std::string(c.id), std::string(c.name)});
    return out;
}

// Fills the caller's vector with one box per choice, in the order of _choices. fill, configuration
// and box all index that vector by choice, so a box must not be skipped, sorted or added twice.
// Side 1 gets the red names and title colour, any other value the black ones.
QWidget* LocalGamePage::_make_side_card(int side, const QString& title,
                                        std::vector<QCheckBox*>& boxes) {
    const QString name = side == 1 ? QStringLiteral("red_card") : QStringLiteral("black_card");
    auto* c = duel_card(name, _column);
    auto* l = new QVBoxLayout(c);
    l->setContentsMargins(20, 14, 20, 16);
    l->addWidget(duel_label(name + QStringLiteral("_title"), title, 24,
                            side == 1 ? Palette::CINNABAR : Palette::INK, c));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(2);
    for (std::size_t i = 0; i < _choices.size(); ++i) {
        auto* b = new QCheckBox(QString::fromStdString(_choices[i].name), c);
        b->setObjectName(QStringLiteral("%1_%2").arg(side == 1 ? "red" : "black",
                                                     QString::fromStdString(_choices[i].id)));
        b->setFont(Fonts::chinese(20));
        b->setStyleSheet(check_sheet());
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumHeight(44);
        // Two columns, filled row by row: index 4 lands in row 2, column 0, and index 5 beside it
        // in column 1.
        grid->addWidget(b, int(i) / 2, int(i) % 2);
        boxes.push_back(b);
    }
    l->addLayout(grid);
    return c;
}

void LocalGamePage::_set_first(int side) {
    // Any value but -1 counts as Red, so _first_side is always 1 or -1, and exactly one of the two
    // buttons below gets the true flag.
    _first_side = side == -1 ? -1 : 1;
    InkUI::button(_red_first, _first_side == 1, 20);
    InkUI::button(_black_first, _first_side == -1, 20);
}

// Replaces the whole state of the editor. Missing or mistyped entries fall back to defaults
// instead of keeping what was shown before.
void LocalGamePage::fill(const Json& config) {
    auto side_of = [&](const char* key) {
        const auto it = config.find(key);
        // The condition covers all three tests: a missing key, a non-integer or any number other
        // than -1 gives 1.
        return it != config.end() && it->is_number_integer() && it->get<int>() == -1 ? -1 : 1;
    };
    _set_first(side_of("first_side"));
    // No control on the page shows this value; it is held so that configuration can return it.
    _host_side = side_of("host_side");
    auto fill_side = [&](const char* key, std::vector<QCheckBox*>& boxes) {
        std::vector<std::string> removed;
        const auto it = config.find(key);
        if (it != config.end() && it->is_array()) {
            for (const auto& v : *it) {
                // Entries that are not strings are skipped. Ids that match no choice are dropped
                // as well, since the loop below walks _choices and not this list.
                if (v.is_string()) removed.push_back(v.get<std::string>());
            }
        }
        for (std::size_t i = 0; i < _choices.size(); ++i) {
            const bool on =
                std::find(removed.begin(), removed.end(), _choices[i].id) != removed.end();
            // Set for each box, not just the listed ones, so ticks from an earlier fill are
            // cleared. An id listed twice has the same effect as once.
            boxes[i]->setChecked(on);
        }
    };
    fill_side("red_removed", _red_boxes);
    fill_side("black_removed", _black_boxes);
    set_status(QString());
    _scroll->verticalScrollBar()->setValue(0);
}

LocalGamePage::Json LocalGamePage::configuration() const {
    // Created as arrays explicitly, so a side that gives up nothing yields [] and not null. The
    // ids come out in the order of _choices, whatever order fill received them in.
    Json red = Json::array(), black = Json::array();
    for (std::size_t i = 0; i < _choices.size(); ++i) {
        if (_red_boxes[i]->isChecked()) red.push_back(_choices[i].id);
        if (_black_boxes[i]->isChecked()) black.push_back(_choices[i].id);
    }
    return Json{{"first_side", _first_side},
                {"host_side", _host_side},
                {"red_removed", red},
                {"black_removed", black}};
}

void LocalGamePage::start_pressed() {
    // Read once, so the configuration that passed the check is the very one handed to the
    // callback.
    const Json config = configuration();
    // A page built with an empty validator accepts every configuration.
    const std::string error = _validator ? _validator(config) : std::string();
    if (!error.empty()) {
        set_status(QString::fromStdString(error));
        return;
    }
    // Clears an earlier refusal before the game starts, so it is not still showing if the page is
    // opened again.
    set_status(QString());
    if (_on_start) _on_start(config);
}

bool LocalGamePage::handle_back() {
    set_status(QString());
    if (_on_back) _on_back();
    // True even when no callback is set: the page counts the press as handled either way.
    return true;
}

void LocalGamePage::set_status(const QString& text) {
    // At most three lines; longer messages are cut at the third.
    QStringList lines = text.split(QLatin1Char('\n'));
    // Counts lines separated by line breaks, not lines after word wrap. A message of five such
    // lines keeps the first three.
    if (lines.size() > STATUS_MAX_LINES) lines = lines.mid(0, STATUS_MAX_LINES);
    _status->setText(keep_last_pair(lines.join(QLatin1Char('\n'))));
    _status->setVisible(!text.isEmpty());
    // Showing, hiding or rewording the label changes the footer's height, and the scroll area
    // above must give or take that space.
    _relayout();
}

QString LocalGamePage::status() const {
    // The label holds the text as changed by keep_last_pair, so the joiners are taken out again
    // here. A message that was cut comes back cut.
    return without_joiners(_status->text());
}

QCheckBox* LocalGamePage::box(int side, const std::string& id) const {
    // Any side other than 1 selects the black boxes.
    const auto& boxes = side == 1 ? _red_boxes : _black_boxes;
    for (std::size_t i = 0; i < _choices.size(); ++i) {
        if (_choices[i].id == id) return boxes[i];
    }
    return nullptr;
}

void LocalGamePage::resizeEvent(QResizeEvent* ev) {
    PaperPage::resizeEvent(ev);
    _relayout();
}

void LocalGamePage::_relayout() {
    const QSizeF view(size());
    const Insets in = InkUI::safe_insets(view, this);
    const QRectF content = InkUI::content_rect(view, MAX_CONTENT_WIDTH, in);
    const double unit = TextRoles::page_unit(view);
    // At a unit of 1.5 the margin is 27 pixels.
    const int margin = static_cast<int>(std::lround(18 * unit));
    // The sizes above are a 400-unit phone's; the texts grow with the page.
    TextRoles::scale_page_texts(this, unit);
    // The footer at the foot of the content; the scroll area spans the safe area above it
    // so its bar sits at the edge; the column keeps the content width.
    const int footer_w = static_cast<int>(content.width());
    // Measured after the texts were scaled, since larger text makes a taller footer.
    // heightForWidth gives -1 when nothing in the layout wraps, as when the status is hidden, and
    // then the size hint is used.
    const int footer_h = _footer->layout()->heightForWidth(footer_w) > 0
                             ? _footer->layout()->heightForWidth(footer_w)
                             : _footer->sizeHint().height();
    // Worked up from the bottom edge: a view 800 high with a bottom inset of 20, a margin of 18
    // and a footer of 70 puts the footer's top at 692.
    const double footer_top = view.height() - in.bottom() - margin - footer_h;
    _footer->setGeometry(QRectF(content.left(), footer_top, footer_w, footer_h).toRect());
    // The lower bound of 1 keeps the height positive when the window is too short for the footer
    // and the top inset.
    _scroll->setGeometry(QRectF(in.left(), in.top(), view.width() - in.left() - in.right(),
                                std::max(1.0, footer_top - in.top()))
                             .toRect());
    _column->setFixedWidth(static_cast<int>(content.width()));
    _column->layout()->setContentsMargins(0, margin, 0, 0);
}

}  // namespace xq::ui
