#pragma once
// AppNotices: turns Qt's application-state changes into the four notices the game acts
// on (pause a clock, save on going to the background, look at the network on return...).
//
//   Active -> Inactive                  : FocusLost
//   Active/Inactive -> Hidden/Suspended : FocusLost (if it had focus), then Background
//   Hidden/Suspended -> Inactive/Active : Foreground, then FocusGained when Active
//   Inactive -> Active                  : FocusGained
//   Hidden <-> Suspended                : nothing (still in the background)
#include <QObject>
#include <cstdint>
#include <functional>
#include <map>

namespace xq {

enum class AppNotice { FocusLost, FocusGained, Background, Foreground };

class AppNotices : public QObject {
    Q_OBJECT
  public:
    // Listens to QGuiApplication::applicationStateChanged when a QGuiApplication exists,
    // starting from its current state.
    explicit AppNotices(QObject* parent = nullptr);

    using ListenerId = std::uint64_t;
    ListenerId subscribe(std::function<void(AppNotice)> fn);
    void unsubscribe(ListenerId id);

    // Feeds one state change (what the Qt signal calls; tests call it directly).
    void handle_state(Qt::ApplicationState state);
    Qt::ApplicationState state() const { return _state; }

  private:
    void _emit(AppNotice n);
    Qt::ApplicationState _state = Qt::ApplicationActive;
    ListenerId _next_id = 1;
    std::map<ListenerId, std::function<void(AppNotice)>> _listeners;
};

}  // namespace xq
