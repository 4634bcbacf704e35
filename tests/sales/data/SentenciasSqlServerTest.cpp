// The sales data module's catalogue and every statement the module sends to SQL Server, pinned as reviewed
// golden files. The ctest SqlServerStatementsParseAsTsql reads the statements' golden with an independent
// T-SQL parser (tests/support/check_tsql.py, sqlfluff).
//
// There is no SQL Server here: the module talks to a recording stand-in of the ODBC driver, so each
// statement is taken as the driver would receive it. After an intended change, write the goldens afresh with
//   ZARVEK_UPDATE_GOLDEN=1 ./build/bin/test_sales --gtest_filter='SentenciasSqlServer.*'
// and review the diff.
#include "foundation/dUsuariosPermisos.h"
#include "framework/uERP.h"
#include "framework/uGral.h"
#include "sales/data/dZarvek.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/SqlServerRecorder.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlField>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using namespace zv::data;
using zv::test::RecordedStatement;
using zv::test::SqlServerRecorder;

QString tipoParametro(ParamType t)
{
    switch (t) {
    case ParamType::Int32:
        return QStringLiteral("Int32");
    case ParamType::Int64:
        return QStringLiteral("Int64");
    case ParamType::String:
        return QStringLiteral("String");
    case ParamType::Currency:
        return QStringLiteral("Currency");
    case ParamType::Float:
        return QStringLiteral("Float");
    case ParamType::Boolean:
        return QStringLiteral("Boolean");
    case ParamType::DateTime:
        return QStringLiteral("DateTime");
    }
    return QStringLiteral("?");
}

QString comillas(const QString& s)
{
    return u'"' + s + u'"';
}

// The module's datasets (its children), by name.
std::vector<Dataset*> datasetsDe(QObject& modulo)
{
    auto ds = modulo.findChildren<Dataset*>(Qt::FindDirectChildrenOnly);
    std::vector<Dataset*> v(ds.begin(), ds.end());
    std::sort(v.begin(), v.end(), [](Dataset* a, Dataset* b) { return a->name() < b->name(); });
    return v;
}

QString catalogo(QObject& modulo)
{
    QString out;
    for (Dataset* d : datasetsDe(modulo)) {
        out += QStringLiteral("== %1\n").arg(d->name());
        if (!d->sqlText().isEmpty()) {
            out += QStringLiteral("sql:\n");
            for (const QString& l : d->sql())
                out += QStringLiteral("  %1\n").arg(l);
        }
        if (!d->updateTable().isEmpty())
            out += QStringLiteral("update table: %1\n").arg(d->updateTable());
        if (d->cachedUpdates())
            out += QStringLiteral("cached updates\n");
        if (d->isReadOnly())
            out += QStringLiteral("read-only\n");
        if (d->master()) {
            QStringList links;
            for (const MasterLink& l : d->masterLinks())
                links << QStringLiteral("%1 <- %2.%3 -> %4")
                             .arg(l.param, d->master()->name(), l.masterField, l.detailField);
            out += QStringLiteral("master: %1\n").arg(links.join(QStringLiteral("; ")));
        }
        if (!d->params().empty()) {
            out += QStringLiteral("params:\n");
            for (const Param& p : d->params())
                out += QStringLiteral("  %1 %2%3\n")
                           .arg(p.name, tipoParametro(p.type),
                                p.size ? QStringLiteral("(%1)").arg(p.size) : QString());
        }
        if (d->fieldCount()) {
            out += QStringLiteral("fields:\n");
            for (int i = 0; i < d->fieldCount(); ++i) {
                const Field& f = d->fieldAt(i);
                QStringList parts{f.name(), fieldTypeName(f.type())};
                if (f.size())
                    parts.last() += QStringLiteral("(%1)").arg(f.size());
                if (f.type() == FieldType::Decimal)
                    parts << QStringLiteral("scale %1").arg(f.scale());
                if (f.isKey())
                    parts << QStringLiteral("key");
                if (f.autoIncrement())
                    parts << QStringLiteral("identity");
                if (f.required())
                    parts << QStringLiteral("required");
                if (f.readOnly())
                    parts << QStringLiteral("read-only");
                if (f.hidden())
                    parts << QStringLiteral("hidden");
                if (!f.inUpdate())
                    parts << QStringLiteral("not written");
                if (f.origin() != f.name())
                    parts << QStringLiteral("column %1").arg(f.origin());
                if (!f.displayFormat().isEmpty())
                    parts << QStringLiteral("format %1").arg(comillas(f.displayFormat()));
                if (f.displayLabel() != f.name())
                    parts << QStringLiteral("label %1").arg(comillas(f.displayLabel()));
                if (f.onChange)
                    parts << QStringLiteral("on change");
                if (f.onGetText)
                    parts << QStringLiteral("on get text");
                out += QStringLiteral("  %1\n").arg(parts.join(u' '));
            }
        }
        out += u'\n';
    }
    return out;
}

// A sample value of a field's type: `n` picks one of a few distinct values.
QVariant muestra(const Field& f, int n)
{
    switch (f.type()) {
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
        return QVariant(qint64(n));
    case FieldType::String:
        return QString(QChar(u'a' + n));
    case FieldType::Memo:
        return QStringLiteral("memo %1").arg(n);
    case FieldType::Blob:
        return QByteArray(1, char('a' + n));
    case FieldType::Currency:
    case FieldType::Decimal:
    case FieldType::Float:
        return QVariant(double(n) + 0.5);
    case FieldType::Boolean:
        return QVariant(n % 2 == 1);
    case FieldType::DateTime:
        return QDateTime(QDate(2026, 1, n), QTime(8, 0));
    case FieldType::Guid:
        return QStringLiteral("{00000000-0000-0000-0000-%1}").arg(n, 12, 10, QLatin1Char('0'));
    }
    return {};
}

// Statements with where they came from.
struct Sentencia {
    QString origen;
    QString sql; // as SQL Server receives it
};

class Sentencias {
public:
    void agregar(const QString& origen, const QString& sql) { lista_.push_back({origen, sql.trimmed()}); }

    // What the recorder took since the last call; `origen` names them, with the statement kind when
    // more than one came.
    void tomar(const QString& origen)
    {
        for (const RecordedStatement& r : SqlServerRecorder::take()) {
            QString sql = zv::test::asServerReceivesIt(r.sent).trimmed();
            if (std::any_of(lista_.begin(), lista_.end(), [&](const Sentencia& s) { return s.sql == sql; }))
                continue;
            agregar(origen, sql);
        }
    }

    void omitir(const QString& que) { omitidas_ << que; }

    QString texto() const
    {
        QString out = QStringLiteral(
            "-- Every statement the sales module sends to SQL Server, one per batch, as the server "
            "receives it\n-- from the ODBC driver (parameters as @P1, @P2, ...). Written by "
            "SentenciasSqlServerTest; do not edit by hand.\n-- The schema scripts of db/sqlserver are not "
            "copied here: the T-SQL check reads them as they stand.\n\n");
        for (size_t i = 0; i < lista_.size(); ++i)
            out += QStringLiteral("-- %1. %2\n%3\nGO\n\n").arg(i + 1).arg(lista_[i].origen, lista_[i].sql);
        out += QStringLiteral("-- Changes the datasets refuse, so never sent:\n");
        for (const QString& o : omitidas_)
            out += QStringLiteral("--   %1\n").arg(o);
        return out;
    }

private:
    std::vector<Sentencia> lista_;
    QStringList omitidas_;
};

// Answers of the stand-in server: a row of sample values for the datasets being edited, a count for the
// lists, the row a counter or a setting reads, a signed-in administrator.
class Servidor {
public:
    Servidor()
    {
        SqlServerRecorder::setResponder([this](const QString& sql, const QVariantList& valores,
                                               QStringList& columnas, QList<QVariantList>& filas) {
            if (auto it = filas_.constFind(sql); it != filas_.cend()) {
                columnas = it->first;
                filas = it->second;
                return true;
            }
            if (sql.startsWith(QLatin1String("SELECT COUNT(*)"))) {
                columnas = QStringList{QStringLiteral("n")};
                filas = {{QVariant(qint64(500))}};
                return true;
            }
            // A find's first pass asks only for the keys of what it finds: two of them, so its pages
            // are fetched by key.
            if (sql.startsWith(QLatin1String("SELECT TOP ")) &&
                !sql.section(QLatin1String(" FROM "), 0, 0).contains(QLatin1Char(','))) {
                columnas = QStringList{QStringLiteral("k")};
                filas = {{QVariant(qint64(7))}, {QVariant(qint64(8))}};
                return true;
            }
            if (sql.endsWith(QLatin1String(" = :zv_key"))) {
                columnas = QStringList{QStringLiteral("v")};
                filas = {{QVariant(qint64(7))}};
                return true;
            }
            if (sql.startsWith(QLatin1String("SELECT id_config, Categoria, Clave, Valor FROM config")) &&
                valores.size() >= 2 && valores[0].toString() != QLatin1String("Nueva")) {
                columnas = QStringList{QStringLiteral("id_config"), QStringLiteral("Categoria"),
                                       QStringLiteral("Clave"), QStringLiteral("Valor")};
                filas = {{QVariant(qint64(3)), valores[0], valores[1], QVariant(QStringLiteral("41"))}};
                return true;
            }
            if (sql.startsWith(QLatin1String("select Nombre, Administrador, Acceso from Usuarios"))) {
                columnas = QStringList{QStringLiteral("Nombre"), QStringLiteral("Administrador"),
                                       QStringLiteral("Acceso")};
                filas = {{QVariant(QStringLiteral("Ana")), QVariant(true), QVariant(true)}};
                return true;
            }
            if (sql.startsWith(QLatin1String("select id_usuario, Acceso from Usuarios"))) {
                columnas = QStringList{QStringLiteral("id_usuario"), QStringLiteral("Acceso")};
                filas = {{QVariant(1), QVariant(true)}};
                return true;
            }
            // Any other read: no rows, under every column a dataset may ask for.
            if (sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive)) {
                columnas = columnas_;
                return true;
            }
            return false;
        });
        QSqlRecord usuarios;
        usuarios.append(QSqlField(QStringLiteral("Autorizar_Pedidos"), QMetaType(QMetaType::Bool)));
        SqlServerRecorder::setTable(QStringLiteral("Usuarios"), usuarios);
    }
    ~Servidor() { SqlServerRecorder::setResponder({}); }

    // The columns of these datasets, for reads that return no rows.
    void columnasDe(const std::vector<Dataset*>& lista)
    {
        for (Dataset* d : lista)
            for (int i = 0; i < d->fieldCount(); ++i)
                if (!columnas_.contains(d->fieldAt(i).name(), Qt::CaseInsensitive))
                    columnas_ << d->fieldAt(i).name();
    }

    // Two rows of sample values for the dataset, under its own statement.
    void filasDe(Dataset& d)
    {
        QStringList columnas;
        QList<QVariantList> filas(2);
        for (int i = 0; i < d.fieldCount(); ++i) {
            columnas << d.fieldAt(i).name();
            filas[0] << muestra(d.fieldAt(i), 1);
            filas[1] << muestra(d.fieldAt(i), 2);
        }
        filas_.insert(d.connection()->dialect().prepare(d.sqlText()), {columnas, filas});
    }

private:
    QHash<QString, std::pair<QStringList, QList<QVariantList>>> filas_;
    QStringList columnas_;
};

// Rules stay out of the way: the statements are the layer's, not the rules'.
void sinReglas(Dataset& d)
{
    d.onNewRecord = d.beforePost = d.afterPost = d.beforeDelete = d.afterDelete = d.afterScroll =
        d.afterCancel = nullptr;
    d.filter = nullptr;
    for (int i = 0; i < d.fieldCount(); ++i)
        d.fieldAt(i).onChange = nullptr;
    d.setCheckRequired(false);
}

void asignarTodo(Dataset& d, int n)
{
    for (int i = 0; i < d.fieldCount(); ++i) {
        Field& f = d.fieldAt(i);
        if (f.autoIncrement() || !f.inUpdate())
            continue;
        try {
            f.setValue(muestra(f, n));
        } catch (const zv::Exception&) {
            // A read-only field: the screens cannot change it either.
        }
    }
}

// Opening statements of the datasets as they are defined.
void aperturas(Sentencias& s, Connection& conexion, const std::vector<Dataset*>& lista, const QString& modulo)
{
    for (Dataset* d : lista) {
        if (d->sqlText().isEmpty())
            continue;
        QSqlQuery q(conexion.database());
        q.prepare(conexion.dialect().prepare(d->sqlText()));
        s.tomar(QStringLiteral("%1.%2: open").arg(modulo, d->name()));
    }
}

// The insert, update (every column, with its conflict check) and delete of each cached dataset. Leaves the
// datasets without their masters and rules.
void cambios(Sentencias& s, Servidor& servidor, Connection& conexion, const std::vector<Dataset*>& lista,
             const QString& modulo)
{
    for (Dataset* d : lista)
        d->setMaster(nullptr, {});
    for (Dataset* d : lista) {
        if (!d->cachedUpdates() || d->updateTable().isEmpty())
            continue;
        sinReglas(*d);
        servidor.filasDe(*d);
        // One change at a time, each applied alone: a step the dataset refuses (no new rows, no key to
        // delete by) is one the module never sends, and is listed as such.
        const auto paso = [&](const char* que, const std::function<void()>& hacer) {
            d->close();
            d->open();
            SqlServerRecorder::take();
            try {
                hacer();
                Transaction t(conexion);
                EXPECT_EQ(d->applyUpdates(0), 0) << d->name().toStdString() << " " << que;
                s.tomar(QStringLiteral("%1.%2: %3 of %4")
                            .arg(modulo, d->name(), QString::fromLatin1(que), d->updateTable()));
            } catch (const zv::Exception& e) {
                if (d->isEditing())
                    d->cancel();
                SqlServerRecorder::take();
                s.omitir(QStringLiteral("%1.%2: no %3 (%4)")
                             .arg(modulo, d->name(), QString::fromLatin1(que), e.message()));
            }
            d->cancelUpdates();
            d->close();
        };
        paso("update", [d] {
            d->first();
            d->edit();
            asignarTodo(*d, 5);
            d->post();
        });
        paso("delete", [d] {
            d->last();
            d->remove();
        });
        paso("insert", [d] {
            d->append();
            asignarTodo(*d, 3);
            d->post();
        });
    }
}

// Count, page, sort, find and locate of each server-mode list, and its whole-list read for exports.
void listas(Sentencias& s, QObject& modulo)
{
    auto listas = modulo.findChildren<ServerListSource*>(Qt::FindDirectChildrenOnly);
    std::sort(listas.begin(), listas.end(),
              [](auto* a, auto* b) { return a->objectName() < b->objectName(); });
    for (ServerListSource* l : listas) {
        const QString n = l->objectName();
        l->close();
        l->open();
        l->rowCount();
        l->row(0);
        s.tomar(n + QStringLiteral(": count and first page"));
        l->locateKey(7);
        s.tomar(n + QStringLiteral(": locate by key"));
        for (const ListColumn& c : l->columns()) {
            if (c.sortable && c.name != l->keyColumn()) {
                l->setSort(c.name, Qt::DescendingOrder);
                l->row(0);
                l->locateKey(7);
                s.tomar(n + QStringLiteral(": sorted by %1, page and locate").arg(c.name));
                l->setSort(QString());
                break;
            }
        }
        l->setFindText(QStringLiteral("juan 50%"));
        l->rowCount();
        l->row(0);
        l->countExactly();
        s.tomar(n + QStringLiteral(": find"));
        for (const ListColumn& c : l->columns()) {
            if (c.filterable && c.type == ListColumnType::DateTime) {
                l->setFilters({ListFilter::range(c.name, QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                                                 QDateTime(QDate(2026, 1, 31), QTime(23, 59)))});
                l->row(0);
                s.tomar(n + QStringLiteral(": find within a range of %1").arg(c.name));
                break;
            }
        }
        l->fetchAll([](const ServerListSource::Row&) { return false; });
        s.tomar(n + QStringLiteral(": every row (exports)"));
        l->setFilters({});
        l->setFindText(QString());
        l->close();
    }
}

struct Modulo {
    Modulo()
    {
        SqlServerRecorder::install();
        dm = std::make_unique<TdmZarvek>();
        ConnectionParams p;
        p.engine = Engine::SQLServer;
        p.server = QStringLiteral("erp");
        p.database = QStringLiteral("ERP");
        dm->fdcMain().open(p);
    }
    std::unique_ptr<TdmZarvek> dm;
};

// Runs `hacer` and takes what it sent; an operation that stops early (no rows here) still sent what it
// sent until then.
void operacion(Sentencias& s, const QString& origen, const std::function<void()>& hacer)
{
    try {
        hacer();
    } catch (const zv::Exception&) {
    }
    s.tomar(origen);
}

QString generar()
{
    zv::test::RecordingPresenter cajas;
    Modulo m;
    TdmZarvek& dm = *m.dm;
    Connection& c = dm.fdcMain();
    Sentencias s;
    s.tomar(QStringLiteral("connection: schema check on open"));

    const std::vector<Dataset*> catalogo = datasetsDe(dm);
    Servidor servidor;
    servidor.columnasDe(catalogo);
    aperturas(s, c, catalogo, QStringLiteral("TdmZarvek"));

    // Opening operations, which also set the statements that depend on the call.
    const auto abrir = [&](const char* nombre, const std::function<void()>& hacer) {
        operacion(s, QStringLiteral("TdmZarvek.%1").arg(QString::fromLatin1(nombre)), hacer);
    };
    abrir("AbrirPedidos(0)", [&] { dm.AbrirPedidos(qint64(0)); });
    abrir("AbrirPedidos(id)", [&] { dm.AbrirPedidos(qint64(7)); });
    abrir("AbrirPedidos(activos)", [&] { dm.AbrirPedidos(true); });
    abrir("AbrirPedidos(todos)", [&] { dm.AbrirPedidos(false); });
    abrir("AbrirPedidoLista(activos)", [&] {
        dm.AbrirPedidos(true);
        dm.AbrirPedidoLista(7);
    });
    // The deliveries header's look-up: the authorised orders by folio, a page and a folio's typed start.
    abrir("smqListaPedidos by folio: page and typed start", [&] {
        dm.smqListaPedidos.setSort(QStringLiteral("Folio"));
        dm.smqListaPedidos.row(0);
        dm.smqListaPedidos.locateStartingWith(QStringLiteral("Folio"), QStringLiteral("12_"));
        dm.smqListaPedidos.setSort(QString());
    });
    abrir("TotalPedidos", [&] { dm.TotalPedidos(7); });
    abrir("AbrirEntregas", [&] { dm.AbrirEntregas(7); });
    abrir("AbrirEntregasEdicion", [&] { dm.AbrirEntregasEdicion(7); });
    abrir("AbrirListaDirecciones", [&] { dm.AbrirListaDirecciones(7); });
    abrir("AbrirComisiones(seller)", [&] { dm.AbrirComisiones(); });
    abrir("AbrirPedidoProduccion", [&] { dm.AbrirPedidoProduccion(7); });
    abrir("AbrirCalendario", [&] { dm.AbrirCalendario(7); });
    abrir("AbrirSalidasInternas", [&] { dm.AbrirSalidasInternas(); });
    abrir("AbrirEntradasInternas", [&] { dm.AbrirEntradasInternas(); });
    abrir("AbrirInternas", [&] { dm.AbrirInternas(7); });

    listas(s, dm);
    // The delivery list of one order.
    abrir("AbrirListaEntregas(order)", [&] {
        dm.AbrirListaEntregas(7);
        dm.smqEntregas.row(0);
    });

    // Direct statements.
    abrir("CambiarNota: note of a delivery", [&] { dm.CambiarNota(7, QStringLiteral("nota"), QString()); });
    abrir("ClienteUltimaVenta: last sale of a client", [&] { dm.ClienteUltimaVenta(7); });

    // Counters and settings.
    dm.Config().SetDataset(&c);
    operacion(s, QStringLiteral("TConfig.SiguienteNumero: counter read and compare-and-set"),
              [&] { dm.Config().Ventas().NuevoFolio(); });
    operacion(s, QStringLiteral("TConfig.Escribir: setting read and written"), [&] {
        dm.Config().Escribir(QStringLiteral("Ventas"), QStringLiteral("ElementosDefault"), true);
    });
    operacion(s, QStringLiteral("TConfig.Escribir: new setting"), [&] {
        dm.Config().Escribir(QStringLiteral("Nueva"), QStringLiteral("Clave"), QStringLiteral("1"));
    });

    // The signed-in user: sign-in, loading, password, preferences, permissions.
    TERPUsuario& u = dm.Usuario();
    operacion(s, QStringLiteral("TFDUsuario.Login: sign-in"),
              [&] { u.Login(QStringLiteral("ana"), QStringLiteral("clave")); });
    operacion(s, QStringLiteral("TERPUsuario: loading the user"), [&] { u.SetIDUsuario(1); });
    operacion(s, QStringLiteral("TFDUsuario.CambiarClave: password"),
              [&] { u.CambiarClave(QStringLiteral("0123456789abcdef0123456789abcdef")); });
    operacion(s, QStringLiteral("TERPUsuario: preferences"), [&] {
        u.SetMostrarNotificaciones(true);
        u.SetEditarPedidoAutorizado(true);
    });
    operacion(s, QStringLiteral("TPermisos.Permiso: permissions"), [&] {
        u.Permisos().Permiso(QStringLiteral("Ventas"), QStringLiteral("Autorizar"));
        u.Permisos().Permiso(QStringLiteral("Autorizar_Pedidos"));
    });
    abrir("AbrirComisiones(administrator)", [&] { dm.AbrirComisiones(); });

    cambios(s, servidor, c, catalogo, QStringLiteral("TdmZarvek"));

    // Permission administration.
    TdmUsuariosPermisos permisos;
    permisos.SetFDConnection(&c);
    const std::vector<Dataset*> dePermisos{&permisos.fdqListaUsuarios, &permisos.fdqPermisosCategorias,
                                           &permisos.fdqPermisos,      &permisos.fdqListaPermisos,
                                           &permisos.fdqDuplicar,      &permisos.fdqPerfil,
                                           &permisos.fdqUsuarioEnUso};
    servidor.columnasDe(dePermisos);
    aperturas(s, c, dePermisos, QStringLiteral("TdmUsuariosPermisos"));
    const auto administrar = [&](const char* nombre, const std::function<void()>& hacer) {
        operacion(s, QStringLiteral("TdmUsuariosPermisos.%1").arg(QString::fromLatin1(nombre)), hacer);
    };
    administrar("AbrirTablas", [&] { permisos.AbrirTablas(); });
    administrar("AbrirListaPermisos", [&] { permisos.AbrirListaPermisos(QStringLiteral("Ventas")); });
    administrar("AbrirPerfil", [&] { permisos.AbrirPerfil(1); });
    administrar("UsuarioEnUso", [&] { permisos.UsuarioEnUso(QStringLiteral("ana"), 1); });
    administrar("EjecutarDuplicar", [&] { permisos.EjecutarDuplicar(1, 2); });
    cambios(s, servidor, c, dePermisos, QStringLiteral("TdmUsuariosPermisos"));
    return s.texto();
}

QString golden(const char* nombre)
{
    return zv::test::sourceDir() + QStringLiteral("/tests/golden/") + QString::fromLatin1(nombre);
}

// Compares `actual` with the golden file, or writes it when ZARVEK_UPDATE_GOLDEN is set.
void compararConGolden(const char* nombre, const QString& actual)
{
    QFile f(golden(nombre));
    if (qEnvironmentVariableIsSet("ZARVEK_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(f).absolutePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(actual.toUtf8());
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QString esperado = QString::fromUtf8(f.readAll());
    if (esperado == actual)
        return;
    const QString copia = zv::test::binDir() + QStringLiteral("/golden/") + QString::fromLatin1(nombre);
    QDir().mkpath(QFileInfo(copia).absolutePath());
    QFile out(copia);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(actual.toUtf8());
    const QStringList a = esperado.split(u'\n'), b = actual.split(u'\n');
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    ADD_FAILURE() << nombre << " changed at line " << i + 1 << ":\n  golden: " << a.value(i).toStdString()
                  << "\n  now:    " << b.value(i).toStdString() << "\nWhole text in " << copia.toStdString()
                  << "; if the change is meant, run with ZARVEK_UPDATE_GOLDEN=1 and review the diff.";
}

TEST(SentenciasSqlServer, CatalogueOfTheSalesDataModuleMatchesItsGolden)
{
    TdmZarvek dm;
    compararConGolden("dZarvek.catalogo.txt", catalogo(dm));
}

TEST(SentenciasSqlServer, StatementsMatchTheirGolden)
{
    compararConGolden("sqlserver.sql", generar());
}

} // namespace
