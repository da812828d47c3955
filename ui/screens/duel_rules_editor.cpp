/*
 * Lets players choose who moves first, which side the host plays and which pieces each side gives
 * up, and turns those choices into a normalized configuration and back. Sides are held as 1 for
 * red and -1 for black, while the check boxes themselves hold the handicap choices. The boxes are
 * stored in the order of DuelSetup::HANDICAP_CHOICES, and fill() and configuration() walk that
 * table in step with them. A player's change emits edited, after which the owner reads
 * configuration(); loading through fill() stays silent.
 */
#include "ui/screens/duel_rules_editor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "duel/duel_setup.h"
#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/palette.h"
#include "ui/screens/duel_page_parts.h"

namespace xq::ui {

DuelRulesEditor::DuelRulesEditor(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);

    auto* rules = duel_card(name + QStringLiteral("_opening"), this);
    auto* rl = new QVBoxLayout(rules);
    rl->setContentsMargins(20, 14, 20, 18);
    rl->addWidget(duel_label(QStringLiteral("opening_title"), QStringLiteral("开局约定"), 24,
                             Palette::INK, rules));
    // The button pointers are taken by reference, so the lambda sets the members named in the two
    // calls below. `host` selects which of the two settings a row controls.
    auto side_row = [&](const QString& caption, QPushButton*& red, QPushButton*& black, bool host) {
        auto* row = new QHBoxLayout;
        row->addWidget(
            duel_label(QStringLiteral("side_label"), caption, 20, Palette::INK_SOFT, rules));
        red = new QPushButton(QStringLiteral("红方"), rules);
        black = new QPushButton(QStringLiteral("黑方"), rules);
        red->setObjectName(host ? QStringLiteral("host_red") : QStringLiteral("first_red"));
        black->setObjectName(host ? QStringLiteral("host_black") : QStringLiteral("first_black"));
        for (QPushButton* b : {red, black}) {
            b->setMinimumSize(96, 46);
            b->setCursor(Qt::PointingHandCursor);
            row->addWidget(b);
        }
        rl->addLayout(row);
        // Captures `host` by value because the handler outlives this call. The side is stored
        // before edited goes out, so a listener that calls configuration() at once sees the new
        // choice.
        connect(red, &QPushButton::clicked, this, [this, host] {
            _set_side(host, 1);
            emit edited();
        });
        connect(black, &QPushButton::clicked, this, [this, host] {
            _set_side(host, -1);
            emit edited();
        });
    };
    side_row(QStringLiteral("谁先行棋"), _first_red, _first_black, false);
    side_row(QStringLiteral("房主执子"), _host_red, _host_black, true);
    col->addWidget(rules);

    for (int side : {1, -1}) {
        auto& boxes = side == 1 ? _red : _black;
        const QString card_name =
            side == 1 ? QStringLiteral("red_card") : QStringLiteral("black_card");
        auto* c = duel_card(card_name, this);
        auto* l = new QVBoxLayout(c);
        l->setContentsMargins(20, 14, 20, 16);
        l->addWidget(duel_label(card_name + QStringLiteral("_title"),
                                side == 1 ? QStringLiteral("红方让子") : QStringLiteral("黑方让子"),
                                24, side == 1 ? Palette::CINNABAR : Palette::INK, c));
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(18);
        grid->setVerticalSpacing(2);
        int i = 0;
        for (const auto& choice : DuelSetup::HANDICAP_CHOICES) {
            auto* b = new QCheckBox(
                QString::fromUtf8(choice.name.data(), qsizetype(choice.name.size())), c);
            b->setObjectName(QStringLiteral("%1_%2").arg(
                side == 1 ? "red" : "black",
                QString::fromUtf8(choice.id.data(), qsizetype(choice.id.size()))));
            b->setFont(Fonts::chinese(20));
            b->setStyleSheet(duel_check_sheet());
            b->setCursor(Qt::PointingHandCursor);
            b->setMinimumHeight(44);
            // Fills two columns row by row: the fifth box, with i at 4, lands in row 2, column 0.
            grid->addWidget(b, i / 2, i % 2);
            ++i;
            // The position in this vector is the box's only link to its choice, so the boxes have
            // to be added in table order, one for each entry.
            boxes.push_back(b);
            // toggled also fires when code changes the state, which is why fill() has to block the
            // boxes' signals.
            connect(b, &QCheckBox::toggled, this, [this] { emit edited(); });
        }
        l->addLayout(grid);
        col->addWidget(c);
    }
    // Red moves first and the host plays red until fill() says otherwise. This also gives the four
    // side buttons their first styling.
    _set_side(false, 1);
    _set_side(true, 1);
}

void DuelRulesEditor::_set_side(bool host, int side) {
    // Anything but -1 counts as red, so a stray 0 becomes 1 and exactly one button of the pair is
    // highlighted. No signal is sent from here; the click handlers do that themselves.
    side = side == -1 ? -1 : 1;
    (host ? _host_side : _first_side) = side;
    InkUI::button(host ? _host_red : _first_red, side == 1, 20);
    InkUI::button(host ? _host_black : _first_black, side == -1, 20);
}

void DuelRulesEditor::fill(const Json& config) {
    // Normalizing first lets callers pass a partial or empty object. The lookups of the two
    // removal lists below rely on it, since operator[] on a const Json needs the key to be
    // present.
    const Json c = DuelSetup::normalize(config);
    _set_side(false, c.value("first_side", 1));
    _set_side(true, c.value("host_side", 1));
    std::size_t i = 0;
    for (const auto& choice : DuelSetup::HANDICAP_CHOICES) {
        const std::string id(choice.id);
        const auto& red = c["red_removed"];
        const auto& black = c["black_removed"];
        // The blockers last for one pass of the loop, so each pair of boxes changes without
        // emitting edited and has its signals restored right after.
        const QSignalBlocker r(_red[i]), b(_black[i]);
        // A box whose id is not in the list is cleared, so the given configuration replaces the
        // earlier choices instead of adding to them.
        _red[i]->setChecked(std::find(red.begin(), red.end(), id) != red.end());
        _black[i]->setChecked(std::find(black.begin(), black.end(), id) != black.end());
        ++i;
    }
}

DuelRulesEditor::Json DuelRulesEditor::configuration() const {
    Json red = Json::array(), black = Json::array();
    std::size_t i = 0;
    for (const auto& choice : DuelSetup::HANDICAP_CHOICES) {
        // The ids are collected in table order, whatever order the boxes were ticked in.
        if (_red[i]->isChecked()) red.push_back(std::string(choice.id));
        if (_black[i]->isChecked()) black.push_back(std::string(choice.id));
        ++i;
    }
    return DuelSetup::normalize({{"first_side", _first_side},
                                 {"host_side", _host_side},
                                 {"red_removed", red},
                                 {"black_removed", black}});
}

// Disabled controls keep their state: configuration() still reads them and fill() can still change
// them.
void DuelRulesEditor::set_editable(bool editable) {
    for (QWidget* w : {static_cast<QWidget*>(_first_red), static_cast<QWidget*>(_first_black),
                       static_cast<QWidget*>(_host_red), static_cast<QWidget*>(_host_black)})
        w->setEnabled(editable);
    for (auto* b : _red) b->setEnabled(editable);
    for (auto* b : _black) b->setEnabled(editable);
}

}  // namespace xq::ui
