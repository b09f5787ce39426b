#include "fullwindow.h"
#include "picturebox.h"
#include "picturepanel.h"
#include "tabchain.h"

namespace trimora {

FullWindow::FullWindow(Modul &state, RandomSource &random, QWidget *parent)
    : GameWindow(FullForm::kLayout, state, random, FullForm::occupiedMessages(), parent),
      random_(random), picture1_(new PictureBox(this)), picture2_(new PicturePanel(this))
{
    picture1_->setObjectName(QString::fromUtf8(kPicture1Name));
    place(picture1_, FullForm::kPicture1);
    picture2_->setObjectName(QString::fromUtf8(kPicture2Name));
    place(picture2_, FullForm::kPicture2);
    picture2_->setAccessibleName(QString::fromUtf8(FullForm::kPanelName));
    picture2_->setAccessibleDescription(QString::fromUtf8(FullForm::kPanelDescription));

    QList<QWidget *> tabOrder = cells();
    tabOrder << picture1_ << picture2_;
    setTabChain(tabOrder);

    connect(picture2_, &PicturePanel::clicked, this, &FullWindow::picture2Click);
}

void FullWindow::picture2Click()
{
    const PixelPoint source = FullForm::panelSource(random_);
    picture2_->paintPicture(picture1_->picture(), QPoint(source.x, source.y));
}

} // namespace trimora
