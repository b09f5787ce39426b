#include "cellgrid.h"

#include <QPushButton>

namespace trimora {

CellGrid::CellGrid(QWidget *window, TwipsPoint origin)
{
    const QFont font = captionFont();
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column) {
            auto *button = new QPushButton(window);
            button->setObjectName(cellName(row, column));
            button->setFont(font);
            button->setFocusPolicy(Qt::StrongFocus);
            button->setGeometry(toPixels(cellRect(origin, row, column)));
            button->setAccessibleName(accessibleName(row, column, QString()));
            buttons_[(row - 1) * 3 + (column - 1)] = button;
        }
    }
}

QPushButton *CellGrid::button(int row, int column) const
{
    return buttons_.at((row - 1) * 3 + (column - 1));
}

QList<QWidget *> CellGrid::buttons() const
{
    return {buttons_.begin(), buttons_.end()};
}

void CellGrid::setCaption(int row, int column, const QString &caption)
{
    QPushButton *cell = button(row, column);
    cell->setText(caption);
    cell->setAccessibleName(accessibleName(row, column, caption));
}

TwipsRect CellGrid::cellRect(TwipsPoint origin, int row, int column)
{
    return {origin.x + kCellPitch * (column - 1), origin.y + kCellPitch * (row - 1), kCellSize,
            kCellSize};
}

QString CellGrid::cellName(int row, int column)
{
    return QStringLiteral("p%1%2").arg(row).arg(column);
}

QString CellGrid::accessibleName(int row, int column, const QString &caption)
{
    const QString content = caption.isEmpty() ? QStringLiteral("puste") : caption;
    return QStringLiteral("Pole %1, %2: %3").arg(row).arg(column).arg(content);
}

QFont CellGrid::captionFont()
{
    QFont font(QStringLiteral("Times New Roman"), 12, QFont::Bold);
    font.setStyleHint(QFont::Serif);
    return font;
}

} // namespace trimora
