#pragma once
// VersionLabel: the small "v1.4.2" on the menu, naming the installed package's version
// as the advertising plugin reports it. Hidden when there is no plugin or no version name.
#include <QLabel>
#include <string>

namespace xq::ui {

class VersionLabel : public QLabel {
    Q_OBJECT
  public:
    explicit VersionLabel(QWidget* parent = nullptr);
    // "" hides the label.
    void set_version_text(const std::string& text);
};

}  // namespace xq::ui
