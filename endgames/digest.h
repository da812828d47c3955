#pragma once
// The two cryptographic helpers of the endgame store, both from OpenSSL's libcrypto: the
// SHA-256 digest that keys positions and checks share codes, and the strong random bytes
// behind custom record ids (ids must not repeat across devices that exchange codes).
#include <cstddef>
#include <string>
#include <string_view>

namespace xq::endgame_digest {

// SHA-256 of `bytes` as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);

// `count` bytes from the cryptographically strong source, hex-encoded in lower case;
// "" when the source fails (the caller then refuses to create the record).
std::string random_hex(std::size_t count);

}  // namespace xq::endgame_digest
