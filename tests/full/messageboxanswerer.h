/*
 * Polls with a zero-interval timer, which also fires in the nested event loop of a modal box, so
 * each box is recorded and closed while the code that opened it still waits. The list of records
 * grows until it is cleared.
 */
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QTimer>

// Answers every modal message box that opens while it lives, as a player
// would, and keeps what each one showed.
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
    };

    MessageBoxAnswerer()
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
        seen_.append({box->windowTitle(), box->text(), box->icon(), box->buttons().size(),
                      ok != nullptr, box->parentWidget(), box->windowModality()});
        // The record is made first, as the box may be gone once closed. A box without an OK button
        // is rejected, or its event loop would keep the test waiting.
        if (ok)
            ok->click();
        else
            box->reject();
    }

    QTimer timer_;
    QList<Seen> seen_;
};
