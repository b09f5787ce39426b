#pragma once

#include <chrono>

// Only a guard against a hang: every wait of the music tests ends long before it unless the
// player is stuck. Under ThreadSanitizer everything runs many times slower, and opening a sound
// device through ALSA's configuration most of all, by seconds when the machine is busy.
#ifdef TRIMORA_SANITIZE_THREADS
constexpr std::chrono::seconds patience{60};
#else
constexpr std::chrono::seconds patience{10};
#endif
