/*
 * Tests the conversion from twips to pixels at 15 twips to the pixel, first for single lengths,
 * then for rectangles, then for the grid of cells. Each stage rests on the one before: a
 * rectangle's edges are rounded as lengths, and the cells are rectangles converted the same way.
 */
#include "cellgrid.h"
#include "twips.h"

#include <QTest>

using trimora::CellGrid;
using trimora::TwipsPoint;
using trimora::TwipsRect;

Q_DECLARE_METATYPE(TwipsRect)
Q_DECLARE_METATYPE(TwipsPoint)

class TwipsTest : public QObject
{
    Q_OBJECT

private slots:
    void twipsToPixels_data();
    void twipsToPixels();
    void rect_data();
    void rect();
    void cellGrid_data();
    void cellGrid();
};

void TwipsTest::twipsToPixels_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("below half a pixel") << 7 << 0;
    QTest::newRow("above half a pixel") << 8 << 1;
    QTest::newRow("one pixel") << 15 << 1;
    QTest::newRow("20 twips gap") << 20 << 1;
    QTest::newRow("rounds up past .5") << 23 << 2;
    QTest::newRow("button width") << 700 << 47;
    QTest::newRow("client width") << 9990 << 666;
    QTest::newRow("panel offset 4999") << 4999 << 333;
    QTest::newRow("negative") << -8 << -1;
}

void TwipsTest::twipsToPixels()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(trimora::twipsToPixels(twips), pixels);
}

void TwipsTest::rect_data()
{
    QTest::addColumn<TwipsRect>("twips");
    QTest::addColumn<QRect>("pixels");
    // The left edge is 3960 / 15 = 264 and the right edge (3960 + 700) / 15 = 310.67, rounded to
    // 311, which leaves a width of 47.
    QTest::newRow("full p11") << TwipsRect{3960, 960, 700, 700} << QRect(264, 64, 47, 47);
    QTest::newRow("full p12") << TwipsRect{4680, 960, 700, 700} << QRect(312, 64, 47, 47);
    QTest::newRow("full p33") << TwipsRect{5400, 2400, 700, 700} << QRect(360, 160, 47, 47);
    QTest::newRow("Picture1") << TwipsRect{8760, 600, 375, 135} << QRect(584, 40, 25, 9);
    QTest::newRow("Picture2") << TwipsRect{2280, 4080, 6255, 3255} << QRect(152, 272, 417, 217);
    QTest::newRow("plain p11") << TwipsRect{2760, 960, 700, 700} << QRect(184, 64, 47, 47);
    QTest::newRow("plain Shape1") << TwipsRect{1440, 3000, 1335, 1215} << QRect(96, 200, 89, 81);
    // Edges round on their own, so a width can differ from the rounded width.
    QTest::newRow("edges, not size") << TwipsRect{8, 0, 14, 14} << QRect(1, 0, 0, 1);
}

void TwipsTest::rect()
{
    QFETCH(TwipsRect, twips);
    QFETCH(QRect, pixels);
    QCOMPARE(trimora::toPixels(twips), pixels);
}

// Both origins are whole pixels, 264 and 184 across and 64 down, so the two grids round alike.
void TwipsTest::cellGrid_data()
{
    QTest::addColumn<TwipsPoint>("origin");
    QTest::newRow("full edition") << TwipsPoint{3960, 960};
    QTest::newRow("plain edition") << TwipsPoint{2760, 960};
}

// Every cell is 47 px square and neighbours leave a 1 px gap, in both grids.
void TwipsTest::cellGrid()
{
    QFETCH(TwipsPoint, origin);
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column) {
            // Cells start 720 twips apart, which is exactly 48 pixels, so rounding can't make one
            // cell or gap differ from the next.
            const QRect cell = trimora::toPixels(CellGrid::cellRect(origin, row, column));
            QCOMPARE(cell.size(), QSize(47, 47));
            if (column > 1) {
                const QRect left = trimora::toPixels(CellGrid::cellRect(origin, row, column - 1));
                // QRect::right() is the last column inside the rectangle, so one is added to get
                // the edge. For the first two cells of the full edition that is 312 - (310 + 1) =
                // 1.
                QCOMPARE(cell.left() - (left.right() + 1), 1);
                QCOMPARE(cell.top(), left.top());
            }
            if (row > 1) {
                const QRect above = trimora::toPixels(CellGrid::cellRect(origin, row - 1, column));
                // bottom() is inclusive in the same way as right().
                QCOMPARE(cell.top() - (above.bottom() + 1), 1);
                QCOMPARE(cell.left(), above.left());
            }
        }
    }
}

QTEST_MAIN(TwipsTest)
#include "twips_test.moc"
