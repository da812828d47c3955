// Discovery datagrams over POSIX UDP sockets, non-blocking, and the interface addresses
// from getifaddrs.
#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/net/system_network.h"

namespace xq::net {
namespace {

// INET_ADDRSTRLEN has room for the longest dotted address and its terminator. The zeroed buffer
// reads as an empty string if the conversion fails.
std::string dotted(const in_addr& a) {
    char buf[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, buf, sizeof buf);
    return buf;
}

// Owns the descriptor from construction on and closes it when destroyed.
class UdpSocket : public DatagramSocket {
  public:
    UdpSocket(int fd, std::size_t buffer) : _fd(fd), _buffer(buffer) {}
    ~UdpSocket() override { ::close(_fd); }

    bool send_to(const std::string& ip, int port, const std::string& bytes) override {
        // Checked before the 16-bit cast below, which would turn 65537 into port 1.
        if (port < 1 || port > 65535) return false;
        std::vector<std::string> targets;
        if (ip == "255.255.255.255") {
            // The interfaces are listed anew for each broadcast, so a network that came or went
            // since the last one is taken into account. With no usable interface the limited
            // broadcast is tried instead.
            targets = interface_broadcast_addresses();
            if (targets.empty()) targets.push_back(ip);
        } else {
            targets.push_back(ip);
        }
        bool sent = false;
        for (const std::string& t : targets) {
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(static_cast<std::uint16_t>(port));
            // Only dotted IPv4 text parses; a host name is skipped, leaving the result false.
            if (inet_pton(AF_INET, t.c_str(), &to.sin_addr) != 1) continue;
            const ssize_t n = ::sendto(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL,
                                       reinterpret_cast<const sockaddr*>(&to), sizeof to);
            // One target that took the whole payload is enough, and a failing interface does not
            // stop the others. The socket does not block, so a send that would have to wait counts
            // as a failure.
            sent = sent || n == static_cast<ssize_t>(bytes.size());
        }
        return sent;
    }

    std::optional<Datagram> receive() override {
        std::string& buf = _scratch;
        buf.resize(_buffer);
        sockaddr_in from{};
        socklen_t len = sizeof from;
        // MSG_TRUNC: the return value is the datagram's full length even when it was cut.
        const ssize_t n = ::recvfrom(_fd, buf.data(), buf.size(), MSG_TRUNC,
                                     reinterpret_cast<sockaddr*>(&from), &len);
        // An empty queue shows up as an error on a non-blocking socket and ends here, like any
        // other receive error. An empty datagram returns 0 and is still delivered, with size 0.
        if (n < 0) return std::nullopt;
        Datagram d;
        d.size = static_cast<std::size_t>(n);
        // With MSG_TRUNC, n can exceed the buffer: 1500 bytes arriving in a buffer of 1200 give
        // size 1500 and 1200 bytes of text. Without std::min the copy would read past the end.
        d.bytes.assign(buf.data(), std::min(d.size, buf.size()));
        d.from_ip = from.sin_family == AF_INET ? dotted(from.sin_addr) : "";
        d.from_port = ntohs(from.sin_port);
        return d;
    }

    // Asks the kernel, so it gives the real port after binding port 0; 0 means the query failed.
    int local_port() const override {
        sockaddr_in a{};
        socklen_t len = sizeof a;
        if (::getsockname(_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return 0;
        return ntohs(a.sin_port);
    }

  private:
    int _fd;
    std::size_t _buffer;
    std::string _scratch;  // one receive buffer, reused
};

}  // namespace

std::vector<std::string> interface_broadcast_addresses() {
    std::vector<std::string> out;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return out;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_BROADCAST)) continue;
        if (i->ifa_flags & IFF_LOOPBACK) continue;
        if (!i->ifa_broadaddr) continue;
        const std::string b = dotted(reinterpret_cast<sockaddr_in*>(i->ifa_broadaddr)->sin_addr);
        // Interfaces can share a broadcast address; listing it once keeps send_to() from sending
        // the same datagram there twice.
        if (std::find(out.begin(), out.end(), b) == out.end()) out.push_back(b);
    }
    ::freeifaddrs(list);
    return out;
}

std::vector<std::string> SystemNetwork::local_ipv4_addresses() {
    std::vector<std::string> out;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return out;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // getifaddrs gives one entry per interface address, of any family, and ifa_addr may be
        // null.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        if (i->ifa_flags & IFF_LOOPBACK) continue;
        const std::string a = dotted(reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr);
        if (std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
    }
    ::freeifaddrs(list);
    return out;
}

std::unique_ptr<DatagramSocket> SystemNetwork::bind_datagram(const std::string& bind_ip, int port,
                                                             int receive_buffer_bytes,
                                                             std::string* error) {
    auto fail = [&](int fd) -> std::unique_ptr<DatagramSocket> {
        // The error text is taken before close(), which may overwrite errno.
        if (error) *error = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return nullptr;
    };
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<std::uint16_t>(port));
    if (port < 0 || port > 65535 || inet_pton(AF_INET, bind_ip.c_str(), &at.sin_addr) != 1) {
        // inet_pton does not set errno for malformed text, and the port test never does, so fail()
        // needs a value to report.
        errno = EINVAL;
        return fail(-1);
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return fail(fd);
    // Without SO_BROADCAST the kernel refuses to send to a broadcast address.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer_bytes, sizeof receive_buffer_bytes);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) return fail(fd);
    // Bounds only the buffer that receive() reads into: a request for 1000000 gives 65536, more
    // than any UDP payload over IPv4, and 0 gives 1.
    const std::size_t buffer = static_cast<std::size_t>(std::clamp(receive_buffer_bytes, 1, 65536));
    return std::make_unique<UdpSocket>(fd, buffer);
}

}  // namespace xq::net
