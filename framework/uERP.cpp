/*
 * Loads and stores the ERP's own columns of the signed-in user's Usuarios row. CargarUsuario runs
 * the base class's load, reads the row by FIDUsuario, then looks up the office name by the row's
 * id_oficina. Each setter writes one column and changes the cached value after the update.
 */
#include "framework/uERP.h"

#include <QSqlQuery>

std::unique_ptr<TConfig> CrearConfig(const QString& AArchivo)
{
    return std::make_unique<TConfig>(AArchivo);
}

void TERPUsuario::CargarUsuario()
{
    TFDUsuarioUI::CargarUsuario();

    std::int32_t oficina = 0;
    {
        QSqlQuery q = FFDConnection->exec(
            QStringLiteral("select id_oficina, Vendedor, EMail, MostrarNotificaciones, Ver_TodosMensajes, "
                           "Editar_Pedidos_Autorizados from Usuarios where (id_usuario = :id)"),
            {{QStringLiteral("id"), FIDUsuario}});
        // A missing row leaves office id 0, an empty mail and every flag false; the office lookup
        // still runs, for id 0.
        const bool found = q.next();
        oficina = found ? q.value(0).toInt() : 0;
        FMail = found ? q.value(2).toString() : QString();
        // Indexes follow the select list: 1 is Vendedor, 3 MostrarNotificaciones, 4
        // Ver_TodosMensajes, 5 Editar_Pedidos_Autorizados.
        FVendedor = found && ValorBooleano(q.value(1));
        FVerTodosMensajes = found && ValorBooleano(q.value(4));
        FMostrarNotificaciones = found && ValorBooleano(q.value(3));
        FEditarPedidoAutorizado = found && ValorBooleano(q.value(5));
    }
    FOficina = FFDConnection
                   ->scalar(QStringLiteral("select Oficina from Oficinas where (id_oficina = :id)"),
                            {{QStringLiteral("id"), oficina}})
                   .toString();
}

void TERPUsuario::SetMostrarNotificaciones(bool Value)
{
    FFDConnection->exec(
        QStringLiteral("update Usuarios set MostrarNotificaciones = :mostrar where (id_usuario = :id)"),
        {{QStringLiteral("mostrar"), Value ? 1 : 0}, {QStringLiteral("id"), FIDUsuario}});
    // The cached value changes only after exec returns, so if the update raises it keeps its old
    // value.
    FMostrarNotificaciones = Value;
}

void TERPUsuario::SetEditarPedidoAutorizado(bool Value)
{
    // The check runs before any update, so a refused call writes nothing.
    if (!Administrador())
        throw EPermisoDenegado(
            QStringLiteral("Solo un administrador puede cambiar el permiso de editar pedidos autorizados"));
    FFDConnection->exec(
        QStringLiteral("update Usuarios set Editar_Pedidos_Autorizados = :editar where (id_usuario = :id)"),
        {{QStringLiteral("editar"), Value ? 1 : 0}, {QStringLiteral("id"), FIDUsuario}});
    FEditarPedidoAutorizado = Value;
}
