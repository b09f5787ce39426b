#pragma once

#include <optional>

// How many playback streams the PulseAudio server named by the environment
// has, or nothing when no server answers.
std::optional<int> soundServerStreams();
