#pragma once
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>

namespace zv::test {

// A double click on the focused row of a grid, in its first shown column, delivered the way a mouse
// delivers it: press, release, press, double click, release.
inline void dobleClicEnFilaActual(QTableView* v)
{
    QHeaderView* h = v->horizontalHeader();
    int visual = 0;
    while (visual < h->count() && v->isColumnHidden(h->logicalIndex(visual)))
        ++visual;
    const QPoint p =
        v->visualRect(v->model()->index(v->currentIndex().row(), h->logicalIndex(visual))).center();
    QWidget* vp = v->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, p);
    QTest::mousePress(vp, Qt::LeftButton, {}, p);
    QMouseEvent doble(QEvent::MouseButtonDblClick, p, vp->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &doble);
    if (vp->isVisible())
        QTest::mouseRelease(vp, Qt::LeftButton, {}, p);
}

} // namespace zv::test
