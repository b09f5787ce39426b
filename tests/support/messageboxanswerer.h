#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Answers every modal message box that opens while it lives, as a player
// would, and keeps what each one showed. It clicks OK, or, given a key, presses
// that key wherever the keyboard focus is, as a player at the keyboard would.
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

    explicit MessageBoxAnswerer(Qt::Key key = Qt::Key_unknown) : key_(key)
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
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        // A key reaches the box only once the box is the active window; the
        // window system reports that a little after the box shows.
        if (key_ != Qt::Key_unknown && QApplication::activeWindow() != box && ++waited_ < 100)
            return;
        waited_ = 0;
        const QRect frame = box->frameGeometry();
        QWidget *focus = QApplication::focusWidget();
        const bool okFocused = ok && focus == ok;
        bool keyAnswered = false;
        if (key_ != Qt::Key_unknown && focus && focus->window() == box) {
            QTest::keyClick(focus, key_);
            keyAnswered = !box->isVisible();
        }
        seen_.append({box->windowTitle(), box->text(), box->icon(), box->buttons().size(),
                      ok != nullptr, box->parentWidget(), box->windowModality(), okFocused,
                      keyAnswered, frame});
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
    int waited_ = 0;
    QTimer timer_;
    QList<Seen> seen_;
};
