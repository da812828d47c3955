// The window's parts that belong to the privacy policy and advertising: the version
// label, the privacy panel behind the settings, and the consent gate of a first run.
#include "app/app_services.h"
#include "app/main_window.h"
#include "energy/ad_startup.h"
#include "session/main_screen.h"
#include "ui/panels/privacy_panel.h"
#include "ui/panels/settings_panel.h"
#include "ui/screens/menu_fx.h"
#include "ui/screens/splash_startup.h"

namespace xq {

using namespace ui;

// "v" and the version the advertising plugin reports; hidden without a plugin.
void MainWindow::_show_version_label() {
    const std::string text =
        _services.ad_startup ? _services.ad_startup->version_label_text() : std::string();
    _menu->set_version_text(QString::fromStdString(text));
}

// The settings' way to it is the session's (QtGameView joins them).
void MainWindow::_build_privacy_panel() {
    _privacy = new PrivacyPanel(this, _services.assets_dir, _services.privacy_page_url);
}

// On a first run the consent panel covers everything until the player agrees (the panel
// stores the acceptance itself); advertising may start only after that. Declining keeps
// the panel and stores nothing.
void MainWindow::_run_consent_gate() {
    if (!_services.ad_startup) return;
    _gate = new SplashStartup(this, *_services.ad_startup, _services.assets_dir,
                              _services.privacy_page_url);
    _gate->run();
    // The session keeps the back key and the menu's drags still while the panel is up.
    connect(_gate->consent_panel(), &ConsentPanel::policy_requested, this,
            [this] { _privacy->open(); });
    if (_gate->consent_open()) {
        _session->open_panel(Panel::CONSENT);
        connect(_gate, &SplashStartup::consent_given, this,
                [this] { _session->panel_closed(Panel::CONSENT); });
    }
}

bool MainWindow::consent_open() const {
    return _gate && _gate->consent_open();
}

}  // namespace xq
