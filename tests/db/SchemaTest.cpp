/*
 * Checks the database the schema module creates. Each test opens a fresh TestDatabase, or calls
 * createDatabase on a temporary path, and reads the result through DbReader. The checks compare
 * tables and views with the columns the module names, prepare the module's own statements, and
 * read the seeded settings and users. They also test which references the schema enforces, how
 * keys are numbered, that reference columns lead an index, and how the client address views order
 * and join their rows. Errors from createDatabase and from rejected inserts are expected as
 * SchemaError.
 */
#include "db/Schema.h"
#include "tests/db/DbTestUtil.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zv::test::DbReader;
using zv::test::TestDatabase;

// One table or view with the column names the module uses in it; an empty list only requires that
// the object exists.
struct ObjectColumns {
    const char* object;
    std::vector<const char*> columns;
};

// Every table and view the module reads or writes, with the columns it names.
const std::vector<ObjectColumns>& expectedObjects()
{
    // Built once on the first call as a function-local static and shared by every caller. Names
    // keep the module's own letter case, which the check below folds away.
    static const std::vector<ObjectColumns> objects = {
        {"config", {"id_config", "Categoria", "Clave", "Valor"}},
        {"Usuarios",
         {"id_usuario", "Usuario", "Clave", "Acceso", "Nombre", "Administrador", "Iniciales", "EMail",
          "Celular", "id_oficina", "Vendedor", "MostrarNotificaciones", "Ver_TodosMensajes",
          "Editar_Pedidos_Autorizados"}},
        {"Usuarios_Permisos", {"id_usuariopermiso", "id_usuario", "Categoria", "Opcion", "Permiso"}},
        {"Usuarios_Categorias", {"id_usuariocategoria", "Categoria"}},
        {"Usuarios_TiposPermisos", {"Categoria", "Permiso"}},
        {"Oficinas", {"id_oficina", "Oficina"}},
        {"Empresa",
         {"Razon_Comercial", "Razon_Social", "RFC", "Calle", "Exterior", "Interior", "Colonia", "Municipio",
          "Estado", "Pais", "CP", "Fax", "Telefonos", "Web", "Logo"}},
        {"Bitacora", {"id_bitacora"}},
        {"Pedidos",
         {"id_pedido",
          "id_usuario",
          "id_usuariovendedor",
          "id_cliente",
          "UID",
          "Status",
          "Fecha",
          "Folio",
          "Razon_Social",
          "RFC",
          "Calle",
          "Exterior",
          "Interior",
          "Colonia",
          "Municipio",
          "Estado",
          "Pais",
          "CP",
          "Telefonos",
          "Contacto",
          "Celular",
          "Mail",
          "Subtotal",
          "IVA",
          "Total",
          "Saldo",
          "Observaciones",
          "Inicio",
          "Fin",
          "Tiempo_Entrega",
          "Garantia",
          "Por_Cuenta_Comprador",
          "Forma_Pago",
          "Es_Comercializacion",
          "Vigencia",
          "Fecha_Entrega",
          "Moneda",
          "id_tipocancelacion",
          "Porcentaje_Comision",
          "Comision",
          "Comision_Pagada",
          "Pagado",
          "DESCUENTO",
          "Numero_Salida",
          "Fecha_Salida",
          "id_paqueteria",
          "Paqueteria_Modo",
          "Paqueteria_Pago",
          "Tipo",
          "SOLICITAR_FACTURA_PAQUETERIA",
          "Condiciones_Pago",
          "Credito_Plazo_Dias",
          "Fecha_Promesa_Pago",
          "Anticipo",
          "Costo_Paqueteria",
          "Cobranza",
          "Porcentaje_IVA",
          "Modo_Entrega",
          "Fecha_Promesa_Pago_2",
          "Fecha_Promesa_Pago_3",
          "Fecha_Promesa_Pago_4",
          "Fecha_Promesa_Pago_5",
          "Total_Pagos",
          "Sufijo",
          "Pago_1",
          "Pago_2",
          "Pago_3",
          "Pago_4",
          "Pago_5",
          "Promesa_Pago_2",
          "Promesa_Pago_3",
          "Promesa_Pago_4",
          "Promesa_Pago_5",
          "Fecha_Autorizacion",
          "Facturas",
          "Fecha_Cerrar",
          "Incidencias",
          "Numero_Incidencias",
          "Resoluciones"}},
        {"Pedidos_Elementos",
         {"id_pedidoelemento", "id_pedido", "id_producto", "UID", "Descripcion", "id_produccionelemento",
          "id_produccion"}},
        {"Pedidos_Detalle",
         {"id_pedidodetalle", "id_produccion", "id_pedido", "id_producto", "UID", "Cantidad", "Descripcion",
          "Especificaciones", "Precio_Unitario", "Importe", "IVA", "Notas", "id_pedidoelemento",
          "Tipo_Comercializacion", "Moneda", "Porcentaje_Descuento", "Descuento"}},
        {"Pedidos_Subpartidas", {"id_PedidoSubpartida", "id_pedidodetalle", "UID", "Descripcion"}},
        {"Pedidos_Embarques",
         {"id_pedido_embarque", "id_pedido", "Folio", "Fecha", "Transporte", "Placas", "Conductor",
          "Observaciones", "Destinatario", "Factura", "Tipo", "Fecha_Autorizacion", "Status", "id_cliente",
          "Notas"}},
        {"Pedidos_EmbarquesDetalle",
         {"id_pedido_embarquedetalle", "id_pedido_embarque", "id_pedido", "Partida", "Cantidad",
          "Descripcion"}},
        {"Salidas_Internas",
         {"id_salidainterna", "UID", "Folio", "Fecha", "Fecha_Retorno", "Transporte", "Placas", "Conductor",
          "Observaciones", "Destinatario", "Factura", "Tipo", "Status", "Fecha_Autorizacion", "Notas",
          "Es_Entrada"}},
        {"Salidas_InternasDetalle",
         {"id_salidainternadetalle", "id_salidainterna", "UID", "Partida", "Cantidad", "Descripcion"}},
        {"calendario_servicios",
         {"id_calendarioservicio", "id_usuario", "ID", "Fecha_Inicio", "Fecha_Fin", "EventType", "Options",
          "Titulo", "Notas", "Color", "Location", "State"}},
        {"Calendario_Servicios_Personal",
         {"id_calendariopersonal", "id_calendarioservicio", "id_personal", "id_usuario", "Notas"}},
        {"Clientes",
         {"id_cliente",   "Tipo",          "Status",   "Codigo",   "Razon_Social", "Razon_Comercial",
          "RFC",          "Telefonos",     "Contacto", "Celular",  "Mail",         "Notas",
          "Ultima_venta", "Lista_Precios", "Calle",    "Exterior", "Interior",     "Colonia",
          "Municipio",    "Estado",        "Pais",     "CP"}},
        {"Clientes_Direcciones",
         {"id_clientedireccion", "id_cliente", "Descripcion", "Calle", "Exterior", "Interior", "Colonia",
          "Municipio", "Estado", "Pais", "CP"}},
        {"Clientes_Contactos", {"id_clienteContacto", "id_cliente", "Cargo", "Contacto", "Celular", "Mail"}},
        {"Productos",
         {"id_producto", "Descripcion", "Tipo", "Costo", "Precio", "Especificaciones", "Notas", "Precio1",
          "Precio2", "Precio3", "Precio4", "Precio5", "Precio6", "Precio7", "Precio8", "Precio9",
          "Precio10"}},
        {"Productos_Partidas",
         {"id_productoPartida", "id_producto", "UID", "Descripcion", "Descripcion_Larga", "Costo",
          "Precio_Venta", "Notas", "ORDEN"}},
        {"Productos_SubPartidas",
         {"id_productoSubPartida", "id_productoPartida", "id_producto", "UID", "Notas", "Descripcion"}},
        {"Materia_Prima",
         {"id_materiaprima", "UID", "Numero_Parte", "Descripcion", "Marca", "Modelo", "Notas", "Costo",
          "Precio_Venta", "Saldo", "Minimo", "Maximo", "Punto_Reorden", "Precio_USD", "Comercializacion",
          "Costo_USD", "Especificaciones", "Es_TapaPlastica", "Tipo"}},
        {"Monedas", {"id_moneda", "identificador", "Moneda", "Simbolo"}},
        {"Produccion",
         {"id_produccion", "id_pedido", "Status", "Folio", "Fecha", "Fecha_Produccion", "Fecha_Promesa",
          "Fecha_Cierre", "Avance"}},
        {"CxC_Pagos", {"id_pedido", "Monto"}},
        {"paqueterias", {"id_paqueteria", "Nombre"}},
        {"tipos_cancelacion", {"id_tipocancelacion", "Descripcion"}},
        {"Tipos_Seguimientos", {}},
        {"Notas", {"id_nota", "Titulo", "Texto"}},
        {"vw_listaPedidos",
         {"id_pedido",
          "id_cliente",
          "UID",
          "Status",
          "Fecha",
          "Folio",
          "Razon_Social",
          "Total",
          "Saldo",
          "Observaciones",
          "Contacto",
          "StatusTexto",
          "Es_Comercializacion",
          "Nombre",
          "Fecha_Entrega",
          "Moneda",
          "Vendedor",
          "Pagado",
          "id_usuariovendedor",
          "Porcentaje_Comision",
          "Comision",
          "Comision_Pagada",
          "Fecha_Promesa_Pago",
          "Cobranza",
          "Anticipo",
          "Fecha_Promesa_Pago_2",
          "Fecha_Promesa_Pago_3",
          "Fecha_Promesa_Pago_4",
          "Fecha_Promesa_Pago_5",
          "Total_Pagos",
          "Sufijo",
          "Pago_1",
          "Pago_2",
          "Pago_3",
          "Pago_4",
          "Pago_5",
          "FolioSufijo"}},
        {"vw_lista_pedidosembarque",
         {"id_pedido", "Status", "StatusTexto", "Tipo", "Folio", "Fecha", "Transporte", "Placas", "Conductor",
          "Observaciones", "Destinatario", "Factura", "id_cliente", "FolioPedido", "Razon_Social",
          "Fecha_Autorizacion", "id_pedido_embarque", "Notas"}},
        {"vw_salidas_internas",
         {"id_salidainterna", "StatusTexto", "Tipo", "Folio", "Fecha", "Fecha_Retorno", "Transporte",
          "Placas", "Conductor", "Destinatario", "Observaciones", "Factura", "Fecha_Autorizacion", "Notas",
          "UID", "Status"}},
        {"vw_entradas_internas",
         {"id_salidainterna", "StatusTexto", "Tipo", "Folio", "Fecha", "Fecha_Retorno", "Transporte",
          "Placas", "Conductor", "Destinatario", "Observaciones", "Factura", "Fecha_Autorizacion", "Notas",
          "UID", "Status"}},
        {"vw_clientes_lista",
         {"id_cliente", "Tipo", "Status", "Codigo", "Razon_Social", "Razon_Comercial", "RFC", "Telefonos",
          "Contacto", "Celular", "Mail", "Notas", "Tipo_Texto", "Status_Texto", "Iniciales", "nombre",
          "Ultima_Venta", "Lista_Precios"}},
        {"vw_clientes_domicilios",
         {"id_cliente", "Descripcion", "Calle", "Exterior", "Interior", "Colonia", "CP", "Municipio",
          "Estado", "Pais"}},
        {"vw_cliente_domiciliofiscal",
         {"id_cliente", "Razon_Social", "Razon_Comercial", "Calle", "Exterior", "Interior", "Colonia",
          "Municipio", "Estado", "Pais", "CP"}},
        {"vw_clientes_direcciones",
         {"id_cliente", "id_clientedireccion", "Razon_Comercial", "Razon_Social", "Descripcion", "Domicilio",
          "Contacto", "Telefonos", "Celular", "Mail", "Status"}},
        {"vw_comercializacion",
         {"id_comercializacion",
          "ID",
          "Descripcion",
          "Precio",
          "Precio_USD",
          "Tipo",
          "Especificaciones",
          "CODIGO",
          "Numero_Parte",
          "Modelo",
          "Precio1",
          "Precio2",
          "Precio3",
          "Precio4",
          "Precio5",
          "Precio6",
          "Precio7",
          "Precio8",
          "Precio9",
          "Precio10"}},
        {"vw_listaSoloProductos",
         {"id_producto", "Descripcion", "Tipo", "Costo", "Precio", "Especificaciones", "Notas", "Precio1",
          "Precio2", "Precio3", "Precio4", "Precio5", "Precio6", "Precio7", "Precio8", "Precio9",
          "Precio10"}},
        {"vw_listaVendedores", {"id_usuario", "Nombre"}},
        {"vw_personal", {"id_personal", "NombreCompleto"}},
        {"vw_status_clientes", {"Status", "Status_Texto"}},
    };
    return objects;
}

// Lower-cases a name the same way DbReader::columns lower-cases stored names, so the set lookup
// ignores case. Every name listed here is plain ASCII, which Latin-1 carries unchanged.
std::string lower(const char* s)
{
    return QString::fromLatin1(s).toLower().toStdString();
}

TEST(Schema, EveryObjectHasTheColumnsTheModuleNames)
{
    TestDatabase tdb;
    DbReader db(tdb.path());
    for (const auto& o : expectedObjects()) {
        SCOPED_TRACE(o.object);
        const auto cols = db.columns(o.object);
        // ASSERT ends the whole test at the first missing object instead of reporting each of its
        // columns as absent.
        ASSERT_FALSE(cols.empty()) << "missing object " << o.object;
        for (const char* c : o.columns)
            EXPECT_TRUE(cols.count(lower(c))) << o.object << " lacks column " << c;
    }
}

TEST(Schema, EveryViewCanBeRead)
{
    TestDatabase tdb;
    DbReader db(tdb.path());
    // Reads view names from sqlite_master; the fixed count of 13 catches a view that is added or
    // dropped without this test being updated.
    const QStringList views = db.column("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name");
    EXPECT_EQ(views.size(), 13);
    for (const QString& v : views) {
        const std::string sql = "SELECT COUNT(*) FROM " + v.toStdString();
        // On a fresh database COUNT(*) still returns one row holding 0, while DbReader::count
        // gives -1 when no row comes back. The check therefore asks for at least 0, not more.
        EXPECT_GE(db.count(sql.c_str()), 0) << v.toStdString();
    }
}

// Statements the module sends as they stand (lock hints already dropped), which must prepare on the schema.
TEST(Schema, StatementsOfTheModulePrepare)
{
    TestDatabase tdb;
    DbReader db(tdb.path());
    // Parameters such as :id stay unbound. Preparing alone shows that every table, column and
    // function named exists; LTrim and RTrim, for example, resolve to the built-in ltrim and rtrim
    // because function names ignore case.
    const char* statements[] = {
        "select c.id_usuariocategoria, c.Categoria, ( select count(*) from Usuarios_Permisos p where "
        "p.Categoria = c.Categoria and id_usuario = :id_usuario) as Total from Usuarios_Categorias c order "
        "by "
        "c.Categoria",
        "select * from Usuarios_TiposPermisos where ( (Categoria is null) or (Categoria = '') ) or "
        "(Categoria = "
        ":Categoria) order by Categoria",
        "select id_oficina, Vendedor, EMail, MostrarNotificaciones, Ver_TodosMensajes, "
        "Editar_Pedidos_Autorizados "
        "from Usuarios where (id_usuario = :id)",
        "select * from Productos_Partidas where id_producto = :id order by Orden",
        "select * from Clientes_Contactos where id_cliente = :id_cliente order by contacto",
        "select sum(Monto) as Pagado from CxC_Pagos where id_pedido = :id ",
        "update Clientes set Ultima_venta = :fecha where id_cliente = :id",
        "select * from vw_lista_pedidosembarque where ( not(folio is null) ) and (id_pedido = :id_pedido)",
        "select * from vw_clientes_direcciones where ( (not (Domicilio is null)) and "
        "(LTrim(RTrim(Domicilio)) <> "
        "'') ) and (id_cliente = :id_cliente) and Status = 1 order by Descripcion",
        "select id_pedido, id_usuariovendedor, Fecha, Folio, Razon_Social, Moneda, Total, Saldo, "
        "Es_Comercializacion, Porcentaje_Comision, Comision, Comision_Pagada, u.Nombre from Pedidos p left "
        "join "
        "Usuarios u on p.id_usuariovendedor = u.id_usuario where (status < 3) and ( (Comision_Pagada is "
        "null) or "
        "(Comision_Pagada = 0) ) and (p.id_usuariovendedor = :id) order by Folio",
        "select id_produccion, Status, Folio, Fecha, Fecha_Produccion, Fecha_Promesa, Fecha_Cierre, Avance "
        "from "
        "Produccion where id_pedido = :id_pedido order by Fecha",
        "select * from vw_personal order by NombreCompleto",
        "select * from vw_listaVendedores order by Nombre",
    };
    for (const char* sql : statements) {
        SCOPED_TRACE(sql);
        // Constructing a Statement prepares it; the temporary is dropped at once and next is never
        // called.
        EXPECT_NO_THROW(zv::db::sqlite::Statement(db.connection(), sql));
    }
}

TEST(Schema, SeedHasTheSettingsTheModuleReads)
{
    TestDatabase tdb;
    DbReader db(tdb.path());
    struct Row {
        const char* categoria;
        const char* clave;
        const char* valor; // nullptr: a folder below the database's own
    };
    // Each setting must exist exactly once. A null value marks a folder setting, which must be an
    // absolute path with the @DATOS@ token gone rather than a fixed text.
    const Row rows[] = {
        {"General", "Porcentaje IVA", "16"},
        {"General", "Ruta Server", nullptr},
        {"Pedidos", "Elemento Default", "False"},
        {"Pedidos", "Folio", "0"},
        {"Pedidos", "Folio Entregas", "0"},
        {"Pedidos", "Ruta Incidencias", nullptr},
        {"Salidas Internas", "Folio", "0"},
        {"Reportes", "Ruta de Reportes", nullptr},
        {"Clientes", "Codigo", "0"},
        {"Produccion", "Folio", "0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.categoria) + "/" + r.clave);
        const std::string sql = std::string("SELECT Valor FROM config WHERE Categoria = '") + r.categoria +
                                "' AND Clave = '" + r.clave + "'";
        // Counting first makes a missing or duplicated setting fail before its value is read; text
        // alone would just return the first row or an empty string.
        ASSERT_EQ(db.count((std::string("SELECT COUNT(*) FROM config WHERE Categoria = '") + r.categoria +
                            "' AND Clave = '" + r.clave + "'")
                               .c_str()),
                  1);
        const QString valor = db.text(sql.c_str());
        if (r.valor) {
            EXPECT_EQ(valor, QString::fromUtf8(r.valor));
        } else {
            EXPECT_FALSE(valor.contains(QLatin1String("@DATOS@")));
            EXPECT_TRUE(QDir::isAbsolutePath(valor)) << valor.toStdString();
        }
    }
    // No setting in the whole table may still hold the token.
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM config WHERE Valor LIKE '%@DATOS@%'"), 0);
    // Settings are looked up without regard to letter case, as on the server.
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM config WHERE Categoria = 'pedidos' AND Clave = 'FOLIO'"), 1);
}

TEST(Schema, SeedHasAnAdministratorWithoutPasswordAndTheLookups)
{
    TestDatabase tdb;
    DbReader db(tdb.path());
    // The seed must hold one administrator with access, no user with a password and one ADMIN
    // account. It also needs both currencies, a single company row, at least one cancellation
    // type, and the permission types and categories in the counts given.
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM Usuarios WHERE Administrador = 1 AND Acceso = 1"), 1);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM Usuarios WHERE COALESCE(Clave, '') <> ''"), 0);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM Usuarios WHERE Usuario = 'ADMIN'"), 1);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM Monedas WHERE Moneda IN ('MXN', 'USD')"), 2);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM Empresa"), 1);
    EXPECT_GE(db.count("SELECT COUNT(*) FROM tipos_cancelacion"), 1);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM Usuarios_TiposPermisos WHERE Categoria = 'Salidas Internas'"),
              5);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM Usuarios_TiposPermisos WHERE Categoria = 'Salidas'"), 4);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM Usuarios_TiposPermisos WHERE Permiso = 'Incidencias_Editar'"),
              1);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM Usuarios_Categorias"), 3);
    EXPECT_EQ(db.text("PRAGMA journal_mode"), QStringLiteral("wal"));
}

TEST(Schema, FolderSettingsPointBelowTheNewDatabase)
{
    QTemporaryDir dir;
    // createDatabase gets a file in a new temporary folder, so the expected paths are built from
    // that folder: the report route is its Reportes subfolder and the server route is the folder
    // itself.
    const QString path = dir.filePath(QStringLiteral("nueva.sqlite"));
    zv::db::createDatabase(path);
    DbReader db(path);
    EXPECT_EQ(db.text("SELECT Valor FROM config WHERE Categoria = 'Reportes' AND Clave = 'Ruta de Reportes'"),
              QDir::cleanPath(dir.path()) + QStringLiteral("/Reportes"));
    EXPECT_EQ(db.text("SELECT Valor FROM config WHERE Categoria = 'General' AND Clave = 'Ruta Server'"),
              QDir::cleanPath(dir.path()));
}

TEST(Schema, CreateRefusesBadPathsWithAClearText)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("existe.sqlite"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no tocar");
    }
    struct Case {
        QString path;
        const char* textPart;
    };
    // Three refusals: an existing file, a file under folders that do not exist, and an empty path.
    // Each must throw a SchemaError with the given text.
    const Case cases[] = {
        {existing, "ya existe"},
        {dir.filePath(QStringLiteral("falta/otra/base.sqlite")), "No existe la carpeta"},
        {QString(), "No se indicó la ruta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            zv::db::createDatabase(c.path);
            ADD_FAILURE() << "no error";
        } catch (const zv::db::SchemaError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.textPart))) << e.what();
        }
    }
    // The existing file is left as it was.
    QFile f(existing);
    // ASSERT stops here if the existing file can no longer be opened.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file keeps its bytes and the missing folder chain is not created, so a refused call
    // writes nothing.
    EXPECT_EQ(f.readAll(), QByteArray("no tocar"));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("falta"))).exists());
}

TEST(Schema, MasterDetailLinksAreEnforcedAndOtherReferencesAreNot)
{
    TestDatabase tdb;
    DbReader db(tdb.path());
    db.connection().exec("PRAGMA foreign_keys = ON", QStringLiteral("fk"));
    // Each insert names a master id of 999, which no row of the fresh database is expected to
    // have. Every insert must be rejected, with exec throwing SchemaError.
    const char* refused[] = {
        "INSERT INTO Pedidos_Elementos (id_pedido) VALUES (999)",
        "INSERT INTO Pedidos_Detalle (id_pedido) VALUES (999)",
        "INSERT INTO Pedidos_Subpartidas (id_pedidodetalle) VALUES (999)",
        "INSERT INTO Pedidos_EmbarquesDetalle (id_pedido_embarque) VALUES (999)",
        "INSERT INTO Salidas_InternasDetalle (id_salidainterna) VALUES (999)",
        "INSERT INTO Calendario_Servicios_Personal (id_calendarioservicio) VALUES (999)",
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(db.connection().exec(sql, QStringLiteral("fk")), zv::db::SchemaError);
    }
    // The module writes 0 or ids of other kinds into these.
    const char* accepted[] = {
        "INSERT INTO Pedidos_Embarques (id_pedido, id_cliente, Folio) VALUES (0, 0, 1)",
        "INSERT INTO Pedidos (id_cliente, id_paqueteria, id_tipocancelacion) VALUES (77, 0, 0)",
        "INSERT INTO Pedidos_Elementos (id_pedido, id_producto) VALUES (last_insert_rowid(), 0)",
    };
    // The accepted inserts run in order: the third uses last_insert_rowid(), which is the id of
    // the Pedidos row just added, so reordering them would point the element at another row.
    for (const char* sql : accepted) {
        SCOPED_TRACE(sql);
        EXPECT_NO_THROW(db.connection().exec(sql, QStringLiteral("ok")));
    }
}

TEST(Schema, IdentityKeysAreAssignedAndRawMaterialsStayApartFromProducts)
{
    TestDatabase tdb;
    DbReader db(tdb.path());
    // Adds one product and one raw material without ids, leaving the keys to the schema.
    db.connection().exec("INSERT INTO Productos (Descripcion) VALUES ('P'); "
                         "INSERT INTO Materia_Prima (Descripcion) VALUES ('M');",
                         QStringLiteral("ins"));
    // count reads the single integer of any query, here the key. The first product gets 1, while
    // raw material keys lie above one million, so the two kinds cannot share an ID in
    // vw_comercializacion. That view then shows 2 distinct IDs and types the raw material as MP.
    EXPECT_EQ(db.count("SELECT id_producto FROM Productos"), 1);
    EXPECT_GT(db.count("SELECT id_materiaprima FROM Materia_Prima"), 1000000);
    EXPECT_EQ(db.count("SELECT COUNT(DISTINCT ID) FROM vw_comercializacion"), 2);
    EXPECT_EQ(db.text("SELECT Tipo FROM vw_comercializacion WHERE Descripcion = 'M'"), QStringLiteral("MP"));
}

} // namespace

namespace {

TEST(Schema, EveryReferenceColumnLeadsAnIndex)
{
    TestDatabase tdb;
    DbReader db(tdb.path());
    // User tables only; SQLite's internal tables carry the sqlite_ prefix.
    const QStringList tables =
        db.column("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    for (const QString& t : tables) {
        const std::string table = t.toStdString();
        // Picks non-key columns whose names start with id_. The backslash escape makes the
        // underscore literal, because in LIKE a bare underscore matches any single character;
        // without it Monedas.identificador would also be taken as a reference.
        const QStringList refs = db.column(("SELECT name FROM pragma_table_info('" + table +
                                            "') WHERE lower(name) LIKE 'id\\_%' ESCAPE '\\' AND pk = 0")
                                               .c_str());
        // For each index of the table, takes the column at position 0, so only an index that
        // starts with the column counts. An index on (id_producto, id_pedido) covers id_producto
        // but not id_pedido.
        const QStringList leading = db.column(
            ("SELECT (SELECT name FROM pragma_index_info(il.name) WHERE seqno = 0) FROM pragma_index_list('" +
             table + "') il")
                .c_str());
        // Compared without regard to case, as SQLite treats column names.
        for (const QString& r : refs)
            EXPECT_TRUE(leading.contains(r, Qt::CaseInsensitive))
                << table << "." << r.toStdString() << " has no index";
    }
}

} // namespace

namespace {

// The client rule copies the first row of a client's addresses: that is the first one stored, whatever the
// names, and the one-line address joins the parts with single blanks.
TEST(Schema, ClientAddressViewsGiveTheFirstStoredAddressFirst)
{
    TestDatabase tdb;
    DbReader db(tdb.path());
    // Client 5 gets two addresses, stored in this order: 'Zona norte' first, with every part
    // except Interior, then 'Almacén' with only a street. 'Almacén' sorts before 'Zona norte', so
    // a view ordering by name would return it first.
    db.connection().exec(
        "INSERT INTO Clientes (id_cliente, Razon_Social, Razon_Comercial, Status) VALUES (5, 'Uno SA', "
        "'Uno', 1);"
        "INSERT INTO Clientes_Direcciones (id_cliente, Descripcion, Calle, Exterior, Colonia, Municipio, "
        "Estado, Pais, "
        "CP) VALUES (5, 'Zona norte', 'Av. Juárez', '10', 'Centro', 'Puebla', 'Puebla', 'México', '72000');"
        "INSERT INTO Clientes_Direcciones (id_cliente, Descripcion, Calle) VALUES (5, 'Almacén', 'Calle 2');",
        QStringLiteral("datos"));
    // text returns the first row, which must be the first stored address.
    EXPECT_EQ(db.text("SELECT Descripcion FROM vw_clientes_domicilios WHERE id_cliente = 5"),
              QStringLiteral("Zona norte"));
    // The missing Interior still takes its place between blanks, so '10' and 'Centro' are
    // separated by two blanks.
    EXPECT_EQ(
        db.text("SELECT Domicilio FROM vw_clientes_direcciones WHERE id_cliente = 5 AND Descripcion = 'Zona "
                "norte'"),
        QStringLiteral("Av. Juárez 10  Centro Puebla Puebla México 72000"));
    // An address with only a street gives just the street, with no trailing blanks for the empty
    // parts.
    EXPECT_EQ(db.text("SELECT Domicilio FROM vw_clientes_direcciones WHERE id_cliente = 5 AND Descripcion = "
                      "'Almacén'"),
              QStringLiteral("Calle 2"));
}

} // namespace
