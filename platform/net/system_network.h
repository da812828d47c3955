#pragma once
// SystemNetwork: the real Network. The game channel is an ENet host (one channel, reliable
// and ordered, two peer slots so that a second device can be told "no" instead of hanging
// on a full host), serviced without waiting from the owner's frame ticks; discovery uses
// plain POSIX UDP sockets, and broadcasts go to every interface's broadcast address.
#include <cstddef>

#include "platform/net/network.h"

namespace xq::net {

class SystemNetwork : public Network {
  public:
    // Largest message text the channel carries; ENet drops longer packets before they are
    // reassembled, so a peer cannot make this side buffer more.
    static constexpr std::size_t MAX_MESSAGE_BYTES = 32768;

    std::unique_ptr<MessageChannel> listen(const std::string& bind_ip, int port,
                                           std::string* error) override;
    std::unique_ptr<MessageChannel> connect(const std::string& ip, int port,
                                            std::string* error) override;
    std::unique_ptr<DatagramSocket> bind_datagram(const std::string& bind_ip, int port,
                                                  int receive_buffer_bytes,
                                                  std::string* error) override;
    std::vector<std::string> local_ipv4_addresses() override;
};

// Broadcast addresses of the interfaces that have one, dotted.
std::vector<std::string> interface_broadcast_addresses();

}  // namespace xq::net
