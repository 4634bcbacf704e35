#pragma once
#include "foundation/Kavro.Config.DatosBase.h"
#include "foundation/Kavro.DataModule.h"
#include "framework/uBitacora.h"
#include "framework/uERP.h"
#include "framework/uEmpresa.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QObject>

#include <memory>

class QTranslator;

namespace zv::ui {
class ModuleUi;
}

// A named look of grid cells: background, and text colour and font where the style sets them.
struct TEstiloGrid {
    QColor Fondo;
    QColor Texto;
    QFont Fuente;
};

// The base of every module's data module: the one connection of a call and the objects every module
// needs (configuration, connection data, audit log, signed-in user, company).
class TdmBase : public QObject, public IDataModuleConnection {
public:
    explicit TdmBase(QObject* AOwner = nullptr);
    ~TdmBase() override;

    zv::data::Connection& fdcMain() { return FfdcMain; }
    // The audit log's dataset, handed to the writer and never opened by it.
    zv::data::Dataset& fdqBitacora() { return *FfdqBitacora; }

    const TEstiloGrid styNegritas;
    const TEstiloGrid styFondoAzulContenido;
    const TEstiloGrid styFondoAzulHeaders;
    const TEstiloGrid styFondoVerdeContenido;
    const TEstiloGrid styFondoVerdeHeaders;
    const TEstiloGrid styReadOnly;

    TConfig& Config() const { return *FConfig; }
    TERPUsuario& Usuario() const { return *FUsuario; }
    TBitacora& Bitacora() const { return *FBitacora; }
    TKvoDatosBase& DatosBase() const { return *FDatosBase; }
    TERPEmpresa& Empresa() const { return *FEmpresa; }
    std::int32_t IDUsuario() const { return FUsuario->IDUsuario(); }
    // Whether the workstation works with the database list.
    bool MultiBase() const { return FConfig->Bases().MultiBase(); }
    // "v" and the version text of the host executable; raises when it has no version resource, as
    // every Linux executable.
    QString Version() const;

    // Opens with DatosBase; a derived module fills DatosBase first.
    virtual bool AbrirDB();
    // Connects with the given data. A failure shows one error box naming the server (or the SQLite
    // file), never the password, and gives false with the connection closed. `AArchivo` and
    // `ASeccion` say where the data were read, for a box when they name no database at all.
    virtual bool AbrirDB(const TKvoDatosBaseCustom& ADatosBase, const QString& AArchivo = {},
                         const QString& ASeccion = QStringLiteral("DB"));
    // Rolls back an open transaction, then closes.
    virtual void CerrarDB();

    void SetConnection(QObject* ADataModule) override;

    // The Qt translation of the standard dialogs' texts the module loads: qtbase_es.qm from Qt's
    // translations folder. Tests point it elsewhere; an empty path restores the default.
    static QString ArchivoTraduccion();
    static void SetArchivoTraduccion(const QString& APath);

private:
    zv::data::Connection FfdcMain;
    std::unique_ptr<QTranslator> FlocMain;
    std::unique_ptr<zv::ui::ModuleUi> FModuleUi;
    // The workstation's default locale, given back when the module is done.
    QLocale FLocaleEstacion;
    zv::data::Dataset* FfdqBitacora = nullptr;

    std::unique_ptr<TConfig> FConfig;
    std::unique_ptr<TERPUsuario> FUsuario;
    std::unique_ptr<TBitacora> FBitacora;
    std::unique_ptr<TKvoDatosBase> FDatosBase;
    std::unique_ptr<TERPEmpresa> FEmpresa;
};

// How the connection data map to a connection: the Driver key, or, without it, SQLite when no server
// is named (Base is then the file, relative to the configuration folder) and SQL Server otherwise.
zv::data::ConnectionParams ParametrosConexion(const TKvoDatosBaseCustom& ADatosBase);
