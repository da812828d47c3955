#pragma once
// ConsentPanel: asks once, before the first game, for the player's acceptance of the
// privacy policy. It covers the whole screen (nothing behind it can be pressed) and stays
// until the player agrees: the back key does nothing while it is open, and declining only
// shows a hint line and stores nothing, so the panel comes back on the next start.
// Agreeing stores "privacy_accepted" = true for good, raises `agreed` and hides the panel.
//
// Its captions, body text and decline hint come from the packaged style sheet
// assets/styles/consent_panel.json.
#include <QSizeF>
#include <functional>
#include <string>

#include "ui/kit/panel_host.h"

class QLabel;
class QPushButton;

namespace xq::ui {

class ConsentPanel : public PanelHost {
    Q_OBJECT
  public:
    static constexpr double DESIGN_WIDTH = 640;
    static constexpr double DESIGN_HEIGHT = 1060;
    using UrlOpener = std::function<bool(const std::string&)>;

    // `policy_url` is the online policy page ("" when none is configured); `open_url`
    // defaults to the system browser.
    ConsentPanel(QWidget* parent, const QString& assets_dir, std::string policy_url,
                 UrlOpener open_url = {});

    // Lays out, hides the decline hint, shows above everything.
    void open();
    bool is_open() const { return !isHidden(); }
    // The back key: consumed without effect while open. False when closed.
    bool handle_back() const { return is_open(); }

    QPushButton* agree_button() const { return _agree; }
    QPushButton* decline_button() const { return _decline; }
    QPushButton* view_button() const { return _view; }
    QLabel* decline_hint() const { return _hint; }

  signals:
    void agreed();
    // "查看完整隐私政策" with no online page configured: show the packaged policy.
    void policy_requested();

  protected:
    void keyPressEvent(QKeyEvent* ev) override;
    void showEvent(QShowEvent* ev) override;
    bool focusNextPrevChild(bool next) override;

  private:
    void _on_agree();
    std::string _policy_url;
    UrlOpener _open_url;
    QLabel* _hint;
    QPushButton* _agree;
    QPushButton* _decline;
    QPushButton* _view;
};

}  // namespace xq::ui
