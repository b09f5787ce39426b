/*
 * Reads pixels and posts pointer events over one X connection, which the constructor opens and the
 * destructor closes. pixel() and grab() copy from the root window and decode through toRgb(),
 * which relies on the depth and red mask the constructor insists on. findWindow() answers in the
 * same root coordinates that grab() and movePointer() take. click() carries no position, so
 * movePointer() has to come first.
 */
#include "xscreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <memory>
#include <stdexcept>

namespace {

// XDestroyImage frees the pixel data along with the structure, so each image is released even when
// a caller throws.
struct ImageDeleter
{
    void operator()(XImage *image) const { XDestroyImage(image); }
};
using ImagePtr = std::unique_ptr<XImage, ImageDeleter>;

// The benchmark's X server is 24-bit TrueColor with red in the high byte.
QRgb toRgb(unsigned long value)
{
    // 0x336699 gives red 0x33, green 0x66 and blue 0x99; the masks drop any bits above red.
    return qRgb(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}

} // namespace

XScreen::XScreen() : display_(XOpenDisplay(nullptr))
{
    if (!display_)
        throw std::runtime_error("cannot open the X display named by DISPLAY");
    root_ = DefaultRootWindow(display_);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTest extension");
    const Visual *visual = DefaultVisual(display_, DefaultScreen(display_));
    if (DefaultDepth(display_, DefaultScreen(display_)) < 24 || visual->red_mask != 0xff0000)
        throw std::runtime_error("the X screen must be 24-bit TrueColor (Xvfb -screen 0 WxHx24)");
}

XScreen::~XScreen()
{
    XCloseDisplay(display_);
}

QString XScreen::displayName() const
{
    return QString::fromLocal8Bit(DisplayString(display_));
}

QSize XScreen::size() const
{
    const int screen = DefaultScreen(display_);
    return {DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}

QRgb XScreen::pixel(QPoint at) const
{
    ImagePtr image(XGetImage(display_, root_, at.x(), at.y(), 1, 1, AllPlanes, ZPixmap));
    if (!image)
        throw std::runtime_error("XGetImage failed");
    return toRgb(XGetPixel(image.get(), 0, 0));
}

QImage XScreen::grab(const QRect &area) const
{
    // The area must lie wholly on the screen, or the server answers with a BadMatch error.
    ImagePtr image(XGetImage(display_, root_, area.x(), area.y(), unsigned(area.width()),
                             unsigned(area.height()), AllPlanes, ZPixmap));
    if (!image)
        throw std::runtime_error("XGetImage failed");
    QImage result(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < area.width(); ++x)
            line[x] = toRgb(XGetPixel(image.get(), x, y));
    }
    return result;
}

std::optional<QRect> XScreen::findWindow(const std::string &title) const
{
    Window rootReturn = 0, parent = 0;
    Window *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, root_, &rootReturn, &parent, &children, &count))
        return std::nullopt;
    std::optional<QRect> found;
    // Only direct children of the root are examined, which makes their x and y root-relative.
    // XQueryTree lists them bottom to top, so among equal titles the lowest viewable window wins.
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        char *name = nullptr;
        if (XFetchName(display_, children[i], &name) && name) {
            if (title == name)
                found = QRect(attributes.x, attributes.y, attributes.width, attributes.height);
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

void XScreen::movePointer(QPoint to) const
{
    XTestFakeMotionEvent(display_, -1, to.x(), to.y(), CurrentTime);
    // Waits until the server has handled the motion, whereas click() only flushes its two events
    // and returns.
    XSync(display_, False);
}

void XScreen::click() const
{
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
}
