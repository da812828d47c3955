#pragma once
// LoopbackNetwork: an in-memory Network for tests. Several LoopbackNetworks sharing one
// LoopbackHub behave like devices on one local network, each with its own address:
// channels connect by address and port, datagrams reach sockets by address, 127.0.0.1
// (the same device) or broadcast. Everything is queued and handed out by service() and
// receive(), so a test in virtual time sees the same ordering as the real transports.
// cut_links() ends every connection on both sides, like a pulled cable.
#include <deque>
#include <map>
#include <memory>

#include "platform/net/network.h"

namespace xq::net {

class LoopbackHub {
  public:
    // Ends every channel connection; both ends see DISCONNECTED.
    void cut_links();
    // Datagrams sent so far (for tests that check nothing was sent).
    std::size_t datagrams_sent() const { return _datagrams_sent; }
    // Every channel message and datagram that passes, in order, when set (seed corpora are
    // recorded from real rooms this way): "C <sender address> <text>" for channel texts,
    // "D <sender address> <bytes>" for datagrams.
    std::vector<std::string>* tap = nullptr;

    struct ChannelState;
    struct SocketState;

  private:
    friend class LoopbackNetwork;
    friend class LoopbackChannel;
    friend class LoopbackSocket;
    struct Link {
        std::weak_ptr<ChannelState> a, b;
        PeerId a_peer = 0, b_peer = 0;  // the id each side knows the link by
    };
    std::uint64_t _next_link = 1;
    std::map<std::uint64_t, Link> _links;
    std::map<std::string, std::weak_ptr<ChannelState>> _listeners;  // "addr:port"
    std::vector<std::weak_ptr<SocketState>> _sockets;
    int _next_ephemeral = 40000;
    std::size_t _datagrams_sent = 0;

    void _end_link(std::uint64_t id, const ChannelState* closer);
};

class LoopbackNetwork : public Network {
  public:
    LoopbackNetwork(std::shared_ptr<LoopbackHub> hub, std::string address);
    std::unique_ptr<MessageChannel> listen(const std::string& bind_ip, int port,
                                           std::string* error) override;
    std::unique_ptr<MessageChannel> connect(const std::string& ip, int port,
                                            std::string* error) override;
    std::unique_ptr<DatagramSocket> bind_datagram(const std::string& bind_ip, int port,
                                                  int receive_buffer_bytes,
                                                  std::string* error) override;
    std::vector<std::string> local_ipv4_addresses() override { return {_address}; }
    const std::string& address() const { return _address; }

  private:
    std::shared_ptr<LoopbackHub> _hub;
    std::string _address;
};

}  // namespace xq::net
