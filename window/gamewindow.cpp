#include "gamewindow.h"
#include "belowboardmessagebox.h"
#include "cells.h"
#include "gameform.h"
#include "inwindowmessagebox.h"
#include "programresources.h"
#include "tabchain.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>

namespace trimora {
namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

GameWindow::GameWindow(const WindowLayout &layout, Modul &state, RandomSource &random,
                       OccupiedMessages occupied, QWidget *parent)
    : QWidget(parent), photo_(kBackgroundPhoto), grid_(this, layout.grid),
      board_(toPixels(cellRect(layout.grid, 1, 1)).united(toPixels(cellRect(layout.grid, 3, 3)))),
      game_(state, *this, random, std::move(occupied)),
      messagesInWindow_(InWindowMessageBox::neededOn(QGuiApplication::platformName()))
{
    // Both editions' forms go by this name.
    setObjectName(QString::fromUtf8(kFormName));
    setWindowTitle(QString::fromUtf8(kWindowTitle));
    // Qt decodes every size of a window's icon when the window is first shown;
    // the icon can follow the first frame by a few milliseconds instead. Title
    // bars and task switchers draw at most 128 pixels; a 256-pixel one would be
    // kept decoded for the whole run, a quarter of a megabyte, for nobody.
    connect(this, &GameWindow::firstFrameShown, this, [this] { setWindowIcon(programIcon(128)); });
    setAccessibleName(QString::fromUtf8(kWindowTitle));
    setAccessibleDescription(QString::fromUtf8(kWindowDescription));
    // Every pixel is painted: the photograph, and the button face beyond it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(toPixels(layout.client));

    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column) {
            connect(cell(row, column), &QPushButton::clicked, this, [this, row, column] {
                if (!messageOpen_)
                    game_.click(row, column);
            });
        }
    }
    setTabChain(cells());
    // The first control in Tab order has the focus when the window first shows.
    cell(1, 1)->setFocus();
}

void GameWindow::followTabOrder(const std::vector<std::string> &order)
{
    QList<QWidget *> chain;
    for (const std::string &name : order) {
        auto *control =
            findChild<QWidget *>(QString::fromStdString(name), Qt::FindDirectChildrenOnly);
        Q_ASSERT(control);
        chain << control;
    }
    setTabChain(chain);
}

void GameWindow::setCaption(int row, int column, std::string_view caption)
{
    grid_.setCaption(row, column, fromUtf8(caption));
}

void GameWindow::showMessage(std::string_view text, std::string_view title)
{
    const QScopedValueRollback open(messageOpen_, true);
    if (messagesInWindow_) {
        InWindowMessageBox box(fromUtf8(title), fromUtf8(text), board_, this);
        box.exec();
    } else {
        BelowBoardMessageBox box(fromUtf8(title), fromUtf8(text), board_, this);
        box.exec();
    }
}

void GameWindow::place(QWidget *control, const TwipsRect &rect)
{
    control->setGeometry(toPixels(rect));
}

void GameWindow::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Natural size, one image pixel to one logical pixel, never stretched or
    // tiled. On a high-DPI screen each pixel becomes a clean block of device
    // pixels: a smoothed upscale of a 96-dpi photograph only blurs it.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(0, 0, photo_);
    const QRegion beyond =
        event->region().subtracted(QRect(QPoint(0, 0), photo_.deviceIndependentSize().toSize()));
    for (const QRect &rect : beyond)
        painter.fillRect(rect, palette().button());

    // Queued, so it comes after Qt has flushed this frame to the screen.
    if (!painted_) {
        painted_ = true;
        QMetaObject::invokeMethod(this, &GameWindow::firstFrameShown, Qt::QueuedConnection);
    }
}

} // namespace trimora
