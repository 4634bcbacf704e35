/*
 * Reads the company's data from the Empresa table through the owning data module's connection and
 * composes its address texts. Actualizar takes the first row and fills each field by column name,
 * so the column order in the table does not matter.
 */
#include "framework/uEmpresa.h"

#include "framework/dBase.h"
#include "platform/os/Paths.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>

void TERPEmpresa::Actualizar()
{
    QSqlQuery q = FOwner->fdcMain().exec(QStringLiteral("select * from Empresa WITH (NOLOCK)"));
    // The record still lists the columns when there is no row, so with an empty table every field
    // becomes empty instead of keeping its old text.
    const bool hayFila = q.next();
    const QSqlRecord columnas = q.record();
    auto leer = [&](const char* campo, QString& destino) {
        const int i = columnas.indexOf(QLatin1String(campo));
        // The column is looked up by name and the error raised before the field is touched.
        if (i < 0)
            throw zv::data::EDatabaseError(
                QStringLiteral("No se encontró el campo '%1' en Empresa").arg(QLatin1String(campo)));
        destino = hayFila ? q.value(i).toString() : QString();
    };
    leer("Razon_Comercial", FRazonComercial);
    leer("Razon_Social", FRazonSocial);
    leer("RFC", FRFC);
    leer("Calle", FCalle);
    leer("Exterior", FExterior);
    leer("Interior", FInterior);
    leer("Colonia", FColonia);
    leer("Municipio", FMunicipio);
    leer("Estado", FEstado);
    leer("Pais", FPais);
    // Older ERP databases have no postal code column: the code is then empty.
    if (columnas.indexOf(QLatin1String("CP")) >= 0)
        leer("CP", FCP);
    else
        FCP.clear();
    leer("Fax", FFax);
    leer("Telefonos", FTelefonos);
    leer("Web", FWeb);
    leer("Logo", FLogo);
    // An empty Logo column, or an empty table, falls back to logo.jpg in the configuration folder.
    if (FLogo.isEmpty())
        FLogo = QDir(zv::configFolder()).filePath(QStringLiteral("logo.jpg"));
}

QString TERPEmpresa::Domicilio() const
{
    // With Calle "Juárez", Exterior "10" and an empty Interior, the first line is "Juárez 10 "
    // with a trailing blank.
    return FCalle + u' ' + FExterior + u' ' + FInterior + QStringLiteral("\r\n") + FColonia +
           QStringLiteral("\r\n") + FCP + u' ' + FMunicipio + u' ' + FEstado + u' ' + FPais;
}

QString TERPEmpresa::DomicilioLineal() const
{
    return QStringList{FCalle, FExterior, FInterior, FColonia, FCP, FMunicipio, FEstado, FPais}.join(u' ');
}
