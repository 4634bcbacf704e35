#pragma once
// What the tests of the order's small dialogs share: one order opened as the exports open it, the
// dialog shown and active over it, the order's fields, and Aceptar pressed with the mouse.
#include "tests/sales/data/dZarvekPedidosFixture.h"
#include "tests/sales/screens/EditorMovimientoTestUtil.h"

#include <QDialog>
#include <QTest>

#include <memory>

namespace zv::test {

template <typename Dialogo> class DialogoPedido : public dZarvekPedidosFixture, public EditorMovimiento {
protected:
    static constexpr qint64 kPedido = 40;

    void SetUp() override
    {
        dZarvekPedidosFixture::SetUp();
        dmZarvek = dm.get();
        sql("insert into Pedidos (id_pedido, Folio, Status, id_cliente, Fecha) values "
            "(40, 540, 1, 1, '2026-03-01 10:00:00.000')");
    }
    void TearDown() override
    {
        dlg.reset();
        dmZarvek = nullptr;
        dZarvekPedidosFixture::TearDown();
    }
    const RecordingPresenter& cajas() const override { return boxes; }

    // The order with `asignar` stored (an SQL set list), opened and shown in the dialog.
    void abrir(const QString& asignar = {})
    {
        if (!asignar.isEmpty())
            sql(QStringLiteral("update Pedidos set %1 where id_pedido = 40").arg(asignar));
        dm->AbrirPedidos(kPedido);
        boxes.shown.clear();
        dlg = std::make_unique<Dialogo>();
        mostrar(dlg.get());
    }
    const zv::data::Field& pedido(const char* campo) const
    {
        return dm->fdqPedidos[QString::fromLatin1(campo)];
    }
    // The control, or the combo or date whose inner edit, holds the focus.
    bool enfocado(const char* nombre) const
    {
        return foco() == control(nombre) || control(nombre)->isAncestorOf(foco());
    }
    // The text typed to the focused control or, when there is none, the key pressed (if any).
    static void teclearOPulsar(const char* texto, Qt::Key k)
    {
        if (*texto)
            teclear(QString::fromUtf8(texto));
        else if (k != Qt::Key_unknown)
            tecla(k);
    }
    // One stop of a walk with Tab: the control that must hold the focus, and what is typed there (or
    // the key pressed `veces` times) before the next Tab.
    struct Paso {
        const char* control;
        const char* texto;
        Qt::Key tecla = Qt::Key_unknown;
        int veces = 1;
    };
    void recorrer(std::initializer_list<Paso> pasos)
    {
        for (const Paso& p : pasos) {
            SCOPED_TRACE(p.control);
            ASSERT_TRUE(enfocado(p.control));
            for (int i = 0; i < p.veces; ++i)
                teclearOPulsar(p.texto, p.tecla);
            tecla(Qt::Key_Tab);
        }
    }
    // True when the click closed the dialog accepted.
    bool aceptar()
    {
        QTest::mouseClick(control("btnAceptar"), Qt::LeftButton);
        return !dlg->isVisible() && dlg->result() == QDialog::Accepted;
    }

    std::unique_ptr<Dialogo> dlg;
};

} // namespace zv::test
