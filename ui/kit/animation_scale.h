#pragma once
// One global factor for every animation duration of the interface. 1.0 in the game;
// GUI tests set 0 so that every animation ends as soon as it starts.
namespace xq::ui {

double animation_scale();
void set_animation_scale(double factor);  // negative values count as 0

// A duration in seconds after the global factor.
inline double scaled_seconds(double seconds) {
    return seconds * animation_scale();
}

}  // namespace xq::ui
