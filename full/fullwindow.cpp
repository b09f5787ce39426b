#include "fullwindow.h"
#include "picturebox.h"
#include "picturepanel.h"
#include "tabchain.h"

#include <cmath>

namespace trimora {

const WindowLayout FullWindow::kLayout{{9990, 7440}, {3960, 960}};
const TwipsRect FullWindow::kPicture1{8760, 600, 375, 135};
const TwipsRect FullWindow::kPicture2{2280, 4080, 6255, 3255};

OccupiedMessages FullWindow::occupiedMessages()
{
    OccupiedMessages messages;
    messages.fill(kOccupied);
    messages[0] = "Pole  zajęte"; // p11's own wording, with its two blanks
    return messages;
}

FullWindow::FullWindow(Modul &state, RandomSource &random, QWidget *parent)
    : GameWindow(kLayout, state, random, occupiedMessages(), parent), random_(random),
      picture1_(new PictureBox(this)), picture2_(new PicturePanel(this))
{
    picture1_->setObjectName(QStringLiteral("Picture1"));
    place(picture1_, kPicture1);
    picture2_->setObjectName(QStringLiteral("Picture2"));
    place(picture2_, kPicture2);
    // The tooltip is all a sighted user gets; a screen reader gets words.
    picture2_->setAccessibleName(QStringLiteral("Panel obrazków"));
    picture2_->setAccessibleDescription(
        QStringLiteral("Kliknij lub naciśnij spację, aby zobaczyć losowy fragment obrazka"));

    QList<QWidget *> tabOrder = cells();
    tabOrder << picture1_ << picture2_;
    setTabChain(tabOrder);

    connect(picture2_, &PicturePanel::clicked, this, &FullWindow::picture2Click);
}

void FullWindow::picture2Click()
{
    const double r1 = random_.next();
    const double r2 = random_.next();
    // Whole twips, floored before they are narrowed to the panel's float scale.
    const auto sx = static_cast<float>(std::floor(r1 * kOffsetRange));
    const auto sy = static_cast<float>(std::floor(r2 * kOffsetRange));
    const QPoint source(twipsToPixels(static_cast<int>(sx)), twipsToPixels(static_cast<int>(sy)));
    picture2_->paintPicture(picture1_->picture(), source);
}

} // namespace trimora
