#pragma once

#include "programoptions.h"

namespace trimora {

// Answers a request other than Play on the program's standard output and error, and returns the
// exit status. The C++ streams it writes through are made only here, so that a program started
// to be played never sets them up: their set-up alone costs a quarter of a megabyte.
int answerOnConsole(const ProgramOptions &options, const ProgramInfo &program);

} // namespace trimora
