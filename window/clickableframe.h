#pragma once

#include <QFrame>

namespace trimora {

// A frame that can be clicked like a button: with the mouse, or with Space,
// Enter or Return while it has the focus, since it is a stop of the Tab key.
class ClickableFrame : public QFrame
{
    Q_OBJECT

public:
    explicit ClickableFrame(QWidget *parent = nullptr);

signals:
    // A press and release of the left button, both on the frame, or one of the keys.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool pressed_ = false;
};

} // namespace trimora
