#pragma once
// CallbackList: the events of the energy services. Any number of listeners (the prompt,
// the displays of several screens, the session) connect and disconnect by id; a listener
// may disconnect itself or another one while an event is being delivered.
#include <functional>
#include <utility>
#include <vector>

namespace xq {

template <class... Args>
class CallbackList {
  public:
    using Fn = std::function<void(Args...)>;

    int connect(Fn fn) {
        const int id = ++_next_id;
        _slots.push_back(Slot{id, std::move(fn)});
        return id;
    }
    void disconnect(int id) {
        std::erase_if(_slots, [id](const Slot& s) { return s.id == id; });
    }
    void fire(Args... args) const {
        const std::vector<Slot> snapshot = _slots;
        for (const Slot& s : snapshot) {
            if (connected(s.id)) s.fn(args...);
        }
    }
    bool connected(int id) const {
        for (const Slot& s : _slots) {
            if (s.id == id) return true;
        }
        return false;
    }
    std::size_t size() const { return _slots.size(); }

  private:
    struct Slot {
        int id;
        Fn fn;
    };
    std::vector<Slot> _slots;
    int _next_id = 0;
};

}  // namespace xq
