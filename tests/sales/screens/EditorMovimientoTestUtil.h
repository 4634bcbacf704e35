#pragma once
// What the keyboard tests of the delivery and internal-movement editors share: the shown editor, its
// controls by component name, keys and clicks sent to the focused widget, and the popups (the lines'
// Insert menu, the address list) answered from the keyboard when they open.
#include "platform/ui/DataGrid.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace zv::test {

class EditorMovimiento {
public:
    virtual ~EditorMovimiento() = default;
    virtual const RecordingPresenter& cajas() const = 0;

    // Shows the editor and makes it the active window, as a modal screen is.
    void mostrar(QDialog* forma)
    {
        forma_ = forma;
        forma->show();
        QApplication::setActiveWindow(forma);
        ASSERT_TRUE(QTest::qWaitForWindowActive(forma));
    }

    // After a menu or a nested dialog closes the focus comes back to the editor a moment later.
    void volver() const
    {
        if (!forma_->isVisible())
            return;
        forma_->activateWindow();
        QTRY_VERIFY(foco() && forma_->isAncestorOf(foco()));
    }

    template <typename T = QWidget> T* control(const char* nombre) const
    {
        T* w = forma_->findChild<T*>(QString::fromLatin1(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    QString texto(const char* nombre) const { return control<QLabel>(nombre)->text(); }
    zv::ui::DataGrid* lineas() const { return control<zv::ui::DataGrid>("grdDetalle"); }

    static QWidget* foco() { return QApplication::focusWidget(); }
    static void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        ASSERT_NE(foco(), nullptr);
        QTest::keyClick(foco(), k, m);
    }
    // One key at a time to whatever has the focus then, as a keyboard types.
    static void escribir(const QString& texto)
    {
        for (QChar c : texto) {
            ASSERT_NE(foco(), nullptr);
            QTest::sendKeyEvent(QTest::Click, foco(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // A click that puts the focus on a control.
    static void clic(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(std::min(10, w->width() / 2), w->height() / 2));
        QTRY_VERIFY(w->hasFocus() || w->isAncestorOf(foco()));
    }
    QModelIndex celda(const char* campo, int fila) const
    {
        return lineas()->view()->model()->index(
            fila, lineas()->modelColumn(QStringLiteral("grdDetalleDBTV") + QLatin1String(campo)));
    }
    // A click on a line's cell: it becomes the current one, no editor open.
    void clicCelda(const char* campo, int fila) const
    {
        const QModelIndex i = celda(campo, fila);
        ASSERT_TRUE(i.isValid()) << campo;
        QTableView* v = lineas()->view();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        ASSERT_EQ(v->currentIndex().row(), fila);
    }
    bool enCelda(const char* campo) const
    {
        const QModelIndex i = lineas()->view()->currentIndex();
        return i.isValid() &&
               i.column() == lineas()->modelColumn(QStringLiteral("grdDetalleDBTV") + QLatin1String(campo));
    }
    // The text of the cell editor that has the focus.
    static QString editor()
    {
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(foco()))
            return spin->text();
        if (auto* line = qobject_cast<QLineEdit*>(foco()))
            return line->text();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(foco()))
            return memo->toPlainText();
        return QStringLiteral("<sin editor>");
    }
    QStringList textos() const
    {
        QStringList t;
        for (const auto& b : cajas().shown)
            t << b.text;
        return t;
    }

    // Runs `accion` on the next menu that pops up (the menu's own loop blocks the caller).
    static void alAbrirMenu(std::function<void(QMenu*)> accion)
    {
        QElapsedTimer inicio;
        inicio.start();
        pollUntil([accion, inicio] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return inicio.elapsed() >= 5000;
            accion(menu);
            return true;
        });
    }
    // In a combo's open list, Down until the row showing `texto`, then Enter.
    static void elegirDeLista(QComboBox* combo, const QString& texto)
    {
        QAbstractItemView* lista = combo->view();
        ASSERT_TRUE(lista->isVisible()) << "the list is open";
        const int fila = combo->findText(texto);
        ASSERT_GE(fila, 0) << texto.toStdString();
        for (int guarda = 0; guarda <= combo->count() && lista->currentIndex().row() != fila; ++guarda)
            QTest::keyClick(lista, Qt::Key_Down);
        ASSERT_EQ(lista->currentIndex().row(), fila);
        QTest::keyClick(lista, Qt::Key_Return);
        QTRY_VERIFY(!lista->isVisible());
    }

private:
    QDialog* forma_ = nullptr;
};

} // namespace zv::test
