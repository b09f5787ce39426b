/*
 * Links each widget to the next; fewer than two change nothing.
 */
#include "tabchain.h"

#include <QWidget>

namespace trimora {

void setTabChain(const QList<QWidget *> &chain)
{
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

} // namespace trimora
