#pragma once

#include <QPixmap>
#include <QWidget>

#include <array>

class QPushButton;

// The least a Trimora window needs on screen: the photograph and nine cell
// buttons in the full or plain layout. Start-up figures of the real programs
// are read against it.
class BareWindow : public QWidget
{
    Q_OBJECT

public:
    enum class Layout { Full, Plain };

    explicit BareWindow(Layout layout, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void echoClick(QPushButton *clicked);

    QPixmap photo_;
    std::array<QPushButton *, 9> cells_{};
};
