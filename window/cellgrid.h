#pragma once

#include "twipsgeometry.h"

#include <QFont>
#include <QList>

#include <array>

class QPushButton;
class QWidget;

namespace trimora {

// The nine cell buttons p11 ... p33 on a window, row by row.
class CellGrid
{
public:
    CellGrid(QWidget *window, TwipsPoint origin);

    // row and column 1 to 3
    QPushButton *button(int row, int column) const;
    // p11 ... p33, the order of the Tab key
    QList<QWidget *> buttons() const;
    // The caption and, with it, the accessible name: a screen reader reads
    // the name in place of the caption, so the two must never part.
    void setCaption(int row, int column, const QString &caption);

    // The forms' cell name, accessible name and caption font, for Qt.
    static QString cellName(int row, int column);
    static QString accessibleName(int row, int column, const QString &caption);
    static QFont captionFont();

private:
    std::array<QPushButton *, 9> buttons_{};
};

} // namespace trimora
