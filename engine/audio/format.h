// The one format that everything is mixed in: every clip is converted to it when it loads, and
// the device (or the silent mixer) consumes it.
#pragma once

namespace engine::audio {

// Sample frames per second. At the 60 Hz fixed step of headless runs a frame is exactly 800
// sample frames, so clip ends land on frame boundaries without rounding drift.
inline constexpr int mixRate = 48000;
// Interleaved left/right, 32-bit float, nominal range [-1, 1].
inline constexpr int mixChannels = 2;

}  // namespace engine::audio
