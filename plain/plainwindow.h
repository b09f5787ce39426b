#pragma once

#include "gamewindow.h"
#include "picturefetch.h"
#include "picturefolder.h"
#include "plainform.h"

class QPaintEvent;

namespace trimora {
class PictureBox;
}

namespace trimora::plain {

// The plain edition's window, laid out by PlainForm: the game board over the
// photograph, the picture box Picture1 beside it, and the outline Shape1 drawn
// on the window beneath every control.
class PlainWindow : public GameWindow
{
    Q_OBJECT

public:
    // The dynamic property of p33 that keeps the picture it is handed. A
    // standard push button draws no picture, so p33 goes on showing its caption.
    static constexpr const char *kP33Picture = "picture";

    PlainWindow(Modul &state, RandomSource &random, PictureFolder pictures,
                QWidget *parent = nullptr);

    PictureBox *picture1() const { return picture1_; }
    QImage p33Picture() const;

    // The load event: the start-up picture into Picture1, then a clear board.
    // When the picture cannot be loaded nothing has changed, and error names
    // the path that was tried. A fetch of that same picture, started earlier,
    // is used in place of loading it here.
    bool formLoad(QString *error = nullptr, PictureFetch ahead = {});

    // The click of Picture1: bmw.bmp to p33, then bmw2.bmp into Picture1. A
    // picture that cannot be loaded is reported and the rest of the click is
    // skipped; the game goes on as it stood.
    void picture1Click();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage loadOrReport(const QString &path);

    PictureFolder pictures_;
    PictureBox *picture1_;
};

} // namespace trimora::plain
