#pragma once

#include "programoptions.h"

namespace trimora {

// Prints the answer to a request other than Play on the program's standard output or error, and
// returns the exit status.
int answerOnConsole(const ProgramOptions &options, const ProgramInfo &program);

} // namespace trimora
