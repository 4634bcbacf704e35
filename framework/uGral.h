#pragma once
#include "foundation/Kavro.Config.DatosBase.h"
#include "foundation/Kavro.Config.h"
#include "platform/data/Currency.h"
#include "platform/data/Dataset.h"
#include "platform/os/Error.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <limits>
#include <memory>
#include <optional>

// A setting whose text does not convert to the type its property asks for.
ZV_DECLARE_EXCEPTION(EConfigConversion, zv::Exception);
// A counter that cannot hand out another number (at its largest value, or too much contention).
ZV_DECLARE_EXCEPTION(EConfigContador, zv::Exception);
// The database list needs a dataset and none was given.
ZV_DECLARE_EXCEPTION(EConfigBases, zv::Exception);

class TConfig;

// The lenient parse of a counter's last number: leading blanks, one sign (a negative number is 0), "$", "x"
// or "0x" for hexadecimal, then digits until the first character that is not one or before the value passes
// 64 bits. Text that is not a number gives 0; it never fails.
quint64 ParseContador(QStringView ATexto);

class TConfigClientes {
public:
    explicit TConfigClientes(TConfig* AOwner) : FOwner(AOwner) {}

    QString RutaDocumentos() const;
    void SetRutaDocumentos(const QString& AValor);
    qint32 StatusDefault() const;
    qint32 TipoId() const;
    quint64 UltimoCodigo() const;
    void SetUltimoCodigo(quint64 AValor);
    // The next code as a number, or with ACerosAntes as text with zeros in front up to five characters.
    QVariant NuevoCodigo(bool ACerosAntes);

private:
    TConfig* FOwner;
};

class TConfigProveedores {
public:
    explicit TConfigProveedores(TConfig* AOwner) : FOwner(AOwner) {}

    qint32 StatusDefault() const;
    quint64 UltimoCodigo() const;
    void SetUltimoCodigo(quint64 AValor);
    QVariant NuevoCodigo(bool ACerosAntes);

private:
    TConfig* FOwner;
};

class TConfigCompras {
public:
    explicit TConfigCompras(TConfig* AOwner) : FOwner(AOwner) {}

    bool AutorizarRequisicionOC() const;
    void SetAutorizarRequisicionOC(bool AValor);
    qint32 IdentificadorCancelada() const;
    qint32 IdentificadorOrdenCerrada() const;
    qint32 IdentificadorOrdenCompra() const;
    qint32 IdentificadorRequisicion() const;
    qint32 IdentificadorRequisicionAutorizada() const;
    quint64 IDUnidadMedidaDefault() const;
    void SetIDUnidadMedidaDefault(quint64 AValor);
    bool ModificarOCsExistentes() const;
    void SetModificarOCsExistentes(bool AValor);
    bool ModificarReqsExistentes() const;
    void SetModificarReqsExistentes(bool AValor);
    quint64 UltimoFolioOC() const;
    void SetUltimoFolioOC(quint64 AValor);
    quint64 UltimoFolioReq() const;
    void SetUltimoFolioReq(quint64 AValor);
    qint64 NuevoFolioOC();
    qint64 NuevoFolioReq();

private:
    TConfig* FOwner;
};

class TConfigVentas {
public:
    explicit TConfigVentas(TConfig* AOwner) : FOwner(AOwner) {}

    bool ElementosDefault() const;
    void SetElementosDefault(bool AValor);
    quint64 UltimoFolio() const;
    void SetUltimoFolio(quint64 AValor);
    quint64 UltimoFolioEntrega() const;
    void SetUltimoFolioEntrega(quint64 AValor);
    // Order and delivery numbers: read, increment and write back in one atomic step.
    qint64 NuevoFolio();
    qint64 NuevoFolioEntrega();

private:
    TConfig* FOwner;
};

class TConfigProduccion {
public:
    explicit TConfigProduccion(TConfig* AOwner) : FOwner(AOwner) {}

    double PorecentajeGanancia() const;
    void SetPorecentajeGanancia(double AValor);
    QString RutaDocumentos() const;
    void SetRutaDocumentos(const QString& AValor);
    QString RutaPlantillasDocumentos() const;
    void SetRutaPlantillasDocumentos(const QString& AValor);
    quint64 UltimoFolio() const;
    void SetUltimoFolio(quint64 AValor);
    qint64 NuevoFolio();

private:
    TConfig* FOwner;
};

class TConfigMP {
public:
    explicit TConfigMP(TConfig* AOwner) : FOwner(AOwner) {}

    QString RutaDocumentos() const;
    void SetRutaDocumentos(const QString& AValor);

private:
    TConfig* FOwner;
};

class TConfigReportes {
public:
    explicit TConfigReportes(TConfig* AOwner) : FOwner(AOwner) {}

    QString RutaReportes() const;
    void SetRutaReportes(const QString& AValor);

private:
    TConfig* FOwner;
};

// One warehouse; the category it was created with says which.
class TConfigCustomAlmacen {
public:
    TConfigCustomAlmacen(TConfig* AOwner, const QString& ACategoria) : FOwner(AOwner), FCategoria(ACategoria)
    {
    }
    virtual ~TConfigCustomAlmacen() = default;
    TConfigCustomAlmacen(const TConfigCustomAlmacen&) = delete;
    TConfigCustomAlmacen& operator=(const TConfigCustomAlmacen&) = delete;

    const QString& Categoria() const { return FCategoria; }

protected:
    TConfig* FOwner;
    QString FCategoria;
};

class TConfigAlmacenMP : public TConfigCustomAlmacen {
public:
    using TConfigCustomAlmacen::TConfigCustomAlmacen;

    qint64 IDMovimientoEntradas() const;
    void SetIDMovimientoEntradas(qint64 AValor);
    qint64 IDMovimientoSalidas() const;
    void SetIDMovimientoSalidas(qint64 AValor);
    bool PermitirSalidasNegativo() const;
    void SetPermitirSalidasNegativo(bool AValor);
};

class TConfigCuentas {
public:
    explicit TConfigCuentas(TConfig* AOwner) : FOwner(AOwner) {}

    qint64 IDDepositoViaticos() const;
    void SetIDDepositoViaticos(qint64 AValor);
    qint64 IDMovimientoAbono() const;
    void SetIDMovimientoAbono(qint64 AValor);
    qint64 IDMovimientoCargo() const;
    void SetIDMovimientoCargo(qint64 AValor);
    qint64 IDPagoCuentaCobrar() const;
    void SetIDPagoCuentaCobrar(qint64 AValor);
    qint64 IDPagoCuentaPagar() const;
    void SetIDPagoCuentaPagar(qint64 AValor);
    bool PermitirSaldoNegativo() const;
    void SetPermitirSaldoNegativo(bool AValor);

private:
    TConfig* FOwner;
};

class TConfigViaticos {
public:
    explicit TConfigViaticos(TConfig* AOwner) : FOwner(AOwner) {}

    quint64 UltimoFolio() const;
    void SetUltimoFolio(quint64 AValor);
    qint64 NuevoFolio();

private:
    TConfig* FOwner;
};

class TConfigServicios;

class TConfigServiciosVersion {
public:
    explicit TConfigServiciosVersion(TConfigServicios* AOwner) : FOwner(AOwner) {}

    qint32 Movil32() const;
    void SetMovil32(qint32 AValor);
    qint32 Movil64() const;
    void SetMovil64(qint32 AValor);

private:
    TConfigServicios* FOwner;
};

class TConfigServicios {
public:
    explicit TConfigServicios(TConfig* AOwner);
    ~TConfigServicios();
    TConfigServicios(const TConfigServicios&) = delete;
    TConfigServicios& operator=(const TConfigServicios&) = delete;

    TConfig* Owner() const { return FOwner; }
    TConfigServiciosVersion& Versiones() const { return *FVersiones; }

    QString RutaImagenes() const;
    void SetRutaImagenes(const QString& AValor);
    quint64 UltimoFolio() const;
    void SetUltimoFolio(quint64 AValor);
    qint64 NuevoFolio();

private:
    TConfig* FOwner;
    std::unique_ptr<TConfigServiciosVersion> FVersiones;
};

class TConfigCx {
public:
    virtual ~TConfigCx() = default;
};

class TConfigCxC : public TConfigCx {
public:
    explicit TConfigCxC(TConfig* AOwner) : FOwner(AOwner) {}

    QString RutaFacturas() const;
    void SetRutaFacturas(const QString& AValor);

private:
    TConfig* FOwner;
};

class TConfigSalidas {
public:
    explicit TConfigSalidas(TConfig* AOwner) : FOwner(AOwner) {}

    quint64 UltimoFolio() const;
    void SetUltimoFolio(quint64 AValor);
    // One counter for internal outputs and inputs.
    qint64 NuevoFolio();

private:
    TConfig* FOwner;
};

// The databases a workstation can work with: [Bases] of "config.ini" says whether the list is used, which
// entry is current and where "bases.ini" lies; that file holds one section of connection data per database.
class TConfigBases {
public:
    explicit TConfigBases(TConfig* AOwner) : FOwner(AOwner) {}

    bool MultiBase() const;
    void SetMultiBase(bool AValor);
    QString BaseActual() const;
    void SetBaseActual(const QString& AValor);
    QString RutaBases() const;
    void SetRutaBases(const QString& AValor);

    // Where the list file is: its folder resolved against the configuration folder when empty or relative,
    // the file name matched without regard to case ("bases.ini" when there is none yet).
    QString ArchivoBases() const;

    // Copies the connection data of database ABase into ADatosBase, the password deciphered and taken through
    // its Clave setter. Descripcion is left as it was.
    void CargarDatos(const QString& ABase, TKvoDatosBase& ADatosBase) const;

    // The dataset of a screen that edits the list (text fields Descripcion, Servidor, Base, Usuario, Clave
    // and the blob Logo; not owned). Assigning one reopens it and loads the list.
    zv::data::Dataset* DataSet() const { return FDataSet; }
    void SetDataSet(zv::data::Dataset* AValor);
    // Loads the whole list, one row per database in file order with the password deciphered; nothing when the
    // list is not in use.
    void Actualizar();
    // Writes every row into the section named by its Descripcion, the password enciphered. Sections of other
    // names stay as they are.
    void GuardarINI();

private:
    TConfig* FOwner;
    zv::data::Dataset* FDataSet = nullptr;
};

// The ERP's configuration: the store over "config.ini" and the `config` table, with one section per business
// area. Nothing is cached; every property reads the table (or the INI file) again.
class TConfig : public TKvoDBConfig {
public:
    explicit TConfig(const QString& AArchivo);
    ~TConfig() override;

    TConfigClientes& Clientes() const { return *FClientes; }
    TConfigProveedores& Proveedores() const { return *FProveedores; }
    TConfigCompras& Compras() const { return *FCompras; }
    TConfigVentas& Ventas() const { return *FVentas; }
    TConfigProduccion& Produccion() const { return *FProduccion; }
    TConfigMP& MP() const { return *FMP; }
    TConfigReportes& Reportes() const { return *FReportes; }
    TConfigAlmacenMP& AlmacenMP() const { return *FAlmacenMP; }
    TConfigAlmacenMP& AlmacenPT() const { return *FAlmacenPT; }
    TConfigCuentas& Cuentas() const { return *FCuentas; }
    TConfigViaticos& Viaticos() const { return *FViaticos; }
    TConfigServicios& Servicios() const { return *FServicios; }
    TConfigBases& Bases() const { return *FBases; }
    TConfigCxC& CxC() const { return *FCxC; }
    TConfigSalidas& Salidas() const { return *FSalidas; }

    bool MostrarStock();
    void SetMostrarStock(bool AValor);
    // "16", "16.5" and "16,5" alike; 16 when the text is not an amount.
    zv::Currency PorcentajeIVA();
    void SetPorcentajeIVA(zv::Currency AValor);
    QString RutaCRM();
    void SetRutaCRM(const QString& AValor);
    QString RutaServer();
    void SetRutaServer(const QString& AValor);

    // A folder read from the shared configuration ("Ruta Server", "Ruta de Reportes", the incidents
    // folder) as this workstation reaches it. The ERP's Windows workstations store drive and UNC paths;
    // the section [Rutas] of config.ini maps a Windows prefix to a local folder (`\\servidor\erp=/mnt/erp`,
    // `Z:=/mnt/z`). A path that is not a Windows one is returned as it stands; a Windows path that no
    // prefix maps, or that leaves the mapped folder, raises an error naming it.
    QString RutaLocal(const QString& ARuta) const;
    QString RutaStock();
    void SetRutaStock(const QString& AValor);
    // The user's documents folder followed by "Tessaro/", created when missing.
    QString RutaPersonal() const;
    QString UltimoUsuario() const;
    void SetUltimoUsuario(const QString& AValor);

    // The folder of "config.ini": relative paths of the workstation's files are taken from it.
    QString CarpetaConfig() const;

    // Hands out the next number of a counter row and returns it. The row is changed only if it still holds
    // the text that was read, so two workstations drawing at once never get the same number. A counter
    // already at ALimite raises EConfigContador and is left as it is.
    quint64 SiguienteNumero(const QString& ACategoria, const QString& AClave,
                            quint64 ALimite = std::numeric_limits<quint64>::max());

private:
    std::unique_ptr<TConfigBases> FBases;
    std::unique_ptr<TConfigReportes> FReportes;
    std::unique_ptr<TConfigMP> FMP;
    std::unique_ptr<TConfigClientes> FClientes;
    std::unique_ptr<TConfigProveedores> FProveedores;
    std::unique_ptr<TConfigCompras> FCompras;
    std::unique_ptr<TConfigVentas> FVentas;
    std::unique_ptr<TConfigProduccion> FProduccion;
    std::unique_ptr<TConfigAlmacenMP> FAlmacenMP;
    std::unique_ptr<TConfigAlmacenMP> FAlmacenPT;
    std::unique_ptr<TConfigCuentas> FCuentas;
    std::unique_ptr<TConfigViaticos> FViaticos;
    std::unique_ptr<TConfigServicios> FServicios;
    std::unique_ptr<TConfigCxC> FCxC;
    std::unique_ptr<TConfigSalidas> FSalidas;
};
