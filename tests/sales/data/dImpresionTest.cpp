// The report data module over the sales data module, and the three shipped templates printed from the
// demo data run onto a second page: PDF text through pdftotext and the first two pages' images against
// reference images (the column headings print again on page 2).
#include "sales/data/dImpresion.h"

#include "db/Schema.h"
#include "foundation/Kavro.Crypt.h"
#include "platform/report/Export.h"
#include "sales/data/dZarvek.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

namespace {

using zv::report::Report;

// Fixed print time handed to each report's clock in preparar, so any date or time a template
// prints is the same on every run and the text and image references can be compared byte for byte.
const QDateTime kImpreso(QDate(2026, 3, 14), QTime(10, 15, 30));

QString referencias()
{
    // The references live in the source tree rather than the build tree, so a run with
    // ZV_ACTUALIZAR_REFERENCIAS=1 rewrites the files that are kept with the sources.
    return zv::test::sourceDir() + QStringLiteral("/tests/sales/data/reportes");
}

// Kept after a failed comparison, with the image that was drawn and the difference.
QString carpetaDiferencias()
{
    // One level above binDir rather than inside the fixture's QTemporaryDir, so the drawn and
    // difference images outlive the temporary folder that is removed after each test; mkpath does
    // nothing when the folder already exists.
    const QString d = zv::test::binDir() + QStringLiteral("/../report-diffs");
    QDir().mkpath(d);
    return QDir(d).absolutePath();
}

bool actualizar()
{
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so only the
    // exact value 1 turns the comparisons into writing references.
    return qEnvironmentVariableIntValue("ZV_ACTUALIZAR_REFERENCIAS") == 1;
}

QString run(const QString& program, const QStringList& args)
{
    // Returns standard output on success; on a start failure, a wait longer than 60 s or a
    // non-zero exit it returns a bracketed message with standard error instead, so a missing
    // pdftotext shows up as a text mismatch rather than a crash.
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 falló: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Compares a page image with its reference: a pixel differs when a channel is off by more than 48,
// and up to 0.5 % of the pixels may differ (antialiasing of another font build).
void compararImagen(const QString& nombre, const QImage& pagina)
{
    const QString ref = referencias() + u'/' + nombre + QStringLiteral(".png");
    // In update mode the page just drawn becomes the reference and nothing is compared.
    if (actualizar()) {
        ASSERT_TRUE(pagina.save(ref));
        return;
    }
    // Both images go to RGB32 so pixel() returns comparable values whatever format each PNG loads
    // as.
    const QImage esperada = QImage(ref).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(esperada.isNull()) << "sin imagen de referencia " << ref.toStdString();
    const QImage actual = pagina.convertToFormat(QImage::Format_RGB32);
    // A size mismatch stops here, because the loop below reads both images at the same
    // coordinates.
    ASSERT_EQ(actual.size(), esperada.size()) << nombre.toStdString();
    QImage diff(actual.size(), QImage::Format_RGB32);
    // The difference image starts white, and each pixel that differs is painted red.
    diff.fill(Qt::white);
    qint64 distintos = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y), e = esperada.pixel(x, y);
            // Each channel is checked on its own: reference (150,200,200) against drawn
            // (200,200,200) differs by 50 in red and is counted, while a difference of exactly 48
            // is not.
            if (std::abs(qRed(a) - qRed(e)) > 48 || std::abs(qGreen(a) - qGreen(e)) > 48 ||
                std::abs(qBlue(a) - qBlue(e)) > 48) {
                ++distintos;
                diff.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    // For a 425×550 image, 233750 pixels, up to 1168 may differ, since 0.005 × 233750 = 1168.75.
    const double parte = double(distintos) / (double(actual.width()) * actual.height());
    // Only a page over the limit leaves files in the difference folder; ADD_FAILURE lets the test
    // go on to the next page.
    if (parte > 0.005) {
        const QString d = carpetaDiferencias();
        actual.save(d + u'/' + nombre + QStringLiteral("-actual.png"));
        diff.save(d + u'/' + nombre + QStringLiteral("-diferencia.png"));
        ADD_FAILURE() << nombre.toStdString() << ": " << distintos << " píxeles distintos; imágenes en "
                      << d.toStdString();
    }
}

void compararTexto(const QString& nombre, const QString& texto)
{
    // The text is compared whole, so any change in the spacing pdftotext -layout produces fails
    // the test just as a change in wording does.
    const QString ref = referencias() + u'/' + nombre + QStringLiteral(".txt");
    QFile f(ref);
    if (actualizar()) {
        // WriteOnly truncates the old reference before the new text is written.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ref.toStdString();
    EXPECT_EQ(texto.toStdString(), QString::fromUtf8(f.readAll()).toStdString()) << nombre.toStdString();
}

QImage logo()
{
    // Drawn in code so no binary logo has to be kept: a 240×160 blue field with an orange disc of
    // diameter 100 centred at (120, 80).
    QImage img(240, 160, QImage::Format_RGB32);
    img.fill(QColor(0x1f, 0x4e, 0x79));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xf2, 0xa9, 0x00));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(70, 30, 100, 100));
    return img;
}

class dImpresionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The configuration variables point at the temporary folder before the module is built,
        // and config.ini is written before TdmZarvek is constructed and AbrirDB is called;
        // XDG_CONFIG_HOME also sends QSettings' user-scope files on Unix into that folder.
        saved_ = qgetenv("ZARVEK_CONFIG_DIR");
        qputenv("ZARVEK_CONFIG_DIR", cfg.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", cfg.path().toUtf8());
        zv::db::fillDemoData(db.path(), 12);
        QFile ini(cfg.filePath(QStringLiteral("config.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // An empty Servidor with Base set to the test database's path.
        ini.write("[DB]\nServidor=\nBase=" + db.path().toUtf8() + "\n");
        ini.close();
        dm = std::make_unique<TdmZarvek>();
        ASSERT_TRUE(dm->AbrirDB());
        dm->Usuario().SetIDUsuario(1);
        // Saved where preparar loads it into each template's Picture1.
        ASSERT_TRUE(logo().save(cfg.filePath(QStringLiteral("logo.png"))));
    }
    void TearDown() override
    {
        // The module is destroyed first, while the variables still point at the temporary folder.
        dm.reset();
        if (saved_.isNull())
            qunsetenv("ZARVEK_CONFIG_DIR");
        else
            qputenv("ZARVEK_CONFIG_DIR", saved_);
    }
    // First column of the first row as an integer; used here for the min(...) lookups of demo
    // documents.
    qint64 primero(const QString& sql) { return dm->fdcMain().scalar(sql).toLongLong(); }

    // What the printing screens do before showing: template, variables, logo, prepare.
    void preparar(const QString& plantilla)
    {
        // dmImpresion is the report module the data module exposes (the first test checks it
        // equals dm->dmImpresion()); clearing drops any template and prepared pages from an
        // earlier call.
        Report& r = dmImpresion->repMain;
        r.clear();
        r.loadFromFile(dm->Config().Reportes().RutaReportes() + u'/' + plantilla);
        r.setClock([] { return kImpreso; });
        // The quote, brackets, accented letters and the CR LF break in these values go into the
        // text and image references, which fixes how each prints.
        r.setVariable(QStringLiteral("Empresa"), QStringLiteral("Refacciones O'Neill [Matriz]"));
        r.setVariable(
            QStringLiteral("Direccion"),
            QStringLiteral("Av. Constitución 100, Centro, Monterrey, N.L. 64000 Teléfonos 81 8000 0000\r\n"
                           "www.oneill.mx - ventas@oneill.mx"));
        // findObject's result is used unchecked, so every template given to preparar must contain
        // an object named Picture1.
        Report::loadPicture(*r.findObject(QStringLiteral("Picture1")),
                            cfg.filePath(QStringLiteral("logo.png")));
        r.prepare();
    }

    // The text of the whole document and the images of its first two pages against their references.
    void comprobar(const QString& nombre)
    {
        const QString pdf = cfg.filePath(nombre + QStringLiteral(".pdf"));
        zv::report::writePdf(*dmImpresion->repMain.prepared(), pdf);
        compararTexto(
            nombre, run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
        // At least two pages are needed because the loop renders pages 1 and 2; fewer means the
        // added lines did not spill onto a second page.
        ASSERT_GE(dmImpresion->repMain.prepared()->pages.size(), 2u);
        for (int pagina = 1; pagina <= 2; ++pagina) {
            // Page 1 keeps the plain name and page 2 becomes "<nombre> pagina 2", the names of the
            // reference images.
            const QString sufijo = pagina == 1 ? QString() : QStringLiteral(" pagina %1").arg(pagina);
            const QString prefijo = cfg.filePath(nombre + sufijo);
            // With -f and -l on the same page, -singlefile makes pdftoppm write exactly
            // prefijo.png at 50 dpi; the text run returns is ignored here, and a failed render
            // shows up as a null image below.
            run(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                 QString::number(pagina), QStringLiteral("-l"), QString::number(pagina),
                 QStringLiteral("-singlefile"), pdf, prefijo});
            const QImage imagen(prefijo + QStringLiteral(".png"));
            ASSERT_FALSE(imagen.isNull());
            compararImagen(nombre + sufijo, imagen);
        }
    }

    // Lines enough for the document to go on over a second page, as long deliveries do.
    void alargar(const QString& tabla, const QString& clave, qint64 id, int lineas)
    {
        // Partida numbers run from 101 upwards and quantities cycle 2 to 7 then 1 (i = 1 gives 2,
        // i = 6 gives 7, i = 7 gives 1); table and key names go into the SQL text, the values are
        // bound.
        for (int i = 1; i <= lineas; ++i)
            dm->fdcMain().exec(
                QStringLiteral("insert into %1 (%2, Partida, Cantidad, Descripcion) "
                               "values (:id, :partida, :cantidad, :descripcion)")
                    .arg(tabla, clave),
                {{QStringLiteral("id"), id},
                 {QStringLiteral("partida"), 100 + i},
                 {QStringLiteral("cantidad"), i % 7 + 1},
                 {QStringLiteral("descripcion"), QStringLiteral("Refacción adicional %1").arg(i)}});
    }

    QTemporaryDir cfg;
    zv::test::TestDatabase db;
    std::unique_ptr<TdmZarvek> dm;
    QByteArray saved_;
};

TEST_F(dImpresionTest, LivesWithTheSalesDataModuleWithItsFourDatasets)
{
    ASSERT_NE(dm->dmImpresion(), nullptr);
    EXPECT_EQ(dmImpresion, dm->dmImpresion());
    Report& r = dmImpresion->repMain;
    // Each of the four report datasets wraps the matching query of the sales data module, so
    // printing reads the very rows the screens have open.
    EXPECT_EQ(r.dataset(QStringLiteral("Entregas")), &dmImpresion->fdsEntregas);
    EXPECT_EQ(&dmImpresion->fdsEntregas.dataset(), &dm->fdqEntregas);
    EXPECT_EQ(&dmImpresion->fdsEntregasDetalle.dataset(), &dm->fdqEntregasDetalle);
    EXPECT_EQ(&static_cast<zv::report::DatasetReportData*>(r.dataset(QStringLiteral("Salidas internas")))
                   ->dataset(),
              &dm->fdqSalidasInternas);
    EXPECT_EQ(
        &static_cast<zv::report::DatasetReportData*>(r.dataset(QStringLiteral("salidas internas detalle")))
             ->dataset(),
        &dm->fdqSalidasInternasDetalle);
    EXPECT_EQ(r.exports().size(), 2u);
    // Destroying the data module also clears the global, so nothing may use dmImpresion after its
    // module is gone.
    dm.reset();
    EXPECT_EQ(dmImpresion, nullptr);
}

TEST_F(dImpresionTest, TheDemoBaseHasTheThreeTemplates)
{
    const QDir carpeta(dm->Config().Reportes().RutaReportes());
    for (const char* f : {"Entregas.fr3", "Salidas Internas.fr3", "Entradas Internas.fr3"})
        EXPECT_TRUE(carpeta.exists(QString::fromUtf8(f))) << f;
}

TEST_F(dImpresionTest, DeliveryPrintsFromTheDemoData)
{
    // A delivery that already has more than one line, so the template's detail band repeats before
    // the 45 added lines are appended.
    const qint64 id = primero("select min(e.id_pedido_embarque) from Pedidos_Embarques e "
                              "where (select count(*) from Pedidos_EmbarquesDetalle d "
                              "where d.id_pedido_embarque = e.id_pedido_embarque) > 1");
    alargar(QStringLiteral("Pedidos_EmbarquesDetalle"), QStringLiteral("id_pedido_embarque"), id, 45);
    dm->AbrirEntregasEdicion(id);
    // The current detail row is noted so the check after preparar proves that printing did not
    // move it.
    const int fila = dm->fdqEntregasDetalle.currentIndex();
    preparar(QStringLiteral("Entregas.fr3"));
    // Preparing reads the datasets without closing or moving them.
    EXPECT_TRUE(dm->fdqEntregas.active());
    EXPECT_EQ(dm->fdqEntregasDetalle.currentIndex(), fila);
    comprobar(QStringLiteral("Entregas"));
}

TEST_F(dImpresionTest, InternalOutputAndInputPrintFromTheDemoData)
{
    struct Caso {
        const char* plantilla;
        const char* nombre;
        int entrada;
    };
    for (const Caso& c : {Caso{"Salidas Internas.fr3", "Salidas Internas", 0},
                          Caso{"Entradas Internas.fr3", "Entradas Internas", 1}}) {
        SCOPED_TRACE(c.nombre);
        // The Es_Entrada flag of each case picks the lowest-numbered output (0) or input (1).
        const qint64 id = primero(QStringLiteral("select min(id_salidainterna) from Salidas_Internas "
                                                 "where Es_Entrada = %1")
                                      .arg(c.entrada));
        alargar(QStringLiteral("Salidas_InternasDetalle"), QStringLiteral("id_salidainterna"), id, 45);
        dm->AbrirInternas(id);
        preparar(QString::fromUtf8(c.plantilla));
        comprobar(QString::fromUtf8(c.nombre));
    }
}

TEST_F(dImpresionTest, MailSettingsKeepThePasswordEnciphered)
{
    // Nothing stored yet: the e-mail export's defaults.
    zv::report::MailSettings leidas = TdmImpresion::LeerCorreo();
    EXPECT_EQ(leidas.port, 25);
    EXPECT_EQ(leidas.timeoutSeconds, 60);
    EXPECT_TRUE(leidas.password.isEmpty());

    zv::report::MailSettings s;
    s.host = QStringLiteral("smtp.refacciones.mx");
    s.port = 587;
    s.user = QStringLiteral("ventas");
    s.password = QStringLiteral("Clave de 'correo' [1]");
    s.from = QStringLiteral("ventas@refacciones.mx");
    s.caFile = QStringLiteral("/etc/ssl/refacciones/autoridad.pem");
    TdmImpresion::GuardarCorreo(s);

    // The same INI file TdmImpresion writes to; with XDG_CONFIG_HOME set in SetUp it lies inside
    // the temporary folder.
    const QString archivo = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("zarvek"),
                                      QStringLiteral("zarvek"))
                                .fileName();
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << archivo.toStdString();
    const QByteArray ini = f.readAll();
    EXPECT_TRUE(ini.contains("smtp.refacciones.mx"));
    // Neither half of the password may appear as plain text in the file.
    EXPECT_FALSE(ini.contains("correo' [1]"));
    EXPECT_FALSE(ini.contains("Clave de"));

    leidas = TdmImpresion::LeerCorreo();
    EXPECT_EQ(leidas.host, s.host);
    EXPECT_EQ(leidas.port, 587);
    EXPECT_EQ(leidas.user, s.user);
    EXPECT_EQ(leidas.password, s.password);
    EXPECT_EQ(leidas.from, s.from);
    EXPECT_EQ(leidas.caFile, s.caFile);
    // The data module reads them when it is made.
    dm.reset();
    // A new module reads the stored settings when it is built, and the password comes back
    // deciphered.
    dm = std::make_unique<TdmZarvek>();
    EXPECT_EQ(dm->dmImpresion()->mail.settings.password, s.password);
}

// KAVROCRYPT_KEY for the length of a test.
class LlaveDeCifrado {
public:
    // Notes whether the variable was set, not just its value, so the destructor can tell an empty
    // but set key from an unset one and restore either.
    explicit LlaveDeCifrado(const QByteArray& llave)
        : antes_(qgetenv("KAVROCRYPT_KEY")), habia_(qEnvironmentVariableIsSet("KAVROCRYPT_KEY"))
    {
        qputenv("KAVROCRYPT_KEY", llave);
    }
    ~LlaveDeCifrado()
    {
        if (habia_)
            qputenv("KAVROCRYPT_KEY", antes_);
        else
            qunsetenv("KAVROCRYPT_KEY");
    }

private:
    QByteArray antes_;
    bool habia_;
};

QString archivoDeAjustes()
{
    const QString archivo = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("zarvek"),
                                      QStringLiteral("zarvek"))
                                .fileName();
    // QFile does not create folders, so the settings folder is made before escribir opens the
    // file.
    QDir().mkpath(QFileInfo(archivo).path());
    return archivo;
}

void escribir(const QString& archivo, const QByteArray& texto)
{
    QFile f(archivo);
    // Truncate makes each case replace the previous one's file entirely.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
}

// The mail section as the README tells a person to write it by hand.
QByteArray seccionCorreo(const QByteArray& extra)
{
    // Raw INI as a person would type it, where Correo\Servidor is the key Servidor in the Correo
    // subgroup of the Reportes group.
    return "[Reportes]\n"
           "Correo\\Servidor=smtp.refacciones.mx\n"
           "Correo\\Usuario=ventas\n"
           "Correo\\Remitente=ventas@refacciones.mx\n" +
           extra;
}

TEST_F(dImpresionTest, MailSettingsThatCannotBeReadNameTheKeyAndHowToMendIt)
{
    const LlaveDeCifrado llave("llave de la sucursal");
    const QString archivo = archivoDeAjustes();
    QByteArray otraLlave;
    {
        const LlaveDeCifrado otra("llave de otra sucursal");
        // Enciphered under another key inside its own scope; on leaving it the outer key is back,
        // so this ciphertext cannot be read with the key in force.
        otraLlave = TKavroCrypt::Encrypt(QStringLiteral("Clave de otra sucursal")).toUtf8();
    }
    struct Caso {
        const char* que;
        QByteArray ini;
        QStringList dice;
    };
    // Every password case must name the key, its section, the file, the key variable and the host
    // command that enciphers a password.
    const QStringList clave = {QStringLiteral("Correo\\Clave"), QStringLiteral("[Reportes]"), archivo,
                               QStringLiteral("KAVROCRYPT_KEY"),
                               QStringLiteral("zarvek-host --cifrar-clave")};
    const Caso casos[] = {
        {"contraseña escrita sin cifrar", seccionCorreo("Correo\\Clave=MiClave2026\n"), clave},
        {"contraseña sin cifrar con una coma", seccionCorreo("Correo\\Clave=MiClave2026,sucursal\n"), clave},
        {"contraseña cifrada con otra llave", seccionCorreo("Correo\\Clave=" + otraLlave + "\n"), clave},
        {"seguridad desconocida",
         seccionCorreo("Correo\\Seguridad=SSL3\n"),
         {QStringLiteral("Correo\\Seguridad"), QStringLiteral("\"SSL3\""), archivo,
          QStringLiteral("TLS, STARTTLS")}},
        {"puerto que no es número",
         seccionCorreo("Correo\\Puerto=veinticinco\n"),
         {QStringLiteral("Correo\\Puerto"), QStringLiteral("\"veinticinco\""), QStringLiteral("1 y 65535")}},
        {"autoridad sin ruta completa",
         seccionCorreo("Correo\\CA=autoridad.pem\n"),
         {QStringLiteral("Correo\\CA"), QStringLiteral("\"autoridad.pem\""), archivo,
          QStringLiteral("ruta completa")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        escribir(archivo, c.ini);
        QString dicho;
        try {
            // LeerCorreo must throw EConfigCorreo; if it returns, dicho stays empty and the checks
            // on its parts fail as well.
            TdmImpresion::LeerCorreo();
            ADD_FAILURE() << "se leyó";
        } catch (const EConfigCorreo& e) {
            dicho = e.message();
        }
        for (const QString& parte : c.dice)
            EXPECT_TRUE(dicho.contains(parte)) << parte.toStdString() << " en: " << dicho.toStdString();
        // The message must never echo the plain password, nor fall back to the not-configured
        // message, since a server is set.
        EXPECT_FALSE(dicho.contains(QStringLiteral("MiClave2026")));
        EXPECT_FALSE(dicho.contains(QStringLiteral("No está configurado el servidor de correo")));
        // The data module still opens; the e-mail export says the same when it is asked for.
        dm.reset();
        dm = std::make_unique<TdmZarvek>();
        // Building the module does not throw on these settings; it keeps the same message in
        // mail.settingsProblem.
        EXPECT_EQ(dm->dmImpresion()->mail.settingsProblem, dicho);
    }
}

TEST_F(dImpresionTest, APasswordEncipheredByTheHostCommandAndWrittenByHandIsRead)
{
    const LlaveDeCifrado llave("llave de la sucursal");
    QProcess host;
    host.start(QDir(zv::test::binDir()).filePath(QStringLiteral("zarvek-host")),
               {QStringLiteral("--cifrar-clave")});
    host.write("Clave de 'correo' [1]\n");
    host.closeWriteChannel();
    ASSERT_TRUE(host.waitForFinished(60000));
    const QString salida = QString::fromUtf8(host.readAllStandardOutput()).trimmed();
    const QString errores = QString::fromUtf8(host.readAllStandardError());
    ASSERT_EQ(host.exitCode(), 0) << errores.toStdString();
    // The plain password must not be echoed on either output.
    EXPECT_FALSE(salida.contains(QStringLiteral("correo'")));
    EXPECT_FALSE(errores.contains(QStringLiteral("correo'")));

    escribir(archivoDeAjustes(),
             seccionCorreo("Correo\\Seguridad=TLS\nCorreo\\Clave=" + salida.toUtf8() + "\n"));
    const zv::report::MailSettings s = TdmImpresion::LeerCorreo();
    EXPECT_EQ(s.host, QStringLiteral("smtp.refacciones.mx"));
    EXPECT_EQ(s.security, zv::report::MailSecurity::Tls);
    EXPECT_EQ(s.port, 465);
    EXPECT_EQ(s.user, QStringLiteral("ventas"));
    EXPECT_EQ(s.password, QStringLiteral("Clave de 'correo' [1]"));

    // Nothing typed is refused, not enciphered as an empty password.
    QProcess vacio;
    vacio.start(QDir(zv::test::binDir()).filePath(QStringLiteral("zarvek-host")),
                {QStringLiteral("--cifrar-clave")});
    // With nothing typed the command exits with code 2 and writes nothing to standard output.
    vacio.closeWriteChannel();
    ASSERT_TRUE(vacio.waitForFinished(60000));
    EXPECT_EQ(vacio.exitCode(), 2);
    EXPECT_TRUE(vacio.readAllStandardOutput().isEmpty());
}

} // namespace
