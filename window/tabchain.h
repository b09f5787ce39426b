#pragma once

#include <QList>

class QWidget;

namespace trimora {

// Makes Tab visit the widgets in the given order. Qt's focus chain is a ring,
// so when these are the window's only focusable widgets, Tab from the last one
// comes back to the first.
void setTabChain(const QList<QWidget *> &chain);

} // namespace trimora
