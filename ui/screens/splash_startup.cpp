/*
 * Joins the consent panel to the ad start-up gate: run() opens the panel if start() returns true,
 * and the player's agreement goes back to the gate.
 */
#include "ui/screens/splash_startup.h"

namespace xq::ui {

SplashStartup::SplashStartup(QWidget* screen, AdStartup& startup, const QString& assets_dir,
                             const std::string& policy_url, VersionLabel* version_label,
                             ConsentPanel::UrlOpener open_url)
    : QObject(screen),
      _startup(startup),
      _consent(new ConsentPanel(screen, assets_dir, policy_url, std::move(open_url))),
      _version(version_label) {
    connect(_consent, &ConsentPanel::agreed, this, [this] {
        // The gate is told first, so consent_given() listeners run after on_consent_agreed().
        _startup.on_consent_agreed();
        emit consent_given();
    });
}

void SplashStartup::run() {
    if (_version) _version->set_version_text(_startup.version_label_text());
    if (_startup.start()) _consent->open();
}

}  // namespace xq::ui
