#pragma once

#include "clickableframe.h"

#include <QImage>

namespace trimora {

// A picture box: a sunken border on the button face, its picture at natural
// size from the inner top-left corner, cut off at the inner edges. The box
// keeps its size whatever picture it is given.
class PictureBox : public ClickableFrame
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture_;
};

} // namespace trimora
