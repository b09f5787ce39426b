#pragma once

namespace trimora {

// Whether the PulseAudio server that SDL would talk to takes a client: a connection made and
// closed again on this thread, with nothing left behind. SDL 2.32 leaves a thread, a socket and a
// locked main loop behind each time a server takes the connection and then fails it (one that
// closes it, refuses the client, is not a sound server at all), and a player that tries again
// every half second would pile them up. True when libpulse is not there: SDL cannot use the
// server then either, and says so itself.
bool pulseServerAnswers();

} // namespace trimora
