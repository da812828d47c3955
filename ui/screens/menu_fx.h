#pragma once
// MenuFx: the main menu page and the level picker above it.
//
// The menu is designed on a 760 x 856 canvas (920 while the continue button shows, and
// then everything from the card down sits 64 lower). It is scaled by
// min(1.45, (usable width - 48) / 760, (usable height - 24) / canvas height), centred in
// the area free of the safe insets; text sizes follow the factor but never go below 10.
// The first layout while visible fades the title and the card in (once per run).
//
// What the buttons lead to is the window's decision: it connects to the buttons and to
// the picker's two events.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "ui/kit/ink_ui.h"
#include "ui/kit/panel_style_sheet.h"
#include "ui/kit/paper_page.h"

class QLabel;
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
    static constexpr double CANVAS_WIDTH = 760.0;
    static constexpr double CANVAS_HEIGHT = 856.0;
    static constexpr double CONTINUE_EXTRA = 64.0;
    static constexpr double MAX_SCALE = 1.45;
    static constexpr double ENTRANCE_SECONDS = 0.45;
    static constexpr int MIN_TEXT_SIZE = 10;

    // `sheet` supplies the menu's texts and frames.
    explicit MenuFx(const PanelStyleSheet& sheet, QWidget* parent = nullptr);
    ~MenuFx() override;

    // The canvas scale for a usable area (the view minus the safe insets).
    static double menu_scale(QSizeF usable, bool continue_shown);

    // A control's rectangle on the design canvas (card controls included), e.g.
    // "settings_btn"; empty for an unknown name. Drivers of the real window use it.
    static QRectF design_rect(const QString& name, bool continue_shown = false);

    // Lays the menu and the picker out; ignored for an empty view.
    void relayout(QSizeF view, const Insets& insets);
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
    void _place(QWidget* w, QPointF origin, const QRectF& design, int font_size);
    void _play_entrance();
    void _layout_picker();

    double _scale = 1.0;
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

  protected:
    void paintEvent(QPaintEvent* ev) override;

  private:
    QString _glyph;
};

}  // namespace xq::ui
