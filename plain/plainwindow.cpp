#include "plainwindow.h"
#include "picturebox.h"
#include "pictureloader.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

#include <utility>

namespace trimora::plain {

PlainWindow::PlainWindow(Modul &state, RandomSource &random, PictureFolder pictures,
                         QWidget *parent)
    : GameWindow(PlainForm::kLayout, state, random, PlainForm::occupiedMessages(), parent),
      pictures_(std::move(pictures)), picture1_(new PictureBox(this))
{
    // Created after the cells, so it stacks above them.
    picture1_->setObjectName(QString::fromUtf8(kPicture1Name));
    place(picture1_, PlainForm::kPicture1);
    picture1_->setAccessibleName(QString::fromUtf8(PlainForm::kPictureName));
    picture1_->setAccessibleDescription(QString::fromUtf8(PlainForm::kPictureDescription));

    followTabOrder(PlainForm::tabOrder());

    connect(picture1_, &PictureBox::clicked, this, &PlainWindow::picture1Click);
}

QImage PlainWindow::p33Picture() const
{
    return cell(3, 3)->property(kP33Picture).value<QImage>();
}

bool PlainWindow::formLoad(QString *error, PictureFetch ahead)
{
    const QString path = pictures_.startPicture();
    const QImage picture = ahead.take(path, error, pictures_.whatToDo());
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
    QString error;
    QImage picture = loadPicture(path, &error, pictures_.whatToDo());
    if (picture.isNull())
        showMessage(error.toStdString(), kErrorTitle);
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
    const QRect shape = toPixels(PlainForm::kShape1);
    const QColor ink = palette().color(QPalette::WindowText);
    painter.fillRect(QRect(shape.left(), shape.top(), shape.width(), 1), ink);
    painter.fillRect(QRect(shape.left(), shape.bottom(), shape.width(), 1), ink);
    painter.fillRect(QRect(shape.left(), shape.top(), 1, shape.height()), ink);
    painter.fillRect(QRect(shape.right(), shape.top(), 1, shape.height()), ink);
}

} // namespace trimora::plain
