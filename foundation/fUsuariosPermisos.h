#pragma once
#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TfrmUsuariosPermisos;
}
namespace zv::data {
class Connection;
class DatasetModel;
} // namespace zv::data
namespace zv::ui {
class FindFilter;
}
class QAbstractProxyModel;
class TUsuarioBase;
class TdmUsuariosPermisos;

// An administrator grants and refuses permission options: users on the left, the selected user's
// permission cards of one category on the right. Changes wait in the cache until the user or the
// category changes or the screen closes; a copy from another user writes at once.
class TfrmUsuariosPermisos : public QDialog {
    Q_OBJECT
public:
    static const QString PreguntaEliminar;
    static const QString PreguntaDescartar;

    // Only an administrator gets the screen; anyone else raises EPermisoDenegado.
    TfrmUsuariosPermisos(const TUsuarioBase& AUsuario, QWidget* AParent = nullptr);
    ~TfrmUsuariosPermisos() override;

    // Opens the users and categories; the cards of the first user and category follow.
    void SetFDConnection(zv::data::Connection* Value);
    TdmUsuariosPermisos& Datos() const { return *FDatos; }

    void NuevoPermiso();
    void EditarPermiso();
    void EliminarPermiso();
    void CopiarPermisos();
    // Saves what is pending; a refused save is reported and closing then asks before discarding.
    void done(int r) override;

protected:
    bool eventFilter(QObject* AObjeto, QEvent* AEvento) override;

private:
    void MostrarPermiso();
    // Whether the list shows, as its current and selected row, the user whose cards are loaded.
    bool UsuarioMostrado() const;
    void ActualizarPanel();

    std::unique_ptr<Ui::TfrmUsuariosPermisos> ui;
    TdmUsuariosPermisos* FDatos;
    zv::data::DatasetModel* FModeloUsuarios;
    zv::ui::FindFilter* FFiltroUsuarios;
    zv::data::DatasetModel* FModeloCategorias;
    zv::data::DatasetModel* FModeloPermisos;
    QAbstractProxyModel* FTarjetas;
    zv::data::Connection* FFDConnection = nullptr;
    bool FPanelActivo = true;
    std::function<void()> FMostrarCategoria;
};
