// The order editor on a demo order, compared with its reference picture.
#include "sales/screens/fEditarPedido.h"

#include "db/Schema.h"
#include "sales/data/dZarvek.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/ScreenshotCompare.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace zv::test {
namespace {

TEST(fEditarPedidoReferencia, DemoOrder)
{
    TestDatabase db;
    // Fills the test database with demo data, so orders with lines exist for the query below.
    zv::db::fillDemoData(db.path(), 30);
    QTemporaryDir cfg;
    // The old value of ZARVEK_CONFIG_DIR is kept for the end of the test. isNull tells an unset
    // variable from an empty one, so it is either unset again or restored.
    const QByteArray antes = qgetenv("ZARVEK_CONFIG_DIR");
    qputenv("ZARVEK_CONFIG_DIR", cfg.path().toUtf8());
    QFile ini(cfg.filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The config file's DB section points Base at the test database with an empty Servidor, for
    // AbrirDB to open.
    ini.write("[DB]\nServidor=\nBase=" + db.path().toUtf8() + "\n");
    ini.close();
    RecordingPresenter cajas;
    {
        TdmZarvek dm;
        ASSERT_TRUE(dm.AbrirDB());
        dm.Usuario().SetIDUsuario(1);
        // The global points at dm only while dm lives. It is cleared before the block ends.
        dmZarvek = &dm;
        // The demo order with the most lines.
        const qint64 id = dm.fdcMain()
                              .scalar("select id_pedido from Pedidos_Detalle group by id_pedido "
                                      "order by count(*) desc, id_pedido limit 1")
                              .toLongLong();
        ASSERT_GT(id, 0);
        dm.AbrirPedidos(id);
        {
            TfrmEditarPedido frm;
            frm.setNuevo(true);
            // A fixed size gives the same picture on every run, so the screenshot can be compared
            // with the reference.
            frm.resize(1280, 740);
            frm.show();
            QApplication::setActiveWindow(&frm);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
            EXPECT_TRUE(matchesReference(&frm, QStringLiteral("sales/fEditarPedido/demo")));
        }
        dmZarvek = nullptr;
    }
    if (antes.isNull())
        qunsetenv("ZARVEK_CONFIG_DIR");
    else
        qputenv("ZARVEK_CONFIG_DIR", antes);
}

} // namespace
} // namespace zv::test
