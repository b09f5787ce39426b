#include "pulseprobe.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace trimora {

#ifdef _WIN32

bool pulseServerAnswers()
{
    return true;
}

#else

namespace {

// libpulse is SDL's business and no build dependency of ours: its few entry points come from the
// library that SDL loads too, declared as its header does.
struct PulseLibrary
{
    using Loop = void;
    using Api = void;
    using Context = void;
    enum State { Unconnected, Connecting, Authorizing, SettingName, Ready, Failed, Terminated };

    Loop *(*loopNew)() = nullptr;
    Api *(*loopApi)(Loop *) = nullptr;
    int (*loopIterate)(Loop *, int block, int *result) = nullptr;
    void (*loopFree)(Loop *) = nullptr;
    Context *(*contextNew)(Api *, const char *name) = nullptr;
    int (*contextConnect)(Context *, const char *server, int flags, const void *spawn) = nullptr;
    int (*contextState)(const Context *) = nullptr;
    void (*contextDisconnect)(Context *) = nullptr;
    void (*contextUnref)(Context *) = nullptr;

    bool loaded = false;

    PulseLibrary()
    {
        // Kept for the whole run, as SDL keeps its own.
        void *library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        loaded = library && take(library, loopNew, "pa_mainloop_new") &&
                 take(library, loopApi, "pa_mainloop_get_api") &&
                 take(library, loopIterate, "pa_mainloop_iterate") &&
                 take(library, loopFree, "pa_mainloop_free") &&
                 take(library, contextNew, "pa_context_new") &&
                 take(library, contextConnect, "pa_context_connect") &&
                 take(library, contextState, "pa_context_get_state") &&
                 take(library, contextDisconnect, "pa_context_disconnect") &&
                 take(library, contextUnref, "pa_context_unref");
    }

    template <typename Function>
    static bool take(void *library, Function &function, const char *name)
    {
        function = reinterpret_cast<Function>(dlsym(library, name));
        return function != nullptr;
    }
};

const PulseLibrary &pulse()
{
    static const PulseLibrary library;
    return library;
}

} // namespace

bool pulseServerAnswers()
{
    const PulseLibrary &pa = pulse();
    if (!pa.loaded)
        return true;
    PulseLibrary::Loop *loop = pa.loopNew();
    if (!loop)
        return true;
    bool answers = false;
    if (PulseLibrary::Context *context = pa.contextNew(pa.loopApi(loop), "Trimora")) {
        // The server SDL would find, found as SDL finds it: no server named, no flags.
        if (pa.contextConnect(context, nullptr, 0, nullptr) >= 0) {
            int state = pa.contextState(context);
            // Waits as long as SDL would: a server that takes the connection and never answers
            // holds this try, not the next one.
            while (state > PulseLibrary::Unconnected && state < PulseLibrary::Ready &&
                   pa.loopIterate(loop, 1, nullptr) >= 0)
                state = pa.contextState(context);
            answers = state == PulseLibrary::Ready;
            pa.contextDisconnect(context);
        }
        pa.contextUnref(context);
    }
    pa.loopFree(loop);
    return answers;
}

#endif

} // namespace trimora
