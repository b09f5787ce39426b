/*
 * Checks the plain window's layout, painting and indifference to clicks outside its controls,
 * against the rectangles that PlainForm gives in twips. Each test builds a fresh Fixture, whose
 * state, random source and window belong together, so no test sees another's changes. The geometry
 * tests ask the widgets, while the outline test grabs the window and compares it pixel by pixel
 * with the photograph and the ink colour. The click test copies the state first and compares it
 * afterwards.
 */
#include "messageboxanswerer.h"
#include "picturebox.h"
#include "plainwindow.h"
#include "programresources.h"
#include "randomgenerator.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using trimora::PictureBox;
using trimora::PlainForm;
using trimora::TwipsRect;
using trimora::plain::PictureFolder;
using trimora::plain::PlainWindow;

// Lets a TwipsRect travel through QTest::addColumn and QFETCH. It has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(TwipsRect)

namespace {

// The window on its own state, with no pictures loaded: the layout does not
// depend on them.
struct Fixture
{
    Fixture()
        : random([] { return std::uint64_t{42}; }),
          window(state, random, PictureFolder(QStringLiteral("/nonexistent")))
    {
        window.game().czysc();
    }

    // The window is built from state and random, so both are declared before it: members are
    // constructed in this order and destroyed in reverse.
    trimora::Modul state;
    trimora::RandomGenerator random;
    PlainWindow window;
};

// Converted to the same format as the grabbed window, so that pixel values can be compared
// directly.
QImage photo()
{
    return QImage(trimora::kBackgroundPhoto).convertToFormat(QImage::Format_RGB32);
}

const QRect kShape1Pixels = trimora::toPixels(PlainForm::kShape1);

} // namespace

class PlainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void controlGeometry_data();
    void controlGeometry();
    void picture1Settings();
    void stackingOrder();
    void shape1Outline();
    void clickBesideControlsDoesNothing_data();
    void clickBesideControlsDoesNothing();
};

void PlainWindowTest::window()
{
    Fixture f;
    QCOMPARE(f.window.windowTitle(), QString("Trimora"));
    QCOMPARE(f.window.size(), trimora::toPixels(PlainForm::kLayout.client));
    // The spy is connected before show(), so a first frame that comes early is not missed.
    QSignalSpy firstFrame(&f.window, &trimora::GameWindow::firstFrameShown);
    f.window.show();
    QVERIFY(firstFrame.wait());
    QVERIFY(!f.window.windowIcon().isNull());
}

// Every control but Shape1, which is drawn on the window and is no widget.
void PlainWindowTest::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<TwipsRect>("twips");
    for (const trimora::FormControl &control : PlainForm::controls())
        if (control.name != trimora::kShape1Name)
            QTest::newRow(control.name.c_str())
                << QString::fromStdString(control.name) << control.rect;
}

void PlainWindowTest::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(TwipsRect, twips);
    Fixture f;
    auto *control = f.window.findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), &f.window);
    QCOMPARE(control->geometry(), trimora::toPixels(twips));
    QVERIFY(control->isEnabled());
    // The window is never shown here, so isVisible() would be false for every control; isHidden()
    // tells only whether the control itself was hidden.
    QVERIFY(!control->isHidden());
    QVERIFY(control->focusPolicy() & Qt::TabFocus);
}

// Describes the box before formLoad, which the fixture does not call, so both pictures must still
// be null.
void PlainWindowTest::picture1Settings()
{
    Fixture f;
    PictureBox *box = f.window.picture1();
    QCOMPARE(box->objectName(), QString("Picture1"));
    QCOMPARE(box->frameStyle(), QFrame::Panel | QFrame::Sunken);
    QCOMPARE(box->backgroundRole(), QPalette::Button);
    QVERIFY(box->picture().isNull());
    QVERIFY(box->toolTip().isEmpty());
    QVERIFY(f.window.p33Picture().isNull());
}

// Qt stacks later siblings above earlier ones; Shape1 is no widget at all.
void PlainWindowTest::stackingOrder()
{
    Fixture f;
    QStringList bottomFirst;
    // children() can also hold objects that are not widgets; these have no place in the stacking
    // and are passed over.
    for (const QObject *child : f.window.children())
        if (child->isWidgetType())
            bottomFirst << child->objectName();
    QCOMPARE(bottomFirst, QStringList({"p11", "p12", "p13", "p21", "p22", "p23", "p31", "p32",
                                       "p33", "Picture1"}));
}

// The outline is drawn on the window in its window-text colour, beneath every
// control, with the photograph showing through inside.
void PlainWindowTest::shape1Outline()
{
    Fixture f;
    const QColor ink(255, 0, 255); // found nowhere else on the window
    QPalette palette = f.window.palette();
    palette.setColor(QPalette::WindowText, ink);
    f.window.setPalette(palette);
    const QImage shot = f.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = photo();

    const QRect shape = kShape1Pixels;
    QList<QRect> controls;
    // geometry() is relative to the parent, so these rectangles are in window coordinates because
    // the controls are direct children of the window, as controlGeometry checks.
    for (QWidget *control : f.window.findChildren<QWidget *>())
        controls << control->geometry();
    const auto covered = [&](QPoint at) {
        return std::any_of(controls.begin(), controls.end(),
                           [at](const QRect &rect) { return rect.contains(at); });
    };

    // Matches just the four corner pixels of each control, since QRect's right() and bottom() are
    // the last pixels inside.
    const auto cornerOfControl = [&](QPoint at) {
        return std::any_of(controls.begin(), controls.end(), [at](const QRect &rect) {
            return (at.x() == rect.left() || at.x() == rect.right()) &&
                   (at.y() == rect.top() || at.y() == rect.bottom());
        });
    };

    int inked = 0;
    int hidden = 0;
    // Starts and ends one pixel beyond the shape, so an outline drawn too wide or shifted is
    // caught as well.
    for (int y = shape.top() - 1; y <= shape.bottom() + 1; ++y) {
        for (int x = shape.left() - 1; x <= shape.right() + 1; ++x) {
            const QPoint at(x, y);
            // contains() is needed because a pixel of the outer ring can share a coordinate with
            // an edge: (left, top - 1) has x == left but lies outside.
            const bool onEdge = shape.contains(at) && (x == shape.left() || x == shape.right() ||
                                                       y == shape.top() || y == shape.bottom());
            const QString where = QStringLiteral("pixel %1,%2").arg(x).arg(y);
            if (covered(at)) {
                // A control on top: none of the outline shows through, except
                // at a button's rounded corner, which the style leaves unpainted.
                if (!cornerOfControl(at))
                    QVERIFY2(QColor(shot.pixel(at)) != ink, qPrintable(where));
                // Adds one for an edge pixel and nothing for any other, so covered outline pixels
                // are counted even where their colour is not checked.
                hidden += onEdge;
            } else if (onEdge) {
                QVERIFY2(QColor(shot.pixel(at)) == ink, qPrintable(where));
                ++inked;
            } else {
                // Inside, and the ring just outside: the photograph, untouched.
                QVERIFY2(shot.pixel(at) == picture.pixel(at), qPrintable(where));
            }
        }
    }
    // Picture1 hides part of the top edge and p31 the top of the right edge.
    QVERIFY(hidden > 0);
    // Each edge pixel must be counted once, as inked or hidden. The four corners belong to two
    // sides each, hence the 4: a 5 by 4 rectangle has 10 + 8 - 4 = 14 edge pixels.
    QCOMPARE(inked + hidden, 2 * shape.width() + 2 * shape.height() - 4);
    // The pieces hidden under Picture1 are Picture1's own bottom border.
    const QImage box = f.window.picture1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The box was grabbed alone, so its pixels count from its own corner; subtracting boxRect's
    // left and top turns window coordinates into the box's.
    const QRect boxRect = f.window.picture1()->geometry();
    for (int x = shape.left(); x <= boxRect.right(); ++x)
        QCOMPARE(shot.pixel(x, shape.top()),
                 box.pixel(x - boxRect.left(), shape.top() - boxRect.top()));
}

void PlainWindowTest::clickBesideControlsDoesNothing_data()
{
    // Points are in window pixels, the coordinates that both childAt and mouseClick take.
    QTest::addColumn<QPoint>("at");
    QTest::newRow("inside Shape1") << QPoint(140, 240);
    QTest::newRow("on Shape1's outline") << QPoint(96, 250);
    QTest::newRow("photograph between cells") << QPoint(231, 100);
    QTest::newRow("photograph at the right") << QPoint(400, 300);
}

void PlainWindowTest::clickBesideControlsDoesNothing()
{
    QFETCH(QPoint, at);
    Fixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    // Makes sure the point really misses every control; if the layout moved one under it, the test
    // would fail here instead of clicking that control.
    QCOMPARE(f.window.childAt(at), nullptr);
    // A copy, not a reference, so it keeps the values from before the click.
    const trimora::Modul before = f.state;
    // Set up before the click, so that a message box opened by it would be recorded.
    MessageBoxAnswerer answerer;
    QTest::mouseClick(&f.window, Qt::LeftButton, {}, at);
    // Lets queued events run before the checks, so that a delayed effect of the click would show
    // too.
    QCoreApplication::processEvents();
    QVERIFY(answerer.seen().isEmpty());
    QCOMPARE(f.state.plansza, before.plansza);
    QCOMPARE(f.state.ruchy, before.ruchy);
    QCOMPARE(f.state.kolej, before.kolej);
    QVERIFY(f.window.picture1()->picture().isNull());
}

// Supplies a main() with the QApplication that widgets need.
QTEST_MAIN(PlainWindowTest)
#include "plainwindow_test.moc"
