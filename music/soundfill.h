#pragma once

#include "mp3stream.h"

#include <atomic>
#include <cstddef>
#include <functional>

namespace trimora {

// What the sound device is given at each buffer it asks for: the stream at the volume it is
// given, 0 to 100, played again from its beginning each time it ends for as long as `playEnded`
// says so, and silence after that. No device of its own, so that anything can ask.
class SoundFill
{
public:
    // Given whether the stream could play once more (it gave sound and went back to its
    // beginning), `playEnded` says whether it does; one that cannot is over whatever it says.
    SoundFill(Mp3Stream &stream, const std::atomic<int> &volume,
              std::function<bool(bool canPlayAgain)> playEnded);

    // Fills all `size` bytes. While `deviceLost`, the stream waits where it is and only silence
    // comes: the play that the loss cuts short is not counted.
    void fill(unsigned char *out, std::size_t size, bool deviceLost = false);
    // No more plays are due.
    bool over() const { return over_; }

private:
    Mp3Stream &stream_;
    const std::atomic<int> &volume_;
    const std::function<bool(bool)> playEnded_;
    bool over_ = false;
    bool playHeard_ = false; // the play in progress has given sound
};

} // namespace trimora
