/*
 * Builds nine push buttons as children of one window, placed from an origin in twips, and turns
 * the forms' plain names, captions and font into Qt's types. The constructor stores each button
 * under cellIndex, and button() looks it up by the same index, so the two must stay in step.
 * setCaption() goes through that lookup.
 */
#include "cellgrid.h"
#include "cells.h"
#include "modul.h"

#include <QPushButton>

namespace trimora {

CellGrid::CellGrid(QWidget *window, TwipsPoint origin)
{
    const QFont font = captionFont();
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column) {
            // The window, as Qt parent, deletes the button; the array only borrows the pointer.
            auto *button = new QPushButton(window);
            button->setObjectName(cellName(row, column));
            button->setFont(font);
            button->setFocusPolicy(Qt::StrongFocus);
            button->setGeometry(toPixels(cellRect(origin, row, column)));
            button->setAccessibleName(accessibleName(row, column, QString()));
            buttons_[cellIndex(row, column)] = button;
        }
    }
}

QPushButton *CellGrid::button(int row, int column) const
{
    // An index outside the nine throws std::out_of_range instead of reading past the array.
    return buttons_.at(cellIndex(row, column));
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

QString CellGrid::cellName(int row, int column)
{
    return QString::fromStdString(trimora::cellName(row, column));
}

QString CellGrid::accessibleName(int row, int column, const QString &caption)
{
    return QString::fromStdString(cellAccessibleName(row, column, caption.toStdString()));
}

QFont CellGrid::captionFont()
{
    QFont font(QString::fromUtf8(kCaptionFont.family), kCaptionFont.points,
               kCaptionFont.bold ? QFont::Bold : QFont::Normal);
    // If the family is not installed, Qt looks for another serif face.
    font.setStyleHint(QFont::Serif);
    return font;
}

} // namespace trimora
