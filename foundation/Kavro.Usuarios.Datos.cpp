/*
 * A user backed by the database. Sign-in checks Usuarios by user name and stored password hash,
 * and CargarUsuario fills the name, administrator flag and access flag from the user's row.
 * TPermisos answers questions about rights by asking its owner for the connection, the id and the
 * flags, and every flag read from the database goes through ValorBooleano. The user owns its
 * TPermisos, built in the constructor, but never the connection.
 */
#include "foundation/Kavro.Usuarios.Datos.h"

#include "foundation/Kavro.Crypt.h"
#include "platform/data/VariantKinds.h"

#include <QSqlQuery>
#include <QSqlRecord>

using zv::data::Connection;

bool ValorBooleano(const QVariant& AValor)
{
    // Invalid and NULL values are false before any conversion is tried.
    if (!AValor.isValid() || AValor.isNull())
        return false;
    if (zv::data::isInteger(AValor))
        return AValor.toLongLong() != 0;
    switch (AValor.typeId()) {
    case QMetaType::Bool:
        return AValor.toBool();
    case QMetaType::Char:
    case QMetaType::UChar:
        return AValor.toLongLong() != 0;
    case QMetaType::Double:
    case QMetaType::Float:
        return AValor.toDouble() != 0.0;
    default:
        break;
    }
    // Other types go through their text: " 1 " is true, "0.0" is false, "TRUE" is true and "yes"
    // is false.
    const QString text = AValor.toString().trimmed();
    bool isNumber = false;
    const double n = text.toDouble(&isNumber);
    if (isNumber)
        return n != 0.0;
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

bool TPermisos::Permiso(const QString& ACategoria, const QString& APermiso) const
{
    // A user whose access is switched off, or who is not there, holds no right, administrator or not.
    if (!FOwner->AccesoActivo())
        return false;
    const QVariant granted = FOwner->FDConnection().scalar(
        QStringLiteral("select top 1 Permiso from Usuarios_Permisos WITH (NOLOCK) "
                       "where id_usuario = :id and Categoria = :Categoria and Opcion = :Opcion"),
        {{QStringLiteral("id"), FOwner->IDUsuario()},
         {QStringLiteral("Categoria"), ACategoria},
         {QStringLiteral("Opcion"), APermiso}});
    // The query runs before the administrator test, so an administrator still costs one query.
    // With duplicate rows and no ordering, top 1 may read any one of them.
    return ValorBooleano(granted) || FOwner->Administrador();
}

bool TPermisos::Permiso(const QString& APermiso) const
{
    if (!FOwner->AccesoActivo())
        return false;
    Connection& con = FOwner->FDConnection();
    // The connection must be open before its schema can be read.
    con.ensureOpen();
    // The name becomes an identifier, so it must name a real column: an unknown quoted name would be
    // read as a text literal by some engines instead of failing.
    const QSqlRecord columns = con.database().record(QStringLiteral("Usuarios"));
    QString column;
    for (int i = 0; i < columns.count(); ++i) {
        // The match ignores case, and the column's own spelling is what goes into the query.
        if (columns.fieldName(i).compare(APermiso, Qt::CaseInsensitive) == 0)
            column = columns.fieldName(i);
    }
    if (column.isEmpty())
        throw zv::data::EDatabaseError(QStringLiteral("No existe la columna %1 en Usuarios").arg(APermiso));
    const QVariant value =
        con.scalar(QStringLiteral("select top 1 %1 from Usuarios WITH (NOLOCK) where id_usuario = :id")
                       .arg(con.dialect().quoteIdentifier(column)),
                   {{QStringLiteral("id"), FOwner->IDUsuario()}});
    return ValorBooleano(value) || FOwner->Administrador();
}

TFDUsuario::TFDUsuario(Connection* AOwner) : FFDConnection(AOwner)
{
    // Construction fails here rather than leaving a user whose every query would go through a null
    // connection.
    if (!AOwner)
        throw zv::Exception(QStringLiteral("El usuario necesita una conexión a la base de datos"),
                            "EInvalidOperation");
    FPermisos = std::make_unique<TPermisos>(this);
}

TFDUsuario::~TFDUsuario() = default;

void TFDUsuario::CargarUsuario()
{
    QSqlQuery q = FFDConnection->exec(
        QStringLiteral(
            "select Nombre, Administrador, Acceso from Usuarios WITH (NOLOCK) where id_usuario = :id"),
        {{QStringLiteral("id"), FIDUsuario}});
    const bool found = q.next();
    // When no row matches, the name is cleared and all three flags are false, so an unknown id
    // reads as an absent user without access.
    FNombre = found ? q.value(0).toString() : QString();
    FAdministrador = found && ValorBooleano(q.value(1));
    FExiste = found;
    FAccesoActivo = found && ValorBooleano(q.value(2));
}

TLoginResult TFDUsuario::Login(const QString& AUsuario, const QString& AClave)
{
    return Login(AUsuario, TKavroCrypt::Md5(AClave), true);
}

TLoginResult TFDUsuario::Login(const QString& AUsuario, const QString& AClave, bool AInit)
{
    // Reiniciar runs before any query, so with AInit even a failed sign-in ends with no user.
    if (AInit)
        Reiniciar();
    std::int32_t id = 0;
    bool acceso = false;
    {
        QSqlQuery q =
            FFDConnection->exec(QStringLiteral("select id_usuario, Acceso from Usuarios WITH (NOLOCK) "
                                               "where Usuario = :usuario and Clave = :Clave"),
                                {{QStringLiteral("usuario"), AUsuario}, {QStringLiteral("Clave"), AClave}});
        // With no match the current state is left as it is. If several rows match, the first one
        // returned is used.
        if (!q.next())
            return TLoginResult::lrNoExiste;
        id = q.value(0).toInt();
        acceso = ValorBooleano(q.value(1));
    }
    // A disabled account is refused without changing the current user.
    if (!acceso)
        return TLoginResult::lrNoAcceso;
    SetIDUsuario(id);
    FUsuario = AUsuario;
    FAcceso = true;
    return TLoginResult::lrCorrecto;
}

bool TFDUsuario::CambiarClave(const QString& AClave)
{
    FFDConnection->exec(QStringLiteral("update Usuarios set Clave = :Clave where id_usuario = :id"),
                        {{QStringLiteral("Clave"), AClave}, {QStringLiteral("id"), FIDUsuario}});
    return FFDConnection->lastRowsAffected() > 0;
}

bool TFDUsuario::VerificarClave(const QString& AClave) const
{
    const QVariant total = FFDConnection->scalar(
        QStringLiteral(
            "select count(*) from Usuarios WITH (NOLOCK) where id_usuario = :id and Clave = :Clave"),
        {{QStringLiteral("id"), FIDUsuario}, {QStringLiteral("Clave"), AClave}});
    // Id 0 is refused even if a row with that id would match.
    return FIDUsuario != 0 && total.toLongLong() > 0;
}
