/*
 * Compares each new Qt application state with the stored one and calls the subscribers with the
 * notices that follow from the change. The constructor picks up the starting state and connects
 * the signal to handle_state(), which stores the new state before it emits, so a listener that
 * reads state() sees the new value. Listeners run inside that call, in order of subscription.
 */
#include "platform/qt/app_notices.h"

#include <QGuiApplication>
#include <utility>
#include <vector>

namespace xq {

namespace {
bool in_background(Qt::ApplicationState s) {
    return s == Qt::ApplicationHidden || s == Qt::ApplicationSuspended;
}
}  // namespace

AppNotices::AppNotices(QObject* parent) : QObject(parent) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        _state = QGuiApplication::applicationState();
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState s) { handle_state(s); });
    }
}

AppNotices::ListenerId AppNotices::subscribe(std::function<void(AppNotice)> fn) {
    ListenerId id = _next_id++;
    _listeners.emplace(id, std::move(fn));
    return id;
}

void AppNotices::unsubscribe(ListenerId id) {
    _listeners.erase(id);
}

void AppNotices::handle_state(Qt::ApplicationState state) {
    const Qt::ApplicationState old = _state;
    if (state == old) return;
    _state = state;
    const bool was_bg = in_background(old), now_bg = in_background(state);
    if (was_bg && now_bg) return;
    if (!was_bg && now_bg) {
        if (old == Qt::ApplicationActive) _emit(AppNotice::FocusLost);
        _emit(AppNotice::Background);
        return;
    }
    if (was_bg) _emit(AppNotice::Foreground);
    if (state == Qt::ApplicationActive) {
        _emit(AppNotice::FocusGained);
    } else if (old == Qt::ApplicationActive) {
        // Only Active to Inactive gets here.
        _emit(AppNotice::FocusLost);
    }
}

void AppNotices::_emit(AppNotice n) {
    // Collect ids first: a listener may unsubscribe itself or others while being called.
    std::vector<ListenerId> ids;
    for (const auto& [id, fn] : _listeners) ids.push_back(id);
    // A listener added during this round is not in the list and first hears the next notice.
    for (ListenerId id : ids) {
        auto it = _listeners.find(id);
        if (it == _listeners.end()) continue;
        // The copy keeps the function alive if the listener unsubscribes itself, which erases the
        // map entry in mid-call.
        auto fn = it->second;
        if (fn) fn(n);
    }
}

}  // namespace xq
