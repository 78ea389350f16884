// Frame time, sampled once at the start of every frame.
#pragma once

namespace engine {

struct Time {
  double delta = 0;          // this frame's duration in scaled seconds (unscaled × scale)
  double unscaledDelta = 0;  // this frame's duration in real (or fixed-step) seconds
  double scale = 1;          // time scale; 0 freezes scaled time (pause), per-frame work goes on
  double now = 0;            // scaled seconds since the first frame began
  double unscaledNow = 0;    // unscaled seconds since the first frame began
  long long frame = 0;       // frames begun so far; the first frame is 1
};

}  // namespace engine
