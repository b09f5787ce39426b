#include "plainwindow.h"
#include "picturebox.h"
#include "pictureloader.h"
#include "tabchain.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

namespace trimora::plain {

const WindowLayout PlainWindow::kLayout{{6645, 5355}, {2760, 960}};
const TwipsRect PlainWindow::kPicture1{840, 1080, 1575, 1935};
const TwipsRect PlainWindow::kShape1{1440, 3000, 1335, 1215};

OccupiedMessages PlainWindow::occupiedMessages()
{
    OccupiedMessages messages;
    messages.fill(kOccupied);
    return messages;
}

PlainWindow::PlainWindow(Modul &state, RandomSource &random, const PictureFolder &pictures,
                         QWidget *parent)
    : GameWindow(kLayout, state, random, occupiedMessages(), parent), pictures_(pictures),
      picture1_(new PictureBox(this))
{
    // Created after the cells, so it stacks above them.
    picture1_->setObjectName(QStringLiteral("Picture1"));
    place(picture1_, kPicture1);
    picture1_->setAccessibleName(QStringLiteral("Obrazek"));
    picture1_->setAccessibleDescription(
        QStringLiteral("Kliknij lub naciśnij spację, aby zamienić obrazek na inny"));

    QList<QWidget *> tabOrder = cells();
    tabOrder << picture1_;
    setTabChain(tabOrder);

    connect(picture1_, &PictureBox::clicked, this, &PlainWindow::picture1Click);
}

QImage PlainWindow::p33Picture() const
{
    return cell(3, 3)->property(kP33Picture).value<QImage>();
}

bool PlainWindow::formLoad(QString *error, PictureFetch ahead)
{
    const QString path = pictures_.startPicture();
    const QImage picture = ahead.take(path, error);
    if (picture.isNull())
        return false;
    picture1_->setPicture(picture);
    game().czysc();
    return true;
}

void PlainWindow::picture1Click()
{
    const QImage forP33 = loadOrReport(pictures_.p33Picture());
    if (forP33.isNull())
        return;
    cell(3, 3)->setProperty(kP33Picture, forP33);

    const QImage next = loadOrReport(pictures_.swapPicture());
    if (next.isNull())
        return;
    picture1_->setPicture(next);
}

QImage PlainWindow::loadOrReport(const QString &path)
{
    const QImage picture = loadPicture(path);
    if (picture.isNull()) {
        const QByteArray text = QStringLiteral("Nie można wczytać obrazu:\n%1").arg(path).toUtf8();
        showMessage(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                    kErrorTitle);
    }
    return picture;
}

void PlainWindow::paintEvent(QPaintEvent *event)
{
    GameWindow::paintEvent(event);
    // Shape1 lives on the window's own surface, so every control covers it.
    // Its outline is four strips one pixel wide, just inside the shape's
    // bounds. Filled strips cover whole device pixels on a scaled screen,
    // where a one-pixel pen would straddle two rows of them.
    QPainter painter(this);
    const QRect shape = toPixels(kShape1);
    const QColor ink = palette().color(QPalette::WindowText);
    painter.fillRect(QRect(shape.left(), shape.top(), shape.width(), 1), ink);
    painter.fillRect(QRect(shape.left(), shape.bottom(), shape.width(), 1), ink);
    painter.fillRect(QRect(shape.left(), shape.top(), 1, shape.height()), ink);
    painter.fillRect(QRect(shape.right(), shape.top(), 1, shape.height()), ink);
}

} // namespace trimora::plain
