#pragma once
// The datasets of the user administration screens: users, categories with the selected user's count of
// permission rows, that user's permission rows of one category (cached until saved), the options of a
// category, the copy of one user's permissions to another, and one user's own row for the profile.
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/data/MemTable.h"
#include "platform/os/Error.h"

#include <QObject>

// A save of the pending permission changes that the server refused; the changes stay in the cache.
ZV_DECLARE_EXCEPTION(EGuardarPermisos, zv::Exception);
// An option the user already holds in that category, granted or refused a second time.
ZV_DECLARE_EXCEPTION(EPermisoRepetido, zv::Exception);

class TUsuarioBase;

class TdmUsuariosPermisos : public QObject {
    Q_OBJECT
public:
    explicit TdmUsuariosPermisos(QObject* AOwner = nullptr);
    ~TdmUsuariosPermisos() override;

    zv::data::Connection* FDConnection() const { return FFDConnection; }
    void SetFDConnection(zv::data::Connection* Value);

    // The signed-in user, whose rights decide what may be read and written here; not owned.
    void SetUsuario(const TUsuarioBase* AUsuario) { FUsuario = AUsuario; }
    // Administering permissions is an administrator's: anyone else (or no user) raises
    // EPermisoDenegado.
    void RequerirAdministrador() const;

    // Opens the users, then the categories; each opening moves a list, which loads the permission rows.
    void AbrirTablas();
    void AbrirListaPermisos(const QString& ACategoria);
    void AbrirPerfil(qint64 AIDUsuario);
    // Copies to AIDDestino every permission row of AIDOrigen that the target lacks, all or nothing.
    void EjecutarDuplicar(qint64 AIDOrigen, qint64 AIDDestino);
    // Applies the pending permission changes in a transaction; a refused row raises EGuardarPermisos
    // naming the server's reason and keeps every change in the cache.
    void GuardarPermisos();

    // Whether another user than AIDUsuario already signs in as AUsuario (names compare as the server
    // collates them).
    bool UsuarioEnUso(const QString& AUsuario, qint64 AIDUsuario);

    // Both lists' move handler: saves what is pending, then loads the rows of the selected pair.
    void fdqListaUsuariosAfterScroll(zv::data::Dataset& DataSet);
    void fdqPermisosCategoriasCategoriaGetText(const zv::data::Field& Sender, QString& Text,
                                               bool DisplayText);
    void fdqPermisosNewRecord(zv::data::Dataset& DataSet);
    // One row per option: a second row of the same option for the user and category is refused.
    void fdqPermisosBeforePost(zv::data::Dataset& DataSet);

    // The user and category whose permission rows are loaded.
    qint64 UsuarioCargado() const { return FUsuarioCargado; }
    QString CategoriaCargada() const { return FCategoriaCargada; }

    zv::data::Dataset fdqListaUsuarios{QStringLiteral("fdqListaUsuarios")};
    zv::data::DataSource dtsListaUsuarios{QStringLiteral("dtsListaUsuarios")};
    zv::data::Dataset fdqPermisosCategorias{QStringLiteral("fdqPermisosCategorias")};
    zv::data::DataSource dtsPermisosCategorias{QStringLiteral("dtsPermisosCategorias")};
    zv::data::Dataset fdqPermisos{QStringLiteral("fdqPermisos")};
    zv::data::DataSource dtsPermisos{QStringLiteral("dtsPermisos")};
    zv::data::Dataset fdqListaPermisos{QStringLiteral("fdqListaPermisos")};
    zv::data::DataSource dtsListaPermisos{QStringLiteral("dtsListaPermisos")};
    zv::data::MemTable memDuplicar{QStringLiteral("memDuplicar")};
    zv::data::Dataset fdqDuplicar{QStringLiteral("fdqDuplicar")};
    zv::data::Dataset fdqPerfil{QStringLiteral("fdqPerfil")};
    zv::data::DataSource dtsPerfil{QStringLiteral("dtsPerfil")};
    zv::data::Dataset fdqUsuarioEnUso{QStringLiteral("fdqUsuarioEnUso")};

signals:
    // A save while moving between users or categories failed: the lists went back to the pair whose
    // changes are pending, and the reason is in the text.
    void GuardarFallido(const QString& AMotivo);

private:
    void CargarPermisos();
    void VolverAlParCargado();

    zv::data::Connection* FFDConnection = nullptr;
    const TUsuarioBase* FUsuario = nullptr;
    qint64 FUsuarioCargado = 0;
    QString FCategoriaCargada;
    bool FCategoriasRegresan = false;
};

// The one data module of the open administration or profile screen.
extern TdmUsuariosPermisos* dmUsuariosPermisos;
