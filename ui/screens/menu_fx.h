#pragma once
// MenuFx: the main menu page and the level picker above it.
//
// The menu is one column of rows in text-role units (TextRoles): eyebrow, title with its
// seal, subtitle, the continue button while it shows, the card with its buttons, and the
// notes. Texts take their roles' sizes for the window; a tall window gives its spare
// height to slightly taller buttons and then to the gaps, so the page is filled. The first
// layout while visible fades the title and the card in (once per run).
//
// What the buttons lead to is the window's decision: it connects to the buttons and to
// the picker's two events.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "ui/kit/ink_ui.h"
#include "ui/kit/panel_style_sheet.h"
#include "ui/kit/paper_page.h"
#include "ui/kit/text_roles.h"

class QLabel;
class QPainter;
class QPushButton;
class QFrame;

namespace xq::ui {

class LevelPicker;
class MenuButton;
class MenuSeal;
class PanelHost;

class MenuFx : public PaperPage {
    Q_OBJECT
  public:
    static constexpr double ENTRANCE_SECONDS = 0.45;

    // Where everything stands for a view (window coordinates; card children relative to
    // the card), and the pixels per unit.
    struct Layout {
        double unit = 1.0;
        QRectF eyebrow, title, subtitle, continue_btn, card, genuine, health, foot;
        QRectF section, caption, ai, hot, endgame, settings, exit;
        double glow_y = 0, rule_y = 0;
    };
    static Layout layout_for(QSizeF view, const Insets& insets, bool continue_shown);

    // `sheet` supplies the menu's texts and frames.
    explicit MenuFx(const PanelStyleSheet& sheet, QWidget* parent = nullptr);
    ~MenuFx() override;

    // A control's rectangle in a window of `view` without safe insets (card controls
    // included), e.g. "settings_btn"; empty for an unknown name. Drivers of the real
    // window use it.
    static QRectF control_rect(const QString& name, QSizeF view, bool continue_shown = false);

    // Lays the menu and the picker out; ignored for an empty view.
    void relayout(QSizeF view, const Insets& insets);
    // Pixels per unit, and the column's rectangle from the eyebrow to the foot.
    double scale() const { return _scale; }
    QRectF canvas_rect() const { return _canvas; }

    void set_continue_visible(bool shown);
    bool continue_visible() const { return _continue_shown; }
    // "v..." from the platform; hidden when empty.
    void set_version_text(const QString& version);

    // The level picker.
    void open_difficulty_picker();
    bool is_difficulty_picker_open() const;
    void close_difficulty_picker();
    void set_player_side(int side);
    void apply_difficulty(int index);
    int selected_level() const;
    int selected_side() const;
    LevelPicker* picker() const { return _picker; }
    PanelHost* picker_host() const { return _picker_host; }

    // Asked before reacting to a drag; the window answers true while a modal panel is
    // open over the menu.
    void set_input_blocked_query(std::function<bool()> fn) { _input_blocked = std::move(fn); }

    QPushButton* btn_ai() const;
    QPushButton* btn_hot() const;
    QPushButton* endgame_btn() const;
    QPushButton* settings_btn() const;
    QPushButton* exit_btn() const;
    QPushButton* continue_btn() const;
    QWidget* title_widget() const;
    QWidget* card_widget() const;

    // Whether the entrance has started in this run (tests reset it).
    static bool entrance_played();
    static void reset_entrance_for_tests();

  signals:
    void difficulty_selected(int index);
    void player_side_selected(int side);

  protected:
    void resizeEvent(QResizeEvent* ev) override;
    void showEvent(QShowEvent* ev) override;
    void paintEvent(QPaintEvent* ev) override;

  private:
    void _build(const PanelStyleSheet& sheet);
    void _place(QWidget* w, const QRectF& rect, TextRole role, QSizeF usable);
    void _play_entrance();
    void _layout_picker();

    double _scale = 1.0;
    Layout _layout;
    QRectF _canvas;
    QSizeF _view;
    Insets _insets;
    bool _continue_shown = false;
    std::function<bool()> _input_blocked;

    QLabel* _eyebrow = nullptr;
    QLabel* _title = nullptr;
    MenuSeal* _seal = nullptr;
    QLabel* _subtitle = nullptr;
    MenuButton* _continue = nullptr;
    QFrame* _card = nullptr;
    QLabel* _section = nullptr;
    QLabel* _caption = nullptr;
    MenuButton* _ai = nullptr;
    MenuButton* _hot = nullptr;
    MenuButton* _endgame = nullptr;
    MenuButton* _settings = nullptr;
    MenuButton* _exit = nullptr;
    QLabel* _genuine = nullptr;
    QLabel* _health = nullptr;
    QLabel* _foot = nullptr;
    QLabel* _version = nullptr;
    QWidget* _block_top = nullptr;
    QWidget* _block_bottom = nullptr;
    LevelPicker* _picker = nullptr;
    PanelHost* _picker_host = nullptr;
};

// The small cinnabar seal beside the title.
class MenuSeal : public QWidget {
    Q_OBJECT
  public:
    MenuSeal(const QString& glyph, QWidget* parent);

    // Paints the seal into `r` (also the window's icon).
    static void paint(QPainter& p, const QRectF& r, const QString& glyph);

  protected:
    void paintEvent(QPaintEvent* ev) override;

  private:
    QString _glyph;
};

}  // namespace xq::ui
