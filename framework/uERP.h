#pragma once
#include "foundation/Kavro.Config.h"
#include "foundation/Kavro.Usuarios.FireDac.UI.h"

#include <memory>

// Seam: the ERP configuration (sections, folio counters, database list) is not built yet. Until it
// is, TConfig is the plain settings store over "config.ini" and the config table, and CrearConfig is
// the one place a data module gets it from.
using TConfig = TKvoDBConfig;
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
