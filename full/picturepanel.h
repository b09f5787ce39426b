#pragma once

#include "clickableframe.h"

#include <QImage>

namespace trimora::full {

// The picture panel Picture2: a flat, thin-bordered box in the window-background
// colour that pictures are painted onto. What is painted goes into a backing
// image, so it survives any repaint of the panel.
class PicturePanel : public ClickableFrame
{
    Q_OBJECT

public:
    explicit PicturePanel(QWidget *parent = nullptr);

    // Paints the picture at natural size with its point `source` at the inner
    // top-left corner, over whatever was painted before, clipped to the panel.
    void paintPicture(const QImage &picture, QPoint source);

    // What the panel shows inside its border.
    const QImage &image() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Qt holds back resize events until a widget is first shown, so the backing
    // image follows the panel's size whenever it is used.
    void fitImage() const;

    mutable QImage image_;
};

} // namespace trimora::full
