#pragma once
// PrivacyPanel: the full privacy policy at any time (opened from the settings panel). The
// text is the packaged assets/privacy_policy.txt, or the copy built into the program when
// that file is missing, unreadable or too short to be the policy. Hidden, not destroyed,
// when closed; the back key closes it.
#include <functional>
#include <string>

#include "ui/kit/panel_host.h"

class QLabel;
class QPushButton;
class QPlainTextEdit;

namespace xq::ui {

class PrivacyPanel : public PanelHost {
    Q_OBJECT
  public:
    static constexpr double DESIGN_WIDTH = 640;
    static constexpr double DESIGN_HEIGHT = 1060;
    using UrlOpener = std::function<bool(const std::string&)>;

    // Reads the policy from `assets_dir`/privacy_policy.txt once, now.
    PrivacyPanel(QWidget* parent, const QString& assets_dir, std::string policy_url,
                 UrlOpener open_url = {});

    // Lays out and shows in front of every other panel.
    void open();
    // Hides (the close button does the same).
    void close_panel() { hide(); }
    bool is_open() const { return !isHidden(); }
    // The back key: closes the panel when it is open.
    bool handle_back();

    QString policy_text() const;
    QPlainTextEdit* text_area() const { return _text; }
    QPushButton* web_button() const { return _web; }
    QPushButton* close_button() const { return _close; }

  protected:
    void keyPressEvent(QKeyEvent* ev) override;

  private:
    std::string _policy_url;
    UrlOpener _open_url;
    QPlainTextEdit* _text;
    QPushButton* _web;
    QPushButton* _close;
};

}  // namespace xq::ui
