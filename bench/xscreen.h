#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

#include <optional>
#include <string>

struct _XDisplay; // NOLINT(bugprone-reserved-identifier): Xlib's own name for Display

// The X server as a program outside the window sees it: pixels read back from
// the root window, top-level windows found by title, and clicks made with the
// XTest extension.
class XScreen
{
public:
    XScreen();
    ~XScreen();
    XScreen(const XScreen &) = delete;
    XScreen &operator=(const XScreen &) = delete;

    QString displayName() const;
    QSize size() const;

    QRgb pixel(QPoint at) const;
    QImage grab(const QRect &area) const;

    // The root-relative rectangle of a viewable top-level window with this
    // title, if one exists.
    std::optional<QRect> findWindow(const std::string &title) const;

    void movePointer(QPoint to) const;
    // Presses and releases the left button at the pointer's place.
    void click() const;

private:
    _XDisplay *display_ = nullptr;
    unsigned long root_ = 0;
};
