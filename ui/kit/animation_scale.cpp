/*
 * Holds one process-wide factor in an atomic; relaxed order is enough because no other data is
 * published with it.
 */
#include "ui/kit/animation_scale.h"

#include <atomic>

namespace xq::ui {
namespace {
std::atomic<double> g_scale{1.0};
}

double animation_scale() {
    return g_scale.load(std::memory_order_relaxed);
}

void set_animation_scale(double factor) {
    // NaN fails the comparison too, so it is stored as 0.
    g_scale.store(factor > 0.0 ? factor : 0.0, std::memory_order_relaxed);
}

}  // namespace xq::ui
