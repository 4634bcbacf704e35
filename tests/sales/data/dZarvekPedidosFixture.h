/*
 * Sets up the order-rule tests. SetUp points the config directory variable at a temporary folder
 * and writes a config.ini naming the test database. It then opens the data module, sets user 1 and
 * a fixed clock, and seeds clients, products with their items and sub-items, and raw materials.
 * nuevoPedido and nuevaLinea give each test an open order and an unposted line, and txt turns a
 * currency field into the short text the tests compare.
 */
#pragma once
// A sales data module on a fresh database with a small catalogue and three clients, its boxes
// recorded and its clock fixed.
#include "sales/data/dZarvek.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace zv::test {

class dZarvekPedidosFixture : public ::testing::Test {
protected:
    // Every value the module reads from its clock is this one, so stored timestamps can be
    // compared exactly.
    static inline const QDateTime kAhora{QDate(2026, 3, 14), QTime(10, 15)};
    // Fixture ids.
    static constexpr qint64 kClienteLista = 1;  // price list 3, two addresses
    static constexpr qint64 kClienteSinDir = 2; // no price list, no address
    // Status 0, with price list 2.
    static constexpr qint64 kClienteInactivo = 3;
    static constexpr qint64 kMaquina = 1;       // standard items and Especificaciones text
    static constexpr qint64 kRefaccion = 2;     // plain product
    static constexpr qint64 kLamina = 1000001;  // raw material
    static constexpr qint64 kPintura = 1000002; // raw material offered for sale

    void SetUp() override
    {
        saved_ = qgetenv("ZARVEK_CONFIG_DIR");
        // The variable has to point here before the module opens its database, because config.ini
        // is looked up in this folder.
        qputenv("ZARVEK_CONFIG_DIR", cfg.path().toUtf8());
        QFile ini(cfg.filePath(QStringLiteral("config.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // An empty Servidor with Base set to a file path selects the local database file.
        ini.write("[DB]\nServidor=\nBase=" + db.path().toUtf8() + "\n");
        ini.close();
        dm = std::make_unique<TdmZarvek>();
        ASSERT_TRUE(dm->AbrirDB());
        dm->Usuario().SetIDUsuario(1);
        dm->SetReloj([] { return kAhora; });
        llenar();
        // Drops any boxes raised while seeding, so each test sees only its own.
        boxes.shown.clear();
    }
    void TearDown() override
    {
        // The module is released first, while the configuration folder it was opened from still
        // exists.
        dm.reset();
        // A null saved value means the variable was unset before SetUp, so it is removed rather
        // than set empty.
        if (saved_.isNull())
            qunsetenv("ZARVEK_CONFIG_DIR");
        else
            qputenv("ZARVEK_CONFIG_DIR", saved_);
    }

    void sql(const QString& s, const QVariantMap& p = {}) { dm->fdcMain().exec(s, p); }
    QVariant scalar(const QString& s, const QVariantMap& p = {}) { return dm->fdcMain().scalar(s, p); }

    void llenar()
    {
        // Client 1 carries list '3', client 2 a null list, and client 3 Status 0 with list '2'.
        sql("insert into Clientes (id_cliente, Status, Codigo, Razon_Social, Razon_Comercial, RFC, "
            "Telefonos, "
            "Contacto, Celular, Mail, Lista_Precios) values "
            "(1, 1, 'C1', 'Aceros del Norte SA', 'Aceros', 'ANO010101AB1', '81 1111 1111', 'Ana Ruiz', "
            "'811', "
            "'ana@aceros.mx', '3'), "
            "(2, 1, 'C2', 'Banda Sur SC', 'Banda', 'BSU020202CD2', '33 2222 2222', 'Beto Luna', '332', "
            "'beto@banda.mx', null), "
            "(3, 0, 'C3', 'Cerrada SA', 'Cerrada', 'CER030303EF3', '55', 'Carla', '553', 'c@c.mx', '2')");
        sql("insert into Clientes_Direcciones (id_cliente, Descripcion, Calle, Exterior, Interior, Colonia, "
            "Municipio, Estado, Pais, CP) values "
            "(1, 'Planta', 'Av. Uno', '10', 'A', 'Centro', 'Monterrey', 'Nuevo León', 'México', '64000'), "
            "(1, 'Bodega', 'Calle Dos', '20', '', 'Industrial', 'Apodaca', 'Nuevo León', 'México', '66600')");
        sql("insert into Productos (id_producto, Descripcion, Tipo, Precio, Precio1, Precio3, "
            "Especificaciones) "
            "values (1, 'Maquina dobladora', 'PT', 100, 95, 80, 'Motor de 5 HP'), "
            "(2, 'Refaccion', 'PT', 10.5, 10, 9.25, null)");
        // ORDEN puts Chasis before Motor, whatever their ids.
        sql("insert into Productos_Partidas (id_productoPartida, id_producto, Descripcion, ORDEN) values "
            "(1, 1, 'Motor', 2), (2, 1, 'Chasis', 1)");
        sql("insert into Productos_SubPartidas (id_productoPartida, id_producto, Descripcion) values "
            "(2, 1, 'Placa de acero'), (2, 1, 'Tornillería'), (1, 1, 'Cableado')");
        sql("insert into Materia_Prima (id_materiaprima, Descripcion, Precio_Venta, Comercializacion) values "
            "(1000001, 'Lamina', 5, 0), (1000002, 'Pintura', 12.5, 1)");
    }

    // A new order on client `cliente` (0: none), with the header in edit mode.
    void nuevoPedido(qint64 cliente = 0)
    {
        // Id 0 opens a fresh order.
        dm->AbrirPedidos(0);
        if (cliente)
            dm->fdqPedidos["id_cliente"].setAsLargeInt(cliente);
    }
    // The row is filled but left unposted, so the caller decides whether to post, cancel or check
    // refused input.
    void nuevaLinea(const QString& cantidad, const QString& precio, const QString& descuento = "0",
                    const QString& descripcion = "Linea")
    {
        zv::data::Dataset& d = dm->fdqDetalle;
        d.append();
        d["Descripcion"].setAsString(descripcion);
        d["Cantidad"].setValue(cantidad);
        d["Precio_Unitario"].setValue(precio);
        d["Porcentaje_Descuento"].setValue(descuento);
    }
    // Short text drops trailing zeros, as the expected "3.1" and "100" show.
    static QString txt(const zv::data::Field& f) { return f.asCurrency().toShortString(); }

    // These are declared before dm, so they are destroyed after it.
    QTemporaryDir cfg;
    TestDatabase db;
    RecordingPresenter boxes;
    std::unique_ptr<TdmZarvek> dm;

private:
    QByteArray saved_;
};

} // namespace zv::test
