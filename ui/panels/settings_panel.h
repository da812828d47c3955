#pragma once
// SettingsPanel: the dialog with the three sound settings (effects on/off, music on/off,
// music volume), copying the position or the game and pasting one, and the ways to the
// privacy text and the rules. Designed at 480 x 530.
//
// It only talks to Sound: a toggle asks for the opposite of the current value, the
// slider asks for slider / 100, and every change Sound reports (from here or elsewhere)
// refreshes the matching control without echoing a new change back.
#include <QObject>
#include <QString>

#include "platform/sound.h"
#include "ui/kit/panel_style_sheet.h"

class QLabel;
class QPushButton;
class QSlider;
class QWidget;

namespace xq::ui {

class PanelHost;

class SettingsPanel : public QObject {
    Q_OBJECT
  public:
    static constexpr double DESIGN_WIDTH = 600.0;
    static constexpr double DESIGN_HEIGHT = 680.0;

    // The panel opens over `window`; `sheet` gives its captions and frames.
    SettingsPanel(Sound& sound, const PanelStyleSheet& sheet, QWidget* window);
    ~SettingsPanel() override;

    // Refreshes the three controls from Sound, lays the panel out and shows it.
    void open();
    void close();
    bool is_open() const;

    PanelHost* host() const { return _host; }
    QPushButton* sfx_toggle() const { return _sfx; }
    QPushButton* bgm_toggle() const { return _bgm; }
    QSlider* volume_slider() const { return _slider; }
    QLabel* volume_number() const { return _number; }
    QPushButton* privacy_button() const { return _privacy; }
    QPushButton* rules_button() const { return _rules; }
    QPushButton* close_button() const { return _close; }
    QPushButton* copy_position_button() const { return _copy_position; }
    QPushButton* copy_game_button() const { return _copy_game; }
    QPushButton* paste_button() const { return _paste; }

    // A control's rectangle in the design (e.g. "bgm_toggle"); empty when unknown.
    static QRect design_rect(const QString& name);

    // The caption and frame of a toggle for its state (exposed for tests).
    static QString toggle_caption(bool on);

  signals:
    void privacy_requested();
    void rules_requested();
    void copy_position_requested();
    void copy_game_requested();
    void paste_requested();

  private:
    void _refresh_sfx(bool on);
    void _refresh_bgm(bool on);
    void _refresh_volume(double v);
    static void _style_toggle(QPushButton* b, bool on);

    Sound& _sound;
    PanelHost* _host = nullptr;
    QWidget* _panel = nullptr;
    QPushButton* _sfx = nullptr;
    QPushButton* _bgm = nullptr;
    QSlider* _slider = nullptr;
    QLabel* _number = nullptr;
    QPushButton* _privacy = nullptr;
    QPushButton* _rules = nullptr;
    QPushButton* _close = nullptr;
    QPushButton* _copy_position = nullptr;
    QPushButton* _copy_game = nullptr;
    QPushButton* _paste = nullptr;
    Sound::ListenerId _sfx_listener = 0;
    Sound::ListenerId _bgm_listener = 0;
    Sound::ListenerId _volume_listener = 0;
};

}  // namespace xq::ui
