#pragma once

#include <QFrame>
#include <QImage>

namespace trimora {

// A picture box: a sunken border on the button face, its picture at natural
// size from the inner top-left corner, cut off at the inner edges. The box
// keeps its size whatever picture it is given.
class PictureBox : public QFrame
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return picture_; }

signals:
    // A press and release of the left button, both on the box; or Space,
    // Enter or Return while it has the focus, since it is a stop of the Tab key.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QImage picture_;
    bool pressed_ = false;
};

} // namespace trimora
