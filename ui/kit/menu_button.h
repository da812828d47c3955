#pragma once
// MenuButton: a push button that brightens by 3 % over 0.14 s while the pointer is over
// it and goes back when the pointer leaves or the button is pressed. The frames come
// from the menu's style sheet; the brightening is added on top of them.
#include <QPropertyAnimation>
#include <QPushButton>

namespace xq::ui {

class MenuButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(double brighten READ brighten WRITE set_brighten)
  public:
    static constexpr double HOVER_BRIGHTEN = 0.03;
    static constexpr double HOVER_SECONDS = 0.14;

    explicit MenuButton(const QString& text = QString(), QWidget* parent = nullptr);

    double brighten() const { return _brighten; }
    void set_brighten(double v);

  protected:
    void enterEvent(QEnterEvent* ev) override;
    void leaveEvent(QEvent* ev) override;
    void mousePressEvent(QMouseEvent* ev) override;
    void paintEvent(QPaintEvent* ev) override;

  private:
    void _animate_to(double target);
    double _brighten = 0.0;
    QPropertyAnimation _anim;
};

}  // namespace xq::ui
