#include "consoleanswer.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace trimora {

namespace {

// A Windows program built for the desktop gets no console of its own. Started
// from one with its output not sent elsewhere, it answers on that console.
void reachParentConsole()
{
#ifdef _WIN32
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN)
        return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
#endif
}

} // namespace

int answerOnConsole(const ProgramOptions &options, const ProgramInfo &program)
{
    if (options.request() == ProgramOptions::Request::Play)
        return 0;
    reachParentConsole();
    const ProgramOptions::Answer answer = options.answer(program);
    // The C library's own streams: the C++ ones would cost a quarter of a megabyte to set up.
    std::FILE *stream = answer.stream == ProgramOptions::Answer::Stream::Out ? stdout : stderr;
    std::fwrite(answer.text.data(), 1, answer.text.size(), stream);
    std::fflush(stream);
    return answer.status;
}

} // namespace trimora
