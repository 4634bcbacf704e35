/*
 * Tests TKvoDBConfig against a SQLite test database. In table mode it reads and writes the config
 * table's Valor by Categoria and Clave. Each read queries the table again, matches exactly and
 * raises on a missing row. In INI mode the same calls use the config.ini file instead, while
 * EscribirVar and the read that takes a default always use their own store. Single-argument calls
 * work on the table's first row, and DatosBase keeps connection data in the same INI file.
 */
#include "foundation/Kavro.Config.h"

#include "platform/data/Connection.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Members are built in declaration order, so dir exists before iniPath is taken from it, and
// iniPath exists before config is built from it.
struct ConfigFixture : ::testing::Test {
    zv::test::TestDatabase db;
    zv::data::Connection conn;
    QTemporaryDir dir;
    QString iniPath = dir.filePath(QStringLiteral("config.ini"));
    TKvoDBConfig config{iniPath};

    ConfigFixture()
    {
        zv::data::ConnectionParams p;
        p.engine = zv::data::Engine::SQLite;
        p.database = db.path();
        conn.open(p);
        // Without SetDataset there is no table to use; BadUseRaisesClearErrors shows the error
        // that follows.
        config.SetDataset(&conn);
    }

    // Counts rows through the connection, bypassing config, with category and key bound as
    // parameters.
    int rows(const QString& categoria, const QString& clave)
    {
        return conn
            .scalar(QStringLiteral("SELECT COUNT(*) FROM config WHERE Categoria = :c AND Clave = :k"),
                    {{QStringLiteral("c"), categoria}, {QStringLiteral("k"), clave}})
            .toInt();
    }
    // Reads the raw stored Valor, so tests can see exactly what text was written to the table.
    QVariant valor(const QString& categoria, const QString& clave)
    {
        return conn.scalar(QStringLiteral("SELECT Valor FROM config WHERE Categoria = :c AND Clave = :k"),
                           {{QStringLiteral("c"), categoria}, {QStringLiteral("k"), clave}});
    }
    // Gives empty bytes when the file was never created, which lets a test prove that table writes
    // did not touch the INI file.
    QByteArray iniBytes() const
    {
        QFile f(iniPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(ConfigFixture, MissingRowRaisesWithCategoryAndKey)
{
    conn.exec(QStringLiteral("DELETE FROM config WHERE Categoria = 'Pedidos' AND Clave = 'Folio'"));
    try {
        config.Leer(QStringLiteral("Pedidos"), QStringLiteral("Folio"));
        ADD_FAILURE() << "no error";
    } catch (const EConfigNoExistente& e) {
        // The message names the category and key as "(Pedidos: Folio)".
        EXPECT_EQ(e.message(), QStringLiteral("Valor de configuracion (Pedidos: Folio) no encontrado"));
        EXPECT_STREQ(e.className(), "EConfigNoExistente");
    }
    // The text form raises before touching its out value.
    QString out = QStringLiteral("antes");
    EXPECT_THROW(config.Leer(QStringLiteral("Pedidos"), QStringLiteral("Folio"), out), EConfigNoExistente);
    EXPECT_EQ(out, QStringLiteral("antes"));
}

TEST_F(ConfigFixture, ReadsTheTableAfreshWithAnExactMatch)
{
    EXPECT_EQ(config.Leer(QStringLiteral("General"), QStringLiteral("Porcentaje IVA")).toString(),
              QStringLiteral("16"));
    // Another workstation changes the row: the next read sees it.
    conn.exec(QStringLiteral(
        "UPDATE config SET Valor = '8' WHERE Categoria = 'General' AND Clave = 'Porcentaje IVA'"));
    EXPECT_EQ(config.Leer(QStringLiteral("General"), QStringLiteral("Porcentaje IVA")).toString(),
              QStringLiteral("8"));
    // Letter case and trailing blanks must match exactly, whatever the table's collation.
    EXPECT_THROW(config.Leer(QStringLiteral("general"), QStringLiteral("Porcentaje IVA")),
                 EConfigNoExistente);
    EXPECT_THROW(config.Leer(QStringLiteral("General"), QStringLiteral("Porcentaje IVA ")),
                 EConfigNoExistente);

    conn.exec(
        QStringLiteral("INSERT INTO config (Categoria, Clave, Valor) VALUES ('Pruebas', 'Nulo', NULL)"));
    // A NULL Valor reads as a null QVariant; the text form returns null too and sets its out value
    // to empty text.
    const QVariant nulo = config.Leer(QStringLiteral("Pruebas"), QStringLiteral("Nulo"));
    EXPECT_TRUE(nulo.isNull());
    QString out = QStringLiteral("x");
    EXPECT_TRUE(config.Leer(QStringLiteral("Pruebas"), QStringLiteral("Nulo"), out).isNull());
    EXPECT_EQ(out, QString());
}

TEST_F(ConfigFixture, WritingAddsOneRowThenEditsIt)
{
    const QString cat = QStringLiteral("Pruebas");
    config.Escribir(cat, QStringLiteral("Texto"), QStringLiteral("uno"));
    // The second write edits the row the first one added, so only one row exists.
    config.Escribir(cat, QStringLiteral("Texto"), QStringLiteral("dos"));
    EXPECT_EQ(rows(cat, QStringLiteral("Texto")), 1);
    EXPECT_EQ(config.Leer(cat, QStringLiteral("Texto")).toString(), QStringLiteral("dos"));

    struct Case {
        const char* clave;
        std::function<void()> escribir;
        const char* guardado;
    };
    // The expected stored text of each type: true as "-1", false as "0", the largest quint64 with
    // all its digits, a currency value without trailing zeros, and EscribirVar(true) as "True".
    const Case cases[] = {
        {"Verdadero", [&] { config.Escribir(cat, QStringLiteral("Verdadero"), true); }, "-1"},
        {"Falso", [&] { config.Escribir(cat, QStringLiteral("Falso"), false); }, "0"},
        {"Folio", [&] { config.Escribir(cat, QStringLiteral("Folio"), quint64(18446744073709551615ULL)); },
         "18446744073709551615"},
        {"Importe",
         [&] { config.Escribir(cat, QStringLiteral("Importe"), zv::Currency::fromText("-1234.5")); },
         "-1234.5"},
        {"Literal", [&] { config.Escribir(cat, QStringLiteral("Literal"), "texto"); }, "texto"},
        {"Vacio", [&] { config.Escribir(cat, QStringLiteral("Vacio"), QString()); }, ""},
        {"Var", [&] { config.EscribirVar(cat, QStringLiteral("Var"), QVariant(true)); }, "True"},
    };
    for (const auto& c : cases) {
        c.escribir();
        const QVariant v = valor(cat, QString::fromLatin1(c.clave));
        EXPECT_FALSE(v.isNull()) << c.clave;
        EXPECT_EQ(v.toString().toStdString(), c.guardado) << c.clave;
    }
    // None of the table writes created the INI file.
    EXPECT_TRUE(iniBytes().isEmpty());
}

TEST_F(ConfigFixture, IniModeKeepsSettingsInTheFile)
{
    // From here on, Leer and Escribir use the INI file instead of the table.
    config.SetUsarINI(true);
    // A missing key reads as empty text and raises nothing.
    EXPECT_EQ(config.Leer(QStringLiteral("Pedidos"), QStringLiteral("Folio")).toString(), QString());
    config.Escribir(QStringLiteral("Pedidos"), QStringLiteral("Folio"), quint64(42));
    config.Escribir(QStringLiteral("Pedidos"), QStringLiteral("Activo"), true);
    config.Escribir(QStringLiteral("Pedidos"), QStringLiteral("Nombre"), QStringLiteral("Año"));
    config.Escribir(QStringLiteral("Pedidos"), QStringLiteral("Importe"), zv::Currency::fromText("0.25"));
    // Keys stay in the order written under one [Pedidos] section, true is written as 1, and "Año"
    // is stored as UTF-8.
    EXPECT_EQ(iniBytes(), QByteArray("[Pedidos]\nFolio=42\nActivo=1\nNombre=A\xC3\xB1o\nImporte=0.25\n"));
    // Section and key are matched without regard to case in the INI file, unlike in the table.
    EXPECT_EQ(config.Leer(QStringLiteral("pedidos"), QStringLiteral("folio")).toString(),
              QStringLiteral("42"));

    // EscribirVar writes the table even in INI mode; the table's Folio stays as it was.
    config.EscribirVar(QStringLiteral("Pruebas"), QStringLiteral("Var"), QStringLiteral("t"));
    EXPECT_EQ(valor(QStringLiteral("Pruebas"), QStringLiteral("Var")).toString(), QStringLiteral("t"));
    // The table row still holds "0": the INI write of 42 never reached it.
    EXPECT_EQ(valor(QStringLiteral("Pedidos"), QStringLiteral("Folio")).toString(), QStringLiteral("0"));
}

TEST_F(ConfigFixture, DefaultTakingReadAlwaysUsesTheIniFile)
{
    config.SetUsarINI(true);
    config.Escribir(QStringLiteral("Login"), QStringLiteral("Usuario"), QStringLiteral("admin"));
    config.SetUsarINI(false);
    // The three-argument read goes to the INI file even with INI mode off.
    EXPECT_EQ(config.Leer(QStringLiteral("Login"), QStringLiteral("Usuario"), QVariant(QStringLiteral("x"))),
              QVariant(QStringLiteral("admin")));
    // A missing key gives the default, but as text: 7 comes back as "7".
    EXPECT_EQ(config.Leer(QStringLiteral("Login"), QStringLiteral("Falta"), QVariant(7)),
              QVariant(QStringLiteral("7")));
}

TEST_F(ConfigFixture, BadUseRaisesClearErrors)
{
    // A value type the table cannot hold as text.
    EXPECT_THROW(
        config.EscribirVar(QStringLiteral("Pruebas"), QStringLiteral("Lista"), QVariant(QStringList{})),
        zv::Exception);
    // The rejected value added no row.
    EXPECT_EQ(rows(QStringLiteral("Pruebas"), QStringLiteral("Lista")), 0);

    // Built without SetDataset, so both reading and writing the table raise.
    TKvoDBConfig sinTabla(iniPath);
    try {
        sinTabla.Leer(QStringLiteral("Pedidos"), QStringLiteral("Folio"));
        ADD_FAILURE() << "no error";
    } catch (const zv::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No hay una tabla de configuración asignada"));
    }
    EXPECT_THROW(sinTabla.Escribir(QStringLiteral("Pedidos"), QStringLiteral("Folio"), true), zv::Exception);
}

TEST_F(ConfigFixture, SingleRowOperationsWorkOnTheFirstRow)
{
    // The first row is the one with the lowest id_config.
    const QVariant primera = conn.scalar(QStringLiteral("SELECT MIN(id_config) FROM config"));
    EXPECT_EQ(config.Leer(QStringLiteral("ID_CONFIG")), primera);
    config.Escribir(QStringLiteral("Valor"), QStringLiteral("17"));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Valor FROM config WHERE id_config = :id"),
                          {{QStringLiteral("id"), primera}})
                  .toString(),
              QStringLiteral("17"));
    // The column name is matched without regard to case.
    EXPECT_EQ(config.Leer(QStringLiteral("valor")).toString(), QStringLiteral("17"));
    // Column names come from the table, never from the caller's text.
    EXPECT_THROW(config.Leer(QStringLiteral("Valor FROM config; --")), zv::Exception);
    EXPECT_THROW(config.EscribirCampo(QStringLiteral("Valor = 'x' --"), QStringLiteral("y")), zv::Exception);
}

TEST_F(ConfigFixture, OwnsConnectionDataOnTheSameIniFile)
{
    config.DatosBase().SetBase(QStringLiteral("Zarvek"));
    config.DatosBase().SetClave(QStringLiteral("secreto"));
    // Connection data goes to the same config.ini file, under the DB section.
    config.DatosBase().GuardarConfig();
    EXPECT_EQ(config.Leer(QStringLiteral("DB"), QStringLiteral("Base"), QVariant()),
              QVariant(QStringLiteral("Zarvek")));
    // The stored Clave is the text ClaveGuardada gives, which is what the test compares against
    // instead of "secreto".
    EXPECT_EQ(config.Leer(QStringLiteral("DB"), QStringLiteral("Clave"), QVariant()).toString(),
              config.DatosBase().ClaveGuardada());
}
