#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// Answers every modal message box that opens while it lives, as a player
// would, and keeps what each one showed. It clicks OK, or, given a key, presses
// that key wherever the keyboard focus is, as a player at the keyboard would.
// A box of its own window and one drawn inside the game window alike; a test
// may look at each box while it is open before it is answered.
class MessageBoxAnswerer : public QObject
{
public:
    struct Seen
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        qsizetype buttonCount;
        bool okButton;
        QWidget *parent;
        Qt::WindowModality modality;
        bool okFocused;   // OK had the keyboard focus when the box was answered
        bool keyAnswered; // the key closed the box (false when clicked)
        QRect frame;      // where the box stood on the screen, frame included
    };
    using Inspect = std::function<void(QMessageBox *)>;

    explicit MessageBoxAnswerer(Qt::Key key = Qt::Key_unknown, Inspect inspect = {})
        : key_(key), inspect_(std::move(inspect))
    {
        connect(&timer_, &QTimer::timeout, this, &MessageBoxAnswerer::answer);
        timer_.start(0);
    }

    const QList<Seen> &seen() const { return seen_; }
    QStringList texts() const
    {
        QStringList result;
        for (const Seen &box : seen_)
            result << box.text;
        return result;
    }
    void clear() { seen_.clear(); }

private:
    // The box open now: a window of its own, or one inside a window.
    static QMessageBox *openBox()
    {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            return box->isVisible() ? box : nullptr;
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && !box->isWindow() && box->isVisible())
                return box;
        }
        return nullptr;
    }

    // Frame and title included: for a box inside a window, what holds it.
    static QRect frameOf(const QMessageBox *box)
    {
        if (box->isWindow())
            return box->frameGeometry();
        const QWidget *frame = box->parentWidget();
        return {frame->mapToGlobal(QPoint(0, 0)), frame->size()};
    }

    void answer()
    {
        QMessageBox *box = openBox();
        if (!box)
            return;
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        // A key reaches the box only once the box is the active window; the
        // window system reports that a little after the box shows.
        if (key_ != Qt::Key_unknown && QApplication::activeWindow() != box->window() &&
            ++waited_ < 100)
            return;
        waited_ = 0;
        if (inspect_)
            inspect_(box);
        const QRect frame = frameOf(box);
        QWidget *focus = QApplication::focusWidget();
        const bool okFocused = ok && focus == ok;
        bool keyAnswered = false;
        if (key_ != Qt::Key_unknown && focus && box->isAncestorOf(focus)) {
            QTest::keyClick(focus, key_);
            keyAnswered = !box->isVisible();
        }
        seen_.append({box->windowTitle(), box->text(), box->icon(), box->buttons().size(),
                      ok != nullptr, box->isWindow() ? box->parentWidget() : box->window(),
                      box->windowModality(), okFocused, keyAnswered, frame});
        // A box the key left open is closed all the same, so a test fails
        // on what it saw instead of hanging.
        if (keyAnswered)
            return;
        if (ok)
            ok->click();
        else
            box->reject();
    }

    Qt::Key key_;
    Inspect inspect_;
    int waited_ = 0;
    QTimer timer_;
    QList<Seen> seen_;
};
