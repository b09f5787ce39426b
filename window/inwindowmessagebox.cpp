#include "inwindowmessagebox.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trimora {
namespace {

// Pixels between the board's last row and the box.
constexpr int kGap = 4;
// The narrowest box, in lines of its font's height: as wide as a desktop's
// message box, so that a short word does not make a sliver of it.
constexpr int kMinimumWidthInLines = 15;

} // namespace

InWindowMessageBox::InWindowMessageBox(const QString &title, const QString &text,
                                       const QRect &board, QWidget *window)
    : QWidget(window), board_(board), frame_(new QFrame(this)), title_(new QLabel(title, frame_)),
      box_(new QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok))
{
    // Transparent: the window, the board above all, shows through around the box.
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(window->rect());
    window->installEventFilter(this);

    frame_->setObjectName(QStringLiteral("messageFrame"));
    frame_->setFrameShape(QFrame::Box);
    frame_->setForegroundRole(QPalette::Dark);
    frame_->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(frame_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The title strip stands for a title bar, so it names the box the way a
    // window's title does.
    title_->setObjectName(QStringLiteral("messageTitle"));
    title_->setAutoFillBackground(true);
    title_->setBackgroundRole(QPalette::Button);
    title_->setForegroundRole(QPalette::ButtonText);
    title_->setMargin(title_->fontMetrics().height() / 3);
    title_->setIndent(title_->fontMetrics().averageCharWidth());
    title_->setAccessibleName(title);
    layout->addWidget(title_);
    auto *rule = new QFrame(frame_);
    rule->setFrameShape(QFrame::HLine);
    rule->setForegroundRole(QPalette::Mid);
    layout->addWidget(rule);

    // A part of the frame, not a window of its own.
    box_->setWindowFlags(Qt::Widget);
    box_->setParent(frame_);
    box_->setAutoFillBackground(true);
    box_->setBackgroundRole(QPalette::Base);
    box_->setForegroundRole(QPalette::Text);
    // Read out as the alert it is, by its title, with the text inside.
    box_->setAccessibleName(title);
    layout->addWidget(box_);
    connect(box_, &QMessageBox::finished, this, &QWidget::hide);
    // Tab would lead out of the box to the board behind it.
    box_->button(QMessageBox::Ok)->installEventFilter(this);
}

bool InWindowMessageBox::neededOn(const QString &platformName)
{
    // "wayland", "wayland-egl" and the like
    return platformName.startsWith(QStringLiteral("wayland"));
}

void InWindowMessageBox::exec()
{
    QPointer<QWidget> back = QApplication::focusWidget();
    raise();
    show();
    box_->show();
    widen();
    place();
    // The message box sizes itself again whenever its font or style
    // changes, as a desktop's settings may make it do while it is open.
    box_->installEventFilter(this);
    frame_->installEventFilter(this);
    box_->button(QMessageBox::Ok)->setFocus(Qt::OtherFocusReason);
    box_->exec();
    hide();
    if (back)
        back->setFocus(Qt::OtherFocusReason);
}

QRect InWindowMessageBox::boxGeometry() const
{
    return frame_->geometry();
}

void InWindowMessageBox::widen()
{
    // Wide enough for the whole title, and not a sliver.
    const int wide = std::min(kMinimumWidthInLines * box_->fontMetrics().height(),
                              width() - 2 * frame_->frameWidth());
    const int wanted = std::max({box_->width(), title_->sizeHint().width(), wide});
    if (box_->width() != wanted)
        box_->setFixedWidth(wanted);
    frame_->layout()->activate();
}

bool InWindowMessageBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == box_ && event->type() == QEvent::Resize) {
        widen();
    } else if (watched == frame_ && event->type() == QEvent::Resize) {
        place();
    } else if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        place();
    } else if (watched == box_->button(QMessageBox::Ok) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void InWindowMessageBox::place()
{
    // Below the board, centred on the window, and wholly inside it so that OK
    // can be reached even where that means covering some of the board.
    QRect box(QPoint(), frame_->size());
    box.moveTop(board_.top() + board_.height() + kGap);
    box.moveLeft((width() - box.width()) / 2);
    box.moveBottom(std::min(box.bottom(), height() - 1));
    box.moveRight(std::min(box.right(), width() - 1));
    box.moveTop(std::max(box.top(), 0));
    box.moveLeft(std::max(box.left(), 0));
    frame_->setGeometry(box);
}

} // namespace trimora
