#include "editionwindow.h"
#include "programresources.h"

#include <QFontDatabase>
#include <QTest>
#include <QToolTip>

#include <algorithm>

// Run with QT_SCALE_FACTOR=2: every logical pixel is a 2 x 2 block of device
// pixels.

namespace {

constexpr int kScale = 2;

QRect scaled(const QRect &rect)
{
    return {rect.topLeft() * kScale, rect.size() * kScale};
}

QImage shot(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage photo()
{
    return QImage(trimora::kBackgroundPhoto).convertToFormat(QImage::Format_ARGB32);
}

// Every 2 x 2 block of device pixels over `source`'s logical pixels in `area`,
// placed with the area's top-left at device `at`, has the source pixel's colour.
bool pixelDoubled(const QImage &device, QPoint at, const QImage &source, const QRect &area,
                  QString *where)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb expected = source.pixel(x, y);
            const QPoint block = at + QPoint(x - area.left(), y - area.top()) * kScale;
            for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                if (device.pixel(block + d) != expected) {
                    *where = QStringLiteral("logical %1,%2").arg(x).arg(y);
                    return false;
                }
            }
        }
    }
    return true;
}

// Text drawn at device resolution has edges that fall inside a 2 x 2 block of
// device pixels; a picture of it drawn at 96 dpi and doubled has none. Only
// blocks where `image` differs from `without`, when given, are looked at.
bool hasFinerDetail(const QImage &image, const QImage &without = {})
{
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QList<QPoint> block{{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
            if (!without.isNull() && std::all_of(block.begin(), block.end(), [&](QPoint at) {
                    return image.pixel(at) == without.pixel(at);
                }))
                continue;
            if (std::any_of(block.begin(), block.end(),
                            [&](QPoint at) { return image.pixel(at) != image.pixel(x, y); }))
                return true;
        }
    }
    return false;
}

} // namespace

class HighDpiTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void controls_data();
    void controls();
    void window_data();
    void window();
    void pictures_data();
    void pictures();
    void shape1();
    void text_data();
    void text();
};

void HighDpiTest::initTestCase()
{
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
}

void HighDpiTest::controls_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("logical"); // the layout in logical pixels, from its twips
    // Every widget that shows: not the full edition's hidden Picture1, nor
    // Shape1, which is drawn on the window.
    for (const trimora::FormControl &control : trimora::FullForm::controls())
        if (control.name != trimora::kPicture1Name)
            QTest::addRow("full, %s", control.name.c_str())
                << Edition::Full << QString::fromStdString(control.name)
                << trimora::toPixels(control.rect);
    for (const trimora::FormControl &control : trimora::PlainForm::controls())
        if (control.name != trimora::kShape1Name)
            QTest::addRow("plain, %s", control.name.c_str())
                << Edition::Plain << QString::fromStdString(control.name)
                << trimora::toPixels(control.rect);
}

// Each control covers exactly twice its logical place in device pixels, and
// what the window shows there is the control.
void HighDpiTest::controls()
{
    QFETCH(Edition, edition);
    QFETCH(QString, name);
    QFETCH(QRect, logical);
    EditionWindow f(edition);
    QVERIFY(f.started);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QCOMPARE(f.window->devicePixelRatio(), qreal(kScale));
    auto *control = f.window->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->devicePixelRatio(), qreal(kScale));

    const QRect device(control->mapTo(f.window.get(), QPoint(0, 0)) * control->devicePixelRatio(),
                       control->size() * control->devicePixelRatio());
    QCOMPARE(device, scaled(logical));
    QCOMPARE(control->grab().size(), scaled(logical).size());
    // Only what the control paints itself, on a transparent ground.
    QImage own(scaled(logical).size(), QImage::Format_ARGB32);
    own.setDevicePixelRatio(kScale);
    own.fill(Qt::transparent);
    control->render(&own, QPoint(), QRegion(), QWidget::DrawChildren);

    // The window's own picture holds the control's, pixel for pixel, where the
    // control paints (a button's rounded corners show the photograph).
    const QImage window = shot(f.window.get());
    int painted = 0;
    for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) {
            if (qAlpha(own.pixel(x, y)) != 255)
                continue;
            ++painted;
            if (window.pixel(device.topLeft() + QPoint(x, y)) != own.pixel(x, y))
                QFAIL(
                    qPrintable(QStringLiteral("device pixel %1,%2 of %3").arg(x).arg(y).arg(name)));
        }
    }
    QVERIFY(painted > own.width() * own.height() * 9 / 10);
}

void HighDpiTest::window_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QSize>("device");
    QTest::newRow("full") << Edition::Full
                          << trimora::toPixels(trimora::FullForm::kLayout.client) * kScale;
    QTest::newRow("plain") << Edition::Plain
                           << trimora::toPixels(trimora::PlainForm::kLayout.client) * kScale;
}

// The photograph is pixel-doubled: each of its pixels a clean 2 x 2 block of
// the same colour, wherever no control and no outline covers it.
void HighDpiTest::window()
{
    QFETCH(Edition, edition);
    QFETCH(QSize, device);
    EditionWindow f(edition);
    QVERIFY(f.started);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    const QPixmap grabbed = f.window->grab();
    QCOMPARE(grabbed.devicePixelRatio(), qreal(kScale));
    const QImage window = grabbed.toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(window.size(), device);

    const QImage picture = photo();
    QList<QRect> covered;
    for (QWidget *control : f.window->findChildren<QWidget *>())
        if (control->isVisible())
            covered << control->geometry();
    if (edition == Edition::Plain)
        covered << trimora::toPixels(trimora::PlainForm::kShape1);
    int checked = 0;
    for (int y = 0; y < f.window->height(); ++y) {
        for (int x = 0; x < f.window->width(); ++x) {
            const QPoint at(x, y);
            if (std::any_of(covered.begin(), covered.end(),
                            [at](const QRect &rect) { return rect.contains(at); }))
                continue;
            QString where;
            if (!pixelDoubled(window, at * kScale, picture, QRect(at, QSize(1, 1)), &where))
                QFAIL(qPrintable(where));
            ++checked;
        }
    }
    QVERIFY(checked > f.window->width() * f.window->height() / 2);
}

void HighDpiTest::pictures_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::newRow("full, Picture2 after a click") << Edition::Full;
    QTest::newRow("plain, Picture1 at start") << Edition::Plain;
}

// The pictures inside Picture2 and Picture1 are doubled like the photograph.
void HighDpiTest::pictures()
{
    QFETCH(Edition, edition);
    // Offsets 0, 0: the panel shows its picture from the top-left corner.
    EditionWindow f(edition, {0.0, 0.0});
    QVERIFY(f.started);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QImage source;
    if (edition == Edition::Full) {
        QTest::mouseClick(f.picture, Qt::LeftButton);
        source = static_cast<trimora::full::FullWindow *>(f.window.get())->picture1()->picture();
    } else {
        source = static_cast<trimora::PictureBox *>(f.picture)->picture();
    }
    source = source.convertToFormat(QImage::Format_ARGB32);
    const QRect inside = static_cast<QFrame *>(f.picture)->contentsRect();
    const QRect shown = QRect(QPoint(0, 0), inside.size()).intersected(source.rect());
    QVERIFY(!shown.isEmpty());
    QString where;
    QVERIFY2(pixelDoubled(shot(f.picture), inside.topLeft() * kScale, source, shown, &where),
             qPrintable(where));
}

// Shape1's outline is one logical pixel wide: two device pixels, on exactly
// the doubled places of its logical pixels.
void HighDpiTest::shape1()
{
    EditionWindow f(Edition::Plain);
    QVERIFY(f.started);
    const QColor ink(255, 0, 255); // found nowhere else on the window
    QPalette palette = f.window->palette();
    palette.setColor(QPalette::WindowText, ink);
    f.window->setPalette(palette);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    const QImage window = shot(f.window.get());

    const QRect shape(96, 200, 89, 81); // (1440, 3000) 1335 x 1215 twips
    QList<QRect> controls;
    for (QWidget *control : f.window->findChildren<QWidget *>())
        controls << scaled(control->geometry());
    int inked = 0;
    for (int y = shape.top() * kScale - 2; y < (shape.bottom() + 1) * kScale + 2; ++y) {
        for (int x = shape.left() * kScale - 2; x < (shape.right() + 1) * kScale + 2; ++x) {
            const QPoint at(x, y);
            if (std::any_of(controls.begin(), controls.end(),
                            [at](const QRect &rect) { return rect.contains(at); }))
                continue;
            const QPoint logical(x / kScale, y / kScale);
            const bool onOutline = shape.contains(logical) &&
                                   (logical.x() == shape.left() || logical.x() == shape.right() ||
                                    logical.y() == shape.top() || logical.y() == shape.bottom());
            inked += onOutline;
            if ((QColor(window.pixel(at)) == ink) != onOutline)
                QFAIL(qPrintable(QStringLiteral("device pixel %1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY(inked > 2 * (shape.width() + shape.height()) * kScale);
}

void HighDpiTest::text_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<bool>("tooltip"); // else a cell's caption
    QTest::newRow("full, caption") << Edition::Full << false;
    QTest::newRow("full, tooltip") << Edition::Full << true;
    QTest::newRow("plain, caption") << Edition::Plain << false;
}

// Captions and the tooltip are drawn at device resolution, so they stay sharp.
void HighDpiTest::text()
{
    QFETCH(Edition, edition);
    QFETCH(bool, tooltip);
    if (QFontDatabase::families().isEmpty())
        QSKIP("this platform plugin draws no text: it finds no fonts");
    EditionWindow f(edition);
    QVERIFY(f.started);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QWidget *text = nullptr;
    QImage without;
    if (tooltip) {
        QToolTip::showText(f.picture->mapToGlobal(QPoint(20, 20)), f.picture->toolTip(), f.picture);
        QTRY_VERIFY(QToolTip::isVisible());
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->inherits("QTipLabel") && top->isVisible())
                text = top;
        QVERIFY(text);
        QCOMPARE(QToolTip::text(), QString("  K L I  K !!!"));
    } else {
        text = f.window->cell(2, 2);
        without = shot(text);
        f.window->game().click(2, 2);
        QCOMPARE(static_cast<QPushButton *>(text)->text(), QString("X"));
    }
    const QPixmap grabbed = text->grab();
    QCOMPARE(grabbed.devicePixelRatio(), qreal(kScale));
    QCOMPARE(grabbed.size(), text->size() * kScale);
    // Inside the border: the text on a plain face.
    const QRect inside(QPoint(8, 8), grabbed.size() - QSize(16, 16));
    const QImage image = grabbed.toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(hasFinerDetail(image.copy(inside), without.isNull() ? without : without.copy(inside)));
}

QTEST_MAIN(HighDpiTest)
#include "highdpi_test.moc"
