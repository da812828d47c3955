/*
 * Converts decibels to an amplitude factor: -40 dB gives 0.01.
 */
#include "platform/audio_backend.h"

#include <cmath>

namespace xq {

double db_to_linear(double db) {
    return std::pow(10.0, db / 20.0);
}

}  // namespace xq
