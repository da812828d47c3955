#pragma once
// DuelRulesEditor: the opening rules of a network room as the create and lobby pages edit
// them — the card "开局约定" with "谁先行棋" and "房主执子" (红方 / 黑方 each), then the
// cards "红方让子" and "黑方让子" with the fifteen handicap boxes in two columns. A checked
// box removes that piece. Reading it yields a normalised duel configuration.
#include <QWidget>
#include <nlohmann/json.hpp>
#include <vector>

class QCheckBox;
class QPushButton;

namespace xq::ui {

class DuelRulesEditor : public QWidget {
    Q_OBJECT
  public:
    using Json = nlohmann::json;
    explicit DuelRulesEditor(const QString& name, QWidget* parent = nullptr);

    void fill(const Json& config);
    Json configuration() const;
    void set_editable(bool editable);

  signals:
    void edited();

  private:
    void _set_side(bool host, int side);

    int _first_side = 1, _host_side = 1;
    QPushButton *_first_red, *_first_black, *_host_red, *_host_black;
    std::vector<QCheckBox*> _red, _black;
};

}  // namespace xq::ui
