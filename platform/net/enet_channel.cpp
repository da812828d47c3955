// The game channel over ENet. Each peer gets a small id of our own (ENet reuses its peer
// structures), kept in peer->data. service() never waits: enet_host_service with a zero
// timeout, repeated until nothing is left or the event budget is spent.
#include <enet/enet.h>

#include <mutex>

#include "platform/net/system_network.h"

namespace xq::net {
namespace {

// What one side of the channel may have buffered: reassembly of one message and the
// queue of received messages waiting for service().
constexpr std::size_t MAX_WAITING_BYTES = 1u << 20;
// Lost-link detection: a peer that acknowledges nothing for this long is gone.
constexpr enet_uint32 TIMEOUT_MINIMUM_MS = 3000;
constexpr enet_uint32 TIMEOUT_MAXIMUM_MS = 8000;

// Initialises ENet on the first call only and remembers the outcome, so a failure is final for the
// process. call_once makes concurrent first callers wait for that outcome.
bool enet_ready() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = enet_initialize() == 0; });
    return ok;
}

class EnetChannel : public MessageChannel {
  public:
    // Takes ownership of the host, which the destructor destroys.
    explicit EnetChannel(ENetHost* host) : _host(host) {
        _host->maximumPacketSize = SystemNetwork::MAX_MESSAGE_BYTES;
        _host->maximumWaitingData = MAX_WAITING_BYTES;
    }
    // Tells peers at once that the channel is going, so they need not wait for their own timeout.
    // The host is destroyed last because the peer structures live inside it.
    ~EnetChannel() override {
        for (std::size_t i = 0; i < _host->peerCount; ++i) {
            ENetPeer* p = &_host->peers[i];
            if (p->state != ENET_PEER_STATE_DISCONNECTED) enet_peer_disconnect_now(p, 0);
        }
        enet_host_flush(_host);
        enet_host_destroy(_host);
    }

    // True means the message was queued for reliable delivery, not that it has arrived.
    bool send(PeerId peer, const std::string& text) override {
        ENetPeer* p = _find(peer);
        if (!p || p->state != ENET_PEER_STATE_CONNECTED) return false;
        if (text.size() > SystemNetwork::MAX_MESSAGE_BYTES) return false;
        ENetPacket* packet =
            enet_packet_create(text.data(), text.size(), ENET_PACKET_FLAG_RELIABLE);
        if (!packet) return false;
        if (enet_peer_send(p, 0, packet) < 0) {
            // ENet owns the packet only after a successful send; on failure it is still ours to
            // free.
            enet_packet_destroy(packet);
            return false;
        }
        // Sends now; otherwise the packet would wait for the next service() call.
        enet_host_flush(_host);
        return true;
    }

    void disconnect(PeerId peer) override {
        if (ENetPeer* p = _find(peer)) {
            // Clearing the id first makes later sends to it fail. enet_peer_disconnect_now raises
            // no local event, so the caller gets no DISCONNECTED for a peer it dropped itself.
            p->data = nullptr;
            enet_peer_disconnect_now(p, 0);
        }
    }

    void service(std::vector<ChannelEvent>& out, std::size_t max_events) override {
        ENetEvent ev;
        std::size_t n = 0;
        // The budget counts ENet events, including those that add nothing to `out`. An ENet error
        // (a negative result) ends the loop just as an empty queue does.
        while (n < max_events && enet_host_service(_host, &ev, 0) > 0) {
            switch (ev.type) {
                case ENET_EVENT_TYPE_CONNECT: {
                    // Each connection gets a fresh id even in a reused slot: if peer 1 leaves and
                    // the next guest takes its place as 2, a late send to 1 finds nobody.
                    const PeerId id = _next_id++;
                    ev.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
                    // Set for each connection because ENet restores its default timeouts when it
                    // resets a peer. The 0 keeps ENet's default retry limit.
                    enet_peer_timeout(ev.peer, 0, TIMEOUT_MINIMUM_MS, TIMEOUT_MAXIMUM_MS);
                    out.push_back({ChannelEvent::Kind::CONNECTED, id, {}});
                    ++n;
                    break;
                }
                case ENET_EVENT_TYPE_DISCONNECT: {
                    // The id must be read before it is cleared. An id of 0 means the peer never
                    // reached CONNECT, so with an attempt pending this is reported as FAILED.
                    const PeerId id = _id_of(ev.peer);
                    ev.peer->data = nullptr;
                    if (id != 0)
                        out.push_back({ChannelEvent::Kind::DISCONNECTED, id, {}});
                    else if (_connecting)
                        out.push_back({ChannelEvent::Kind::FAILED, 0, {}});
                    _connecting = false;
                    ++n;
                    break;
                }
                case ENET_EVENT_TYPE_RECEIVE: {
                    const PeerId id = _id_of(ev.peer);
                    if (id != 0 && ev.channelID == 0)
                        out.push_back({ChannelEvent::Kind::MESSAGE, id,
                                       std::string(reinterpret_cast<const char*>(ev.packet->data),
                                                   ev.packet->dataLength)});
                    // A received packet is ours to free, whether or not it was passed on; the
                    // event holds its own copy of the bytes.
                    enet_packet_destroy(ev.packet);
                    ++n;
                    break;
                }
                case ENET_EVENT_TYPE_NONE:
                    break;
            }
            if (ev.type == ENET_EVENT_TYPE_CONNECT) _connecting = false;
        }
    }

    // True from connect() until the first connect or disconnect event; it stays false on a
    // listening channel.
    bool _connecting = false;

  private:
    // The data pointer holds the number itself and must never be dereferenced; null reads as id 0,
    // meaning no id.
    static PeerId _id_of(ENetPeer* p) {
        return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(p->data));
    }
    ENetPeer* _find(PeerId id) {
        // Without this check, 0 would match the first slot that has no id.
        if (id == 0) return nullptr;
        for (std::size_t i = 0; i < _host->peerCount; ++i)
            if (_id_of(&_host->peers[i]) == id) return &_host->peers[i];
        return nullptr;
    }
    ENetHost* _host;
    PeerId _next_id = 1;
};

bool parse_address(const std::string& ip, int port, ENetAddress& out) {
    // Checked before the cast, which would wrap 65536 to 0. Port 0 itself passes; when binding, it
    // lets the system choose a port.
    if (port < 0 || port > 65535) return false;
    out.port = static_cast<enet_uint16>(port);
    if (ip == "0.0.0.0") {
        out.host = ENET_HOST_ANY;
        return true;
    }
    return enet_address_set_host_ip(&out, ip.c_str()) == 0;
}

}  // namespace

std::unique_ptr<MessageChannel> SystemNetwork::listen(const std::string& bind_ip, int port,
                                                      std::string* error) {
    ENetAddress address;
    if (!enet_ready() || !parse_address(bind_ip, port, address)) {
        if (error) *error = "invalid address";
        return nullptr;
    }
    // Two slots: the guest and one more, so a further device is accepted by ENet and then
    // closed at once by the room instead of retrying against a full host.
    ENetHost* host = enet_host_create(&address, 2, 1, 0, 0);
    if (!host) {
        if (error) *error = "cannot bind the game port";
        return nullptr;
    }
    return std::make_unique<EnetChannel>(host);
}

std::unique_ptr<MessageChannel> SystemNetwork::connect(const std::string& ip, int port,
                                                       std::string* error) {
    ENetAddress address;
    if (!enet_ready() || !parse_address(ip, port, address)) {
        if (error) *error = "invalid address";
        return nullptr;
    }
    // No local address is given, so this host accepts no incoming connections; its single slot is
    // for the outgoing peer.
    ENetHost* host = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!host) {
        if (error) *error = "cannot open a socket";
        return nullptr;
    }
    // Wrapped before connecting, so the early return below also destroys the host.
    auto channel = std::make_unique<EnetChannel>(host);
    ENetPeer* peer = enet_host_connect(host, &address, 1, 0);
    if (!peer) {
        if (error) *error = "cannot start connecting";
        return nullptr;
    }
    // These limits cover the attempt as well: an unanswered connect request ends as FAILED after
    // roughly 8 seconds at most, provided service() keeps being called.
    enet_peer_timeout(peer, 0, TIMEOUT_MINIMUM_MS, TIMEOUT_MAXIMUM_MS);
    channel->_connecting = true;
    // Sends the connect request now. The returned channel is not connected yet; service() later
    // reports CONNECTED or FAILED.
    enet_host_flush(host);
    return channel;
}

}  // namespace xq::net
