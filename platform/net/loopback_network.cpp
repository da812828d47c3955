// LoopbackNetwork: channels as linked pairs of event queues, datagrams as a list of bound
// sockets on a shared hub.
#include "platform/net/loopback_network.h"

#include <algorithm>

namespace xq::net {

// The hub keeps only weak pointers to this state and the LoopbackChannel holds the owning one, so
// an endpoint vanishes with its channel. Peer ids are local to each endpoint and start at 1
// because 0 is never a valid id.
struct LoopbackHub::ChannelState {
    std::string network_address;
    std::deque<ChannelEvent> queue;
    std::map<PeerId, std::uint64_t> links;  // peer id -> link id
    PeerId next_peer = 1;
};

struct LoopbackHub::SocketState {
    std::string network_address;
    std::string bind_ip;
    int port = 0;
    std::size_t buffer = 65536;
    std::deque<Datagram> queue;
};

namespace {

std::string key(const std::string& ip, int port) {
    return ip + ":" + std::to_string(port);
}

}  // namespace

// Takes the link out of the hub and out of both endpoints, then queues DISCONNECTED for each
// living side except `closer`. A null `closer` matches neither side, so both are told. An id that
// is already gone is ignored. `id` is passed by value because disconnect() hands in a map element
// that `side` erases here.
void LoopbackHub::_end_link(std::uint64_t id, const ChannelState* closer) {
    auto it = _links.find(id);
    if (it == _links.end()) return;
    // Copied before the erase, which destroys the entry that `side` still needs.
    Link link = it->second;
    _links.erase(it);
    auto side = [&](const std::weak_ptr<ChannelState>& w, PeerId peer) {
        if (auto s = w.lock()) {
            s->links.erase(peer);
            if (s.get() != closer) s->queue.push_back({ChannelEvent::Kind::DISCONNECTED, peer, {}});
        }
    };
    side(link.a, link.a_peer);
    side(link.b, link.b_peer);
}

void LoopbackHub::cut_links() {
    // _end_link() erases from _links, so the ids are collected first; erasing during the loop
    // would invalidate its iterator.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, link] : _links) ids.push_back(id);
    for (auto id : ids) _end_link(id, nullptr);
}

class LoopbackChannel : public MessageChannel {
  public:
    LoopbackChannel(std::shared_ptr<LoopbackHub> hub,
                    std::shared_ptr<LoopbackHub::ChannelState> state)
        : _hub(std::move(hub)), _state(std::move(state)) {}
    // Ends the links with this endpoint as the closer, so only the remote sides get an event. The
    // whole listener map is then scanned because one endpoint can stand under two keys, see
    // listen().
    ~LoopbackChannel() override {
        std::vector<std::uint64_t> ids;
        for (const auto& [peer, id] : _state->links) ids.push_back(id);
        for (auto id : ids) _hub->_end_link(id, _state.get());
        for (auto it = _hub->_listeners.begin(); it != _hub->_listeners.end();) {
            if (it->second.lock() == _state)
                it = _hub->_listeners.erase(it);
            else
                ++it;
        }
    }
    // The event carries the receiver's id for the link, not the sender's. If a listener already
    // gave id 1 to a first guest, a second guest knows the listener as 1 but is known there as 2:
    // its send(1) arrives as a MESSAGE from peer 2.
    bool send(PeerId peer, const std::string& text) override {
        auto it = _state->links.find(peer);
        if (it == _state->links.end()) return false;
        // at() throws on an unknown id; it relies on _end_link() removing the hub's entry and both
        // endpoints' entries together.
        const auto& link = _hub->_links.at(it->second);
        const bool from_a = link.a.lock() == _state;
        auto other = (from_a ? link.b : link.a).lock();
        if (!other) return false;
        other->queue.push_back(
            {ChannelEvent::Kind::MESSAGE, from_a ? link.b_peer : link.a_peer, text});
        if (_hub->tap) _hub->tap->push_back("C " + _state->network_address + " " + text);
        return true;
    }
    // Messages already queued on either side stay there and are still handed out by service().
    void disconnect(PeerId peer) override {
        auto it = _state->links.find(peer);
        if (it != _state->links.end()) _hub->_end_link(it->second, _state.get());
    }
    void service(std::vector<ChannelEvent>& out, std::size_t max_events) override {
        for (std::size_t i = 0; i < max_events && !_state->queue.empty(); ++i) {
            out.push_back(std::move(_state->queue.front()));
            _state->queue.pop_front();
        }
    }

    std::shared_ptr<LoopbackHub> _hub;
    std::shared_ptr<LoopbackHub::ChannelState> _state;
};

class LoopbackSocket : public DatagramSocket {
  public:
    LoopbackSocket(std::shared_ptr<LoopbackHub> hub,
                   std::shared_ptr<LoopbackHub::SocketState> state)
        : _hub(std::move(hub)), _state(std::move(state)) {}
    // Puts a separate copy into the queue of every bound socket that the address and port reach.
    // The sender is not excluded, so a broadcast to its own port comes back to it if it is bound
    // to 0.0.0.0.
    bool send_to(const std::string& ip, int port, const std::string& bytes) override {
        bool sent = false;
        const bool broadcast = ip == "255.255.255.255";
        const bool loopback = ip == "127.0.0.1";
        for (const auto& w : _hub->_sockets) {
            auto s = w.lock();
            if (!s || s->port != port) continue;
            bool reach = false;
            if (broadcast)
                reach = s->bind_ip == "0.0.0.0";
            else if (loopback)
                reach = s->network_address == _state->network_address &&
                        (s->bind_ip == "0.0.0.0" || s->bind_ip == "127.0.0.1");
            else
                reach = s->network_address == ip && (s->bind_ip == "0.0.0.0" || s->bind_ip == ip);
            if (!reach) continue;
            Datagram d;
            d.from_ip = loopback ? "127.0.0.1" : _state->network_address;
            d.from_port = _state->port;
            // The size is taken before the cut: 5 bytes sent to a socket with a buffer of 3 arrive
            // as 3 bytes with size 5.
            d.size = bytes.size();
            d.bytes = bytes.substr(0, s->buffer);
            s->queue.push_back(std::move(d));
            sent = true;
        }
        // Counts calls, not deliveries: a broadcast that reaches three sockets, or none, adds one.
        ++_hub->_datagrams_sent;
        if (_hub->tap) _hub->tap->push_back("D " + _state->network_address + " " + bytes);
        // A broadcast counts as sent even when nobody listens, while a single address without a
        // matching socket gives false.
        return sent || broadcast;
    }
    std::optional<Datagram> receive() override {
        if (_state->queue.empty()) return std::nullopt;
        Datagram d = std::move(_state->queue.front());
        _state->queue.pop_front();
        return d;
    }
    int local_port() const override { return _state->port; }
    // Removes its own entry and sweeps out expired ones. _state is still held at this point, so
    // the own entry can be locked and compared.
    ~LoopbackSocket() override {
        auto& v = _hub->_sockets;
        v.erase(std::remove_if(v.begin(), v.end(),
                               [this](const auto& w) {
                                   auto s = w.lock();
                                   return !s || s == _state;
                               }),
                v.end());
    }

  private:
    std::shared_ptr<LoopbackHub> _hub;
    std::shared_ptr<LoopbackHub::SocketState> _state;
};

LoopbackNetwork::LoopbackNetwork(std::shared_ptr<LoopbackHub> hub, std::string address)
    : _hub(std::move(hub)), _address(std::move(address)) {}

std::unique_ptr<MessageChannel> LoopbackNetwork::listen(const std::string& bind_ip, int port,
                                                        std::string* error) {
    const std::string ip = bind_ip == "0.0.0.0" ? _address : bind_ip;
    // operator[] makes an empty slot when there is none. A slot whose channel is gone locks to
    // null as well, so both count as free.
    auto& slot = _hub->_listeners[key(ip, port)];
    if (slot.lock()) {
        if (error) *error = "address in use";
        return nullptr;
    }
    auto state = std::make_shared<LoopbackHub::ChannelState>();
    state->network_address = _address;
    slot = state;
    if (bind_ip == "0.0.0.0") _hub->_listeners[key("127.0.0.1@" + _address, port)] = state;
    return std::make_unique<LoopbackChannel>(_hub, state);
}

// The outcome is already queued when this returns. Failure is not a null result: the caller gets a
// channel whose first event is FAILED, with peer 0 because no link was made.
std::unique_ptr<MessageChannel> LoopbackNetwork::connect(const std::string& ip, int port,
                                                         std::string* /*error*/) {
    auto state = std::make_shared<LoopbackHub::ChannelState>();
    state->network_address = _address;
    auto channel = std::make_unique<LoopbackChannel>(_hub, state);
    const std::string k = ip == "127.0.0.1" ? key("127.0.0.1@" + _address, port) : key(ip, port);
    auto it = _hub->_listeners.find(k);
    auto listener = it == _hub->_listeners.end() ? nullptr : it->second.lock();
    if (!listener) {
        state->queue.push_back({ChannelEvent::Kind::FAILED, 0, {}});
        return channel;
    }
    const std::uint64_t id = _hub->_next_link++;
    LoopbackHub::Link link;
    link.a = state;
    link.b = listener;
    // Each side numbers the link from its own counter, so the two ids can differ.
    link.a_peer = state->next_peer++;
    link.b_peer = listener->next_peer++;
    _hub->_links[id] = link;
    state->links[link.a_peer] = id;
    listener->links[link.b_peer] = id;
    // CONNECTED is queued on both sides before the channel is returned, so it comes ahead of any
    // message sent over this link.
    state->queue.push_back({ChannelEvent::Kind::CONNECTED, link.a_peer, {}});
    listener->queue.push_back({ChannelEvent::Kind::CONNECTED, link.b_peer, {}});
    return channel;
}

std::unique_ptr<DatagramSocket> LoopbackNetwork::bind_datagram(const std::string& bind_ip, int port,
                                                               int receive_buffer_bytes,
                                                               std::string* error) {
    // The counter belongs to the hub, so successive requests for port 0 get 40000, 40001 and so on
    // across all devices.
    if (port == 0) port = _hub->_next_ephemeral++;
    for (const auto& w : _hub->_sockets) {
        auto s = w.lock();
        // bind_ip plays no part in the clash test: one device can hold a port once, whichever
        // address it binds.
        if (s && s->network_address == _address && s->port == port) {
            if (error) *error = "address in use";
            return nullptr;
        }
    }
    auto state = std::make_shared<LoopbackHub::SocketState>();
    state->network_address = _address;
    state->bind_ip = bind_ip;
    state->port = port;
    // Raised to at least 1 before the cast, since a negative int would turn into a huge
    // std::size_t.
    state->buffer = static_cast<std::size_t>(std::max(1, receive_buffer_bytes));
    _hub->_sockets.push_back(state);
    return std::make_unique<LoopbackSocket>(_hub, state);
}

}  // namespace xq::net
