/*
 * Shows the photograph and nine cell buttons; each click goes through echoClick(), which alters
 * captions and nothing else.
 */
#include "barewindow.h"
#include "screenlayout.h"

#include <QPainter>
#include <QPushButton>

BareWindow::BareWindow(Layout layout, QWidget *parent)
    : QWidget(parent), photo_(QStringLiteral(":/trimora/photo.jpg"))
{
    const ScreenLayout geometry =
        layout == Layout::Full ? ScreenLayout::full() : ScreenLayout::plain();
    setWindowTitle(QStringLiteral("Trimora"));
    resize(geometry.client);

    const trimora::CaptionFont &font = trimora::kCaptionFont;
    const QFont captionFont(QString::fromUtf8(font.family), font.points,
                            font.bold ? QFont::Bold : QFont::Normal);
    for (int i = 0; i < 9; ++i) {
        auto *cell = new QPushButton(this);
        cell->setFont(captionFont);
        // Cells run row by row: i = 5 gives row 2, column 3.
        cell->setGeometry(geometry.cell(i / 3 + 1, i % 3 + 1));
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
    // The "X" is set before the search, so this cell no longer counts as empty. A first click in
    // the centre puts the "O" in cells_[0]; with no empty cell left, the loop ends without one.
    clicked->setText(QStringLiteral("X"));
    for (QPushButton *cell : cells_) {
        if (cell->text().isEmpty()) {
            cell->setText(QStringLiteral("O"));
            break;
        }
    }
}
