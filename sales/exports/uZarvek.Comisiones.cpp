// The unpaid commissions: edited in place by an administrator, saved when the screen closes.
#include "sales/exports/uZarvek.h"

#include "sales/data/dZarvek.h"
#include "sales/exports/CallFrame.h"
#include "sales/screens/fComisiones.h"

#include "platform/data/SchemaAdapter.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"

namespace {

const QString kErrorComisiones = QStringLiteral("Error el editar las entregas");
// Heads the question after a save the server refused: the user must know the changes are not saved.
const QString kComisionesNoGuardadas = QStringLiteral("Los cambios de las comisiones no se guardaron.");
const QString kRefrescada =
    QStringLiteral("El pedido %1 lo cambió otro usuario: se muestra como está ahora, con su cambio encima.");
const QString kRefrescadas = QStringLiteral(
    "Los pedidos %1 los cambió otro usuario: se muestran como están ahora, con su cambio encima.");
const QString kDescartar = QStringLiteral("¿Descartar los cambios?");

// The rows another user changed meanwhile: the refused save read them again under the user's edits,
// so once seen the next save takes them; gives their folios.
QStringList CambiadasPorOtro(zv::data::Dataset& comisiones)
{
    QStringList folios;
    const int actual = comisiones.currentIndex();
    for (int i = 0; i < comisiones.recordCount(); ++i) {
        comisiones.moveTo(i);
        if (comisiones.rowError() == zv::data::kChangedByOther)
            folios << comisiones[QStringLiteral("Folio")].asString();
    }
    if (!comisiones.isEmpty())
        comisiones.moveTo(std::min(std::max(actual, 0), comisiones.recordCount() - 1));
    return folios;
}

} // namespace

ZV_EXPORT bool Comisiones(ZvVentana ventana, int32_t usuario)
{
    zv::sales::Exportacion<TdmZarvek> e;
    e.textoError = kErrorComisiones;
    e.global = &dmZarvek;
    e.abrir = [](TdmZarvek& dm) { dm.AbrirComisiones(); };
    e.pantalla = [](TdmZarvek& dm, bool& flag) {
        TfrmComisiones pantalla(dm, zv::ui::ownerWindow());
        for (;;) {
            zv::ui::execModal(pantalla);
            // Only an administrator's list can hold changes; a seller's is never written, whatever it
            // holds.
            if (!dm.Usuario().Administrador()) {
                flag = true;
                return;
            }
            zv::data::Dataset& comisiones = dm.fdqComisiones;
            zv::data::SchemaAdapter cambios;
            cambios.add(&comisiones);
            QString razon;
            try {
                if (comisiones.isEditing())
                    comisiones.post();
                const std::optional<QString> rechazo = zv::sales::AplicarDocumento(dm.fdcMain(), cambios);
                if (!rechazo) {
                    flag = true;
                    return;
                }
                razon = *rechazo;
            } catch (const std::exception& ex) {
                if (dm.fdcMain().inTransaction())
                    dm.fdcMain().rollback();
                razon = TKavroMsg::TextoExcepcion(ex, QString()).trimmed();
            }
            // The list opens again on the edits, unless the user leaves them.
            QString texto = kErrorComisiones + QStringLiteral("\n\n") + razon + QStringLiteral("\n\n");
            const QStringList refrescadas = CambiadasPorOtro(comisiones);
            if (!refrescadas.isEmpty())
                texto += (refrescadas.size() == 1 ? kRefrescada : kRefrescadas)
                             .arg(refrescadas.join(QStringLiteral(", "))) +
                         u' ';
            texto += kComisionesNoGuardadas + u' ' + kDescartar;
            if (KavroMsg.ShowMsg(texto, zv::ui::mb::YesNo | zv::ui::mb::IconError | zv::ui::mb::DefButton2) ==
                zv::ui::mr::Yes) {
                comisiones.cancelUpdates();
                return;
            }
        }
    };
    return zv::sales::EjecutarExportacion(ventana, usuario, e);
}
