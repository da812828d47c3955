#pragma once
// The energy panels of the endgame screens and the main screen.
//   EnergyPrompt  - the modal panel shown when an endgame cannot be entered for lack of
//                   energy: how long the refill takes, and a rewarded video that restores
//                   it at once, with the progress of that flow.
//   EnergyDisplay - the small bar, "current/max" count and countdown line of a screen.
// Both follow `EnergySystem::energy_changed`; the prompt also follows the events of
// RewardedAds. Main thread only.
#include <QWidget>

#include "energy/energy_system.h"
#include "energy/rewarded_ads.h"
#include "platform/scheduler.h"
#include "ui/kit/panel_host.h"

class QLabel;
class QPushButton;

namespace xq::ui {

class EnergyPrompt : public PanelHost {
    Q_OBJECT
  public:
    static constexpr double DESIGN_WIDTH = 640;
    static constexpr double DESIGN_HEIGHT = 480;

    EnergyPrompt(QWidget* parent, EnergySystem& energy, RewardedAds& ads, Scheduler& scheduler,
                 const QString& assets_dir = QString());
    ~EnergyPrompt() override;

    // Refreshes and shows.
    void show_prompt();
    // Hides (the close button does the same).
    void hide_prompt();
    bool is_open() const { return !isHidden(); }
    // The back key: hides the prompt when it is open.
    bool handle_back();
    // Title and countdown lines from the current energy state.
    void refresh_countdown();

    QString title_text() const;
    QString countdown_text() const;
    QString detail_text() const;
    QPushButton* watch_button() const { return _watch; }
    QPushButton* close_button() const { return _close; }

  signals:
    void watch_ad_requested();

  private:
    void _on_watch();
    void _on_energy_changed(int current, int maximum);
    void _on_failed(const QString& message);
    void _set_full();
    void _start_ticks();
    void _stop_ticks();

    EnergySystem& _energy;
    RewardedAds& _ads;
    Scheduler& _scheduler;
    QLabel* _title;
    QLabel* _countdown;
    QLabel* _detail;
    QPushButton* _watch;
    QPushButton* _close;
    TimerId _tick = 0;
    int _energy_conn = 0, _status_conn = 0, _failed_conn = 0, _granted_conn = 0;
};

class EnergyDisplay : public QWidget {
    Q_OBJECT
  public:
    EnergyDisplay(EnergySystem& energy, QWidget* parent = nullptr);
    ~EnergyDisplay() override;

    // Re-reads the energy state (also done on every energy_changed).
    void refresh();
    // Pixel sizes of the count and the countdown (20 and 16 until set).
    void set_text_sizes(int count_px, int countdown_px);
    QString count_text() const;      // "7 / 10"
    QString countdown_text() const;  // get_countdown_text
    double fill_ratio() const;       // current / max

  protected:
    void paintEvent(QPaintEvent* ev) override;

  private:
    EnergySystem& _energy;
    QLabel* _count;
    QLabel* _countdown;
    int _conn = 0;
};

}  // namespace xq::ui
