#pragma once

#include "boardtext.h"

#include <QList>
#include <QPushButton>
#include <QStringList>

#include <string>

// The captions of a window's cells, in their order.
inline QStringList captionsOf(const QList<QWidget *> &cells)
{
    QStringList captions;
    for (QWidget *cell : cells)
        captions << static_cast<QPushButton *>(cell)->text();
    return captions;
}

// A window's nine captions, p11 first, in the form of boardText(): what the
// widget tests compare with the board.
inline std::string captionsText(const QStringList &captions)
{
    std::string text;
    for (const QString &caption : captions)
        text += captionMark(caption.toStdString());
    return text;
}
