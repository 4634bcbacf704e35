#pragma once
#include <QString>

class TdmBase;

// The company that runs the ERP, from the one-row Empresa table. Nothing is read until Actualizar.
class TERPEmpresa {
public:
    explicit TERPEmpresa(TdmBase* ADataModule) : FOwner(ADataModule) {}
    virtual ~TERPEmpresa() = default;
    TERPEmpresa(const TERPEmpresa&) = delete;
    TERPEmpresa& operator=(const TERPEmpresa&) = delete;

    // Reloads every field from the first row; an empty table gives empty texts. A missing column
    // raises, leaving the fields read before it with their new values.
    void Actualizar();

    const QString& RazonComercial() const { return FRazonComercial; }
    const QString& RazonSocial() const { return FRazonSocial; }
    const QString& RFC() const { return FRFC; }
    const QString& Calle() const { return FCalle; }
    const QString& Exterior() const { return FExterior; }
    const QString& Interior() const { return FInterior; }
    const QString& Colonia() const { return FColonia; }
    const QString& Municipio() const { return FMunicipio; }
    const QString& Estado() const { return FEstado; }
    const QString& Pais() const { return FPais; }
    const QString& CP() const { return FCP; }
    const QString& Fax() const { return FFax; }
    const QString& Telefonos() const { return FTelefonos; }
    const QString& Web() const { return FWeb; }
    // The row's logo file, or "logo.jpg" in the configuration folder when the row has none.
    const QString& Logo() const { return FLogo; }

    // Three lines joined by CR LF: street with numbers, neighbourhood, postal code with town, state and
    // country. Empty parts keep their blanks.
    QString Domicilio() const;
    // The same eight parts on one line, joined by single blanks.
    QString DomicilioLineal() const;

private:
    TdmBase* FOwner;
    QString FPais;
    QString FColonia;
    QString FInterior;
    QString FRazonSocial;
    QString FRazonComercial;
    QString FCalle;
    QString FRFC;
    QString FMunicipio;
    QString FLogo;
    QString FEstado;
    QString FExterior;
    QString FFax;
    QString FTelefonos;
    QString FWeb;
    QString FCP;
};
