#pragma once
// The network a LAN room needs, behind three small interfaces so the room's protocol runs
// the same over the real sockets and over the in-memory loopback of the tests:
//   MessageChannel  the reliable, ordered game channel (a host's listening endpoint or a
//                   guest's connection), one text per message
//   DatagramSocket  UDP datagrams for room discovery
//   Network         opens both and lists the machine's own addresses
// Nothing here blocks: the owner calls service() / receive() from its frame ticks, and
// all work per call is bounded so a flooding peer cannot hold the interface thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace xq::net {

// One connection of a channel; 0 is never a valid id.
using PeerId = std::uint32_t;

struct ChannelEvent {
    enum class Kind {
        CONNECTED,     // a connection is made (host: a new peer; guest: the host)
        FAILED,        // the guest's connection attempt failed
        DISCONNECTED,  // an established connection ended (closed by the peer or lost)
        MESSAGE,       // one text arrived
    };
    Kind kind = Kind::MESSAGE;
    PeerId peer = 0;
    std::string text;
};

class MessageChannel {
  public:
    virtual ~MessageChannel() = default;
    // Queues one text as one reliable, ordered unit for `peer`. False when the peer is not
    // connected or the text is longer than the channel carries.
    virtual bool send(PeerId peer, const std::string& text) = 0;
    // Closes one connection at once; no DISCONNECTED event follows for it.
    virtual void disconnect(PeerId peer) = 0;
    // Moves what happened since the last call into `out` (appended, in order), at most
    // `max_events` of them; the rest waits for the next call.
    virtual void service(std::vector<ChannelEvent>& out, std::size_t max_events) = 0;
};

struct Datagram {
    std::string from_ip;  // dotted IPv4 text
    int from_port = 0;
    // The payload as received. Datagrams longer than the socket's buffer arrive cut to it;
    // `size` is then the length the sender sent, so a receiver can drop them by size.
    std::string bytes;
    std::size_t size = 0;
};

class DatagramSocket {
  public:
    virtual ~DatagramSocket() = default;
    // Sends one datagram to an IPv4 address. "255.255.255.255" goes to the broadcast
    // address of every interface that has one (a plain limited broadcast fails on hosts
    // without a default route). False when nothing could be sent.
    virtual bool send_to(const std::string& ip, int port, const std::string& bytes) = 0;
    // The next waiting datagram, or nothing.
    virtual std::optional<Datagram> receive() = 0;
    // The local port (useful after binding port 0).
    virtual int local_port() const = 0;
};

class Network {
  public:
    virtual ~Network() = default;
    // A listening endpoint at bind_ip:port accepting connections on one channel. Nothing
    // on failure, with the reason in `error`.
    virtual std::unique_ptr<MessageChannel> listen(const std::string& bind_ip, int port,
                                                   std::string* error) = 0;
    // Starts connecting to ip:port; the outcome arrives as CONNECTED or FAILED.
    virtual std::unique_ptr<MessageChannel> connect(const std::string& ip, int port,
                                                    std::string* error) = 0;
    // A UDP socket bound at bind_ip:port (0: an ephemeral port) with broadcast enabled and
    // the given receive buffer.
    virtual std::unique_ptr<DatagramSocket> bind_datagram(const std::string& bind_ip, int port,
                                                          int receive_buffer_bytes,
                                                          std::string* error) = 0;
    // The machine's IPv4 addresses (loopback excluded), dotted.
    virtual std::vector<std::string> local_ipv4_addresses() = 0;
};

}  // namespace xq::net
