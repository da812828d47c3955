#pragma once
// SplashStartup: the advertising part of the game screen's start-up, in one call for the
// screen that builds it. It creates the consent panel over `screen`, fills the version
// label, and runs the consent gate of AdStartup: on a first run the consent panel covers
// the screen until the player agrees, and only then may the plugin be initialised (and the
// splash shown, when a splash space is configured).
//
// The screen's back handler asks `handle_back()` first: while the consent panel is open the
// back key is consumed and does nothing.
#include <QObject>
#include <QString>
#include <string>

#include "energy/ad_startup.h"
#include "ui/kit/version_label.h"
#include "ui/panels/consent_panel.h"

namespace xq::ui {

class SplashStartup : public QObject {
    Q_OBJECT
  public:
    // `startup` must outlive this object; `version_label` may be null.
    SplashStartup(QWidget* screen, AdStartup& startup, const QString& assets_dir,
                  const std::string& policy_url, VersionLabel* version_label = nullptr,
                  ConsentPanel::UrlOpener open_url = {});

    // Runs the gate once: opens the consent panel when the policy was not yet accepted.
    void run();
    bool handle_back() const { return _consent->handle_back(); }
    bool consent_open() const { return _consent->is_open(); }
    ConsentPanel* consent_panel() const { return _consent; }

  signals:
    // The player agreed on this run (the panel has closed).
    void consent_given();

  private:
    AdStartup& _startup;
    ConsentPanel* _consent;
    VersionLabel* _version;
};

}  // namespace xq::ui
