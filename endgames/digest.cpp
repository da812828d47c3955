/*
 * Turns bytes into lower-case hexadecimal text: each public function fills a buffer through
 * libcrypto and passes it to one shared encoder, and a failed library call comes back as an empty
 * string.
 */
#include "endgames/digest.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

namespace xq::endgame_digest {

namespace {

std::string hex(const unsigned char* data, std::size_t size) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out(2 * size, '0');
    for (std::size_t i = 0; i < size; ++i) {
        // High four bits first, so byte 0x2f becomes "2f".
        out[2 * i] = DIGITS[data[i] >> 4];
        out[2 * i + 1] = DIGITS[data[i] & 0x0f];
    }
    return out;
}

}  // namespace

std::string sha256_hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
        return "";
    }
    return hex(digest, size);
}

std::string random_hex(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    // A zero count skips the source and also gives "".
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) return "";
    return hex(bytes.data(), count);
}

}  // namespace xq::endgame_digest
