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

    static TwipsRect cellRect(TwipsPoint origin, int row, int column);
    static QString cellName(int row, int column);
    // "Times New Roman" 12 pt bold; fontconfig maps it to a metric-compatible
    // serif (Liberation Serif) where the original is not installed.
    static QFont captionFont();

private:
    std::array<QPushButton *, 9> buttons_{};
};

} // namespace trimora
