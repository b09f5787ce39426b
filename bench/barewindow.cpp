#include "barewindow.h"

#include <QPainter>
#include <QPushButton>

namespace {

struct Geometry
{
    QSize window;
    int gridLeft;
};

Geometry geometryOf(BareWindow::Layout layout)
{
    if (layout == BareWindow::Layout::Full)
        return {{666, 496}, 264};
    return {{443, 357}, 184};
}

constexpr int gridTop = 64;
constexpr int cellSize = 47;
constexpr int cellPitch = 48;

} // namespace

BareWindow::BareWindow(Layout layout, QWidget *parent)
    : QWidget(parent), photo_(QStringLiteral(":/trimora/photo.jpg"))
{
    const Geometry geometry = geometryOf(layout);
    setWindowTitle(QStringLiteral("Trimora"));
    resize(geometry.window);

    const QFont captionFont(QStringLiteral("Times New Roman"), 12, QFont::Bold);
    for (int i = 0; i < 9; ++i) {
        auto *cell = new QPushButton(this);
        cell->setFont(captionFont);
        cell->setGeometry(geometry.gridLeft + cellPitch * (i % 3), gridTop + cellPitch * (i / 3),
                          cellSize, cellSize);
        connect(cell, &QPushButton::clicked, this, [this, cell] { echoClick(cell); });
        cells_[i] = cell;
    }
}

void BareWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    painter.drawPixmap(0, 0, photo_);
}

// The click benchmark's baseline: the cost of a click that repaints two
// captions, with no game behind it.
void BareWindow::echoClick(QPushButton *clicked)
{
    clicked->setText(QStringLiteral("X"));
    for (QPushButton *cell : cells_) {
        if (cell->text().isEmpty()) {
            cell->setText(QStringLiteral("O"));
            break;
        }
    }
}
