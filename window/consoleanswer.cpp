#include "consoleanswer.h"

#include <ext/stdio_filebuf.h>

#include <cstdio>
#include <ostream>

namespace trimora {

int answerOnConsole(const ProgramOptions &options, const ProgramInfo &program)
{
    // Over the C library's own streams, so that whatever else writes there keeps its order.
    __gnu_cxx::stdio_filebuf<char> outBuffer(stdout, std::ios::out);
    __gnu_cxx::stdio_filebuf<char> errBuffer(stderr, std::ios::out);
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    const int status = options.answer(program, out, err);
    out.flush();
    err.flush();
    return status;
}

} // namespace trimora
