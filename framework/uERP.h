#pragma once
#include "foundation/Kavro.Usuarios.Datos.UI.h"
#include "framework/uGral.h"

#include <memory>

// The one place a data module gets its ERP configuration from.
std::unique_ptr<TConfig> CrearConfig(const QString& AArchivo);

// The signed-in user as every module of the ERP sees it: the user plus the office and the ERP's own
// columns of its Usuarios row.
class TERPUsuario : public TFDUsuarioUI {
public:
    using TFDUsuarioUI::TFDUsuarioUI;

    const QString& Oficina() const { return FOficina; }
    bool Vendedor() const { return FVendedor; }
    bool MostrarNotificaciones() const { return FMostrarNotificaciones; }
    // Stores the preference in the user's row.
    void SetMostrarNotificaciones(bool Value);
    bool VerTodosMensajes() const { return FVerTodosMensajes; }
    bool EditarPedidoAutorizado() const { return FEditarPedidoAutorizado; }
    // Stores the right to edit authorised orders in the user's row. A right is only granted by an
    // administrator: anyone else gets EPermisoDenegado and nothing changes.
    void SetEditarPedidoAutorizado(bool Value);
    const QString& Mail() const { return FMail; }

protected:
    void CargarUsuario() override;

private:
    QString FOficina;
    bool FVendedor = false;
    bool FMostrarNotificaciones = false;
    bool FVerTodosMensajes = false;
    bool FEditarPedidoAutorizado = false;
    QString FMail;
};
