/*
 * Shows a puzzle catalogue as a searchable list beside the chosen puzzle's detail. The widgets
 * keep no state of their own about the choice: typing and clicking go to the model, and
 * _fill_list() or _show_detail() then reads the result back from it. _fill_list() rebuilds the
 * rows and ends in _show_detail(), so a new search also refreshes the detail, the start button and
 * the highlighted row. Starting and closing both hide the panel, but each reports to the host
 * through its own callback.
 */
#include "ui/screens/endgame_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/palette.h"
#include "ui/kit/panel_frame.h"
#include "ui/kit/text_roles.h"

namespace xq::ui {

namespace {

// Makes a wrapping label whose colour comes from a style sheet tied to its object name. The name
// must therefore be a valid selector and stay unchanged afterwards, or the colour no longer
// applies.
QLabel* line(QWidget* parent, const char* name, const QFont& font, const QColor& colour) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("QLabel#%1 { color: %2; background: transparent; }")
                         .arg(QString::fromLatin1(name), Palette::css(colour)));
    return l;
}

// The panel's design is wide for a phone, so it is drawn smaller there than most panels:
// its text is set a little above the role sizes to read at them all the same.
int text_px(TextRole role) {
    // Rounded up, so a fraction never costs size: a role size of 21 gives 23.1 and is set at 24.
    return static_cast<int>(std::ceil(TextRoles::panel_px(role) * 1.1));
}

}  // namespace

// Builds the widgets, lays them out, connects the signals and fills the list, then leaves the
// panel hidden until open_picker(). The catalogue is moved into the model, which the later calls
// here read from.
EndgamePicker::EndgamePicker(QWidget* parent, std::vector<Json> catalogue)
    : PanelHost(parent, new PanelFrame(nullptr, 100), QSizeF(DESIGN_WIDTH, DESIGN_HEIGHT)),
      _model(std::make_unique<EndgamePanelModel>(std::move(catalogue))) {
    setObjectName(QStringLiteral("endgame_picker"));
    QWidget* root = panel();
    root->setObjectName(QStringLiteral("endgame_picker_panel"));

    _title = line(root, "picker_title", Fonts::title(text_px(TextRole::SECTION)), Palette::INK);
    _title->setText(QStringLiteral("选择残局"));
    _title->setAlignment(Qt::AlignCenter);
    _close = new QPushButton(QStringLiteral("关闭"), root);
    _close->setObjectName(QStringLiteral("picker_close"));
    InkUI::button(_close, false, text_px(TextRole::BUTTON));
    TextRoles::tag(_close, TextRole::BUTTON);
    // The width has a twin in the spacing at the left of the head row. Change one and the other
    // must follow, or the title drifts off centre.
    _close->setMinimumSize(120, 64);
    _search = new QLineEdit(root);
    _search->setObjectName(QStringLiteral("picker_search"));
    _search->setPlaceholderText(QStringLiteral("输入序号、名称或分类"));
    _search->setFont(Fonts::chinese(text_px(TextRole::BODY)));
    _search->setMinimumHeight(76);
    _search->setClearButtonEnabled(true);
    _list = new QListWidget(root);
    _list->setObjectName(QStringLiteral("picker_list"));
    _list->setFont(Fonts::chinese(text_px(TextRole::BODY)));
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Lets the view measure one row and reuse its height, so the rows have to stay equally tall.
    _list->setUniformItemSizes(true);
    // The six colours are filled in by a single arg() call, in the order %1 to %6. %2 serves
    // twice, for the list's border and for the scroll bar's handle.
    _list->setStyleSheet(
        QStringLiteral("QListWidget#picker_list { background: %1; border: 1px solid %2;"
                       " border-radius: 12px; color: %3; padding: 4px; outline: 0; }"
                       "QListWidget#picker_list::item { padding: 8px 12px;"
                       " border-bottom: 1px solid %4; }"
                       "QListWidget#picker_list::item:selected { background: %5; color: %6; }"
                       "QScrollBar:vertical { background: transparent; width: 8px; }"
                       "QScrollBar::handle:vertical { background: %2; border-radius: 4px;"
                       " min-height: 30px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }")
            .arg(Palette::css(Palette::PAPER), Palette::css(Palette::LINE),
                 Palette::css(Palette::INK), Palette::css(QColor(0xB9, 0xA9, 0x8F, 0x60)),
                 Palette::css(Palette::PAPER_DEEP), Palette::css(Palette::CINNABAR)));
    _detail_title =
        line(root, "picker_detail_title", Fonts::chinese(text_px(TextRole::BODY)), Palette::INK);
    _detail_category = line(root, "picker_detail_category", Fonts::chinese(text_px(TextRole::NOTE)),
                            Palette::CINNABAR);
    _detail_description = line(root, "picker_detail_description",
                               Fonts::body(text_px(TextRole::BODY)), Palette::INK_SOFT);
    _detail_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _start = new QPushButton(QStringLiteral("开始挑战"), root);
    _start->setObjectName(QStringLiteral("picker_start"));
    InkUI::button(_start, true, text_px(TextRole::BUTTON));
    TextRoles::tag(_start, TextRole::BUTTON);
    _start->setMinimumHeight(76);
    _start->setCursor(Qt::PointingHandCursor);

    auto* v = new QVBoxLayout(root);
    v->setContentsMargins(32, 18, 32, 28);
    v->setSpacing(12);
    auto* head = new QHBoxLayout;
    head->addSpacing(120);  // as wide as the close button: the title stays centred
    head->addWidget(_title, 1);
    head->addWidget(_close);
    v->addLayout(head);
    v->addSpacing(18);
    v->addWidget(_search);
    v->addWidget(_list, 1);
    v->addWidget(_detail_title);
    v->addWidget(_detail_category);
    _detail_description->setMinimumHeight(90);
    TextRoles::tag(_title, TextRole::SECTION);
    TextRoles::tag(_detail_title, TextRole::BODY);
    TextRoles::tag(_detail_description, TextRole::BODY);
    v->addWidget(_detail_description);
    v->addWidget(_start);
    // The panel already sits in the host's scene, so children added since do not show
    // by themselves.
    for (QWidget* w : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->show();
    // Places the children now instead of waiting for the event loop to deliver a layout request.
    root->layout()->activate();

    connect(_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        _model->set_search_text(text.toStdString());
        _fill_list();
    });
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The model is given the index stored in the item, not the row number, because a search
        // changes which puzzle stands in which row.
        _model->select(item->data(Qt::UserRole).toULongLong());
        _show_detail();
    });
    connect(_start, &QPushButton::clicked, this, [this] {
        const std::optional<Json> puzzle = _model->start();
        // With no puzzle to start, the panel stays open and the host hears nothing.
        if (!puzzle) return;
        // Hidden before the callback, so the host already sees is_open() as false. This path
        // bypasses close_picker(), so _on_closed does not run after a start.
        hide();
        if (_on_start) _on_start(*puzzle);
    });
    connect(_close, &QPushButton::clicked, this, [this] { close_picker(); });
    // The search box has not changed yet, so no signal has filled the list. Without this call it
    // would stay empty until the user typed something, since open_picker() does not fill it.
    _fill_list();
    hide();
}

EndgamePicker::~EndgamePicker() = default;

// Refreshes only the detail and the highlight. The rows stay as the last _fill_list() left them.
void EndgamePicker::open_picker() {
    _model->open();
    _show_detail();
    open();
}

void EndgamePicker::close_picker() {
    hide();
    if (_on_closed) _on_closed();
}

// Rebuilds the rows from the model's current entries. clear() deletes the old items, so no pointer
// to an item may be kept across this call.
void EndgamePicker::_fill_list() {
    _list->clear();
    for (const EndgamePanelModel::Entry& e : _model->entries()) {
        // Passing the list as parent appends the item and gives the list ownership of it.
        auto* item = new QListWidgetItem(QString::fromStdString(e.caption), _list);
        item->setData(Qt::UserRole, static_cast<qulonglong>(e.index));
    }
    _show_detail();
    // Comes last because making a row current in _show_detail() can scroll to it, while fresh
    // results should be seen from the top.
    _list->verticalScrollBar()->setValue(0);
}

// Copies the model's selection into the detail labels, the start button and the list's highlight.
// It changes nothing in the model, so it can be called after any change there.
void EndgamePicker::_show_detail() {
    _detail_title->setText(QString::fromStdString(_model->detail_title()));
    _detail_category->setText(QString::fromStdString(_model->detail_category()));
    // A hidden label takes no room in the layout, so without a category the list gains that
    // height.
    _detail_category->setVisible(!_model->detail_category().empty());
    _detail_description->setText(QString::fromStdString(_model->detail_description()));
    _start->setEnabled(_model->start_enabled());
    const long selected = _model->selected();
    for (int row = 0; row < _list->count(); ++row) {
        QListWidgetItem* item = _list->item(row);
        // Compared as signed numbers, so a negative selection matches no row.
        if (static_cast<long>(item->data(Qt::UserRole).toULongLong()) == selected) {
            // Setting the current item from code does not emit itemClicked, so this does not lead
            // back into select().
            _list->setCurrentItem(item);
            return;
        }
    }
    // Reached when the selected puzzle is not among the rows, for instance because the search
    // leaves it out. The detail above still shows what the model has selected.
    _list->clearSelection();
}

}  // namespace xq::ui
