#pragma once

#include "twips.h"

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
    static constexpr int kCellSize = 700;  // twips, each side
    static constexpr int kCellPitch = 720; // twips from one cell to the next

    CellGrid(QWidget *window, TwipsPoint origin);

    // row and column 1 to 3
    QPushButton *button(int row, int column) const;
    // p11 ... p33, the order of the Tab key
    QList<QWidget *> buttons() const;
    // The caption and, with it, the accessible name: a screen reader reads
    // the name in place of the caption, so the two must never part.
    void setCaption(int row, int column, const QString &caption);

    static TwipsRect cellRect(TwipsPoint origin, int row, int column);
    static QString cellName(int row, int column);
    // What a screen reader says for a cell: where it is and what it holds,
    // e.g. "Pole 2, 3: O", or "Pole 1, 1: puste" for an empty cell.
    static QString accessibleName(int row, int column, const QString &caption);
    // "Times New Roman" 12 pt bold; fontconfig maps it to a metric-compatible
    // serif (Liberation Serif) where the original is not installed.
    static QFont captionFont();

private:
    std::array<QPushButton *, 9> buttons_{};
};

} // namespace trimora
