// A Weston module of the Wayland tests: at SIGUSR1 it asks every window on
// the desktop to close, as a click on the close button of its frame would.
// A headless Weston has no seat to click with, and its shells take no such
// request from a client, so a test could not close a program otherwise.
#include <libweston/libweston.h>
// libweston-desktop was a library of its own up to Weston 10, and is a part
// of libweston since.
#if __has_include(<libweston/desktop.h>)
#include <libweston/desktop.h>
#else
#include <libweston-desktop/libweston-desktop.h>
#endif

#include <algorithm>
#include <csignal>
#include <vector>

namespace {

int closeEveryWindow(int /*signal*/, void *data)
{
    auto *compositor = static_cast<weston_compositor *>(data);
    std::vector<weston_desktop_surface *> windows;
    weston_layer *layer = nullptr;
    wl_list_for_each(layer, &compositor->layer_list, link)
    {
        weston_view *view = nullptr;
        wl_list_for_each(view, &layer->view_list.link, layer_link.link)
        {
            if (!weston_surface_is_desktop_surface(view->surface))
                continue;
            weston_desktop_surface *window = weston_surface_get_desktop_surface(view->surface);
            // A window may be shown by more than one view; ask it once.
            if (std::find(windows.begin(), windows.end(), window) == windows.end())
                windows.push_back(window);
        }
    }
    for (weston_desktop_surface *window : windows)
        weston_desktop_surface_close(window);
    weston_log("close-windows: asked %zu window(s) to close\n", windows.size());
    return 0;
}

} // namespace

extern "C" WL_EXPORT int wet_module_init(weston_compositor *compositor, int * /*argc*/,
                                         char * /*argv*/[])
{
    wl_event_loop *loop = wl_display_get_event_loop(compositor->wl_display);
    // Not SIGUSR2: Weston 14 ends at that one.
    return wl_event_loop_add_signal(loop, SIGUSR1, closeEveryWindow, compositor) ? 0 : -1;
}
