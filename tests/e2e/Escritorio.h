#pragma once
// Tests that drive zarvek-host on a real X desktop as a person does: an X server of the test's own (Xvfb on
// a free display) with a window manager (openbox), keys and clicks sent through the X server by xdotool, and
// the database read afterwards. Windows, focus and texts are waited for through the host's probe
// (host/SondaPruebas.h), never for a fixed time.
//
//   Escritorio x;                                     // Xvfb + openbox
//   BaseDemo base;                                    // a demo database with its config.ini
//   Anfitrion host(x, base, "EditarPedido", {"--id", "1"});
//   ASSERT_TRUE(host.esperarVentana("TfrmEditarPedido"));
//   host.clic("ddeFecha");
//   x.teclear("15/03/2026");
//   x.teclas("Tab");
//   ASSERT_TRUE(host.esperarFoco("dbeVigencia"));
//   host.clic("btnAceptar");
//   EXPECT_EQ(host.esperarFin(), 0);
//   EXPECT_EQ(base.valor("select date(Fecha) from Pedidos where id_pedido = 1"), "2026-03-15");
#include <gtest/gtest.h>

#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QLocalSocket;

namespace zv::e2e {

// How long a window, a focus or a text is waited for: generous, for a machine under load.
constexpr int kEspera = 60000;

// Polls `listo` until it holds; false when `ms` went by first.
bool esperar(const std::function<bool()>& listo, int ms = kEspera);

// An X display of the test's own with a window manager, ended with the object.
class Escritorio {
public:
    Escritorio();
    ~Escritorio();
    Escritorio(const Escritorio&) = delete;
    Escritorio& operator=(const Escritorio&) = delete;

    // Empty when the display could not be started (the reason is in error()).
    const QString& display() const { return display_; }
    const QString& error() const { return error_; }

    // Runs an X tool on this display; its standard output, or nothing when it failed or ran past `ms`.
    QString ejecutar(const QString& programa, const QStringList& args, int ms = kEspera) const;
    // Types a text as keys, and sends keys by their names ("Tab", "ctrl+a", "alt+Down", "Return").
    void teclear(const QString& texto) const;
    void teclas(const QString& teclas) const;
    // A click with the left button at a point of the screen.
    void clic(const QPoint& punto) const;
    // Brings an X window to the front and gives it the focus, through the window manager.
    void activar(const QString& ventana) const;
    // A picture of the whole screen, kept under the build's screenshots/e2e folder.
    void captura(const QString& nombre) const;

private:
    QProcess xvfb_;
    QProcess wm_;
    QString display_;
    QString error_;
};

// A new demo database and the config.ini that points at it, in a folder of the test's own.
class BaseDemo {
public:
    explicit BaseDemo(int pedidos = 10);
    ~BaseDemo();
    const QString& ruta() const { return ruta_; }
    const QString& carpetaConfig() const { return config_; }
    // The rows of a query, each one its columns joined by '|'.
    QStringList consulta(const QString& sql) const;
    // The first column of the first row; empty when there is none.
    QString valor(const QString& sql) const;
    // Runs a statement that changes the data (before the host is started); false when it failed.
    bool cambiar(const QString& sql) const;

private:
    QTemporaryDir dir_;
    QString ruta_;
    QString config_;
};

// zarvek-host calling one export on the desktop, with its probe; ended with the object if still running.
class Anfitrion {
public:
    // `args` follow the export's name: "--id", "1", "--usuario", "2"...
    Anfitrion(const Escritorio& escritorio, const BaseDemo& base, const QString& exportacion,
              const QStringList& args = {});
    ~Anfitrion();
    Anfitrion(const Anfitrion&) = delete;
    Anfitrion& operator=(const Anfitrion&) = delete;

    // The probe's answer to one question (see host/SondaPruebas.h); empty when the host does not answer.
    QString preguntar(const QString& pregunta);

    // Waits until the window named `nombre` is in front and active, activating it through the window
    // manager when it is shown but not active.
    bool esperarVentana(const QString& nombre);
    // The control that has the focus (its objectName), and a wait for it.
    QString foco();
    bool esperarFoco(const QString& control);
    // Where a shown control is on the screen; empty when it is not shown.
    QRect control(const QString& nombre);
    // A click on a shown control: at its centre, or at `dentro` from its top left corner. False when the
    // control is not shown.
    bool clic(const QString& control, QPoint dentro = QPoint(-1, -1));
    // The text a control shows as its value, and a wait for it.
    QString texto(const QString& control);
    bool esperarTexto(const QString& control, const QString& texto);
    // Waits for a message box to be shown and active (keys then reach it) and gives its text, empty when
    // none came; and waits for the boxes to be gone.
    QString esperarCaja();
    bool esperarSinCaja();
    // Waits for the host to end: its exit code (0 true, 1 false), or -1 when it did not end in time.
    int esperarFin(int ms = kEspera);
    // What the host wrote on its standard output and error.
    QString salida();

private:
    // Waits until the window in front is one `es` accepts (given the probe's answer) and is active.
    bool frenteActivo(const std::function<bool(const QStringList&)>& es);

    const Escritorio& escritorio_;
    QTemporaryDir dir_;
    QProcess proceso_;
    QString sonda_;
    std::unique_ptr<QLocalSocket> socket_;
    QByteArray salida_;
};

// A test on a desktop of its own; a picture of the screen is kept when it fails.
class PruebaEscritorio : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(x.display().isEmpty()) << x.error().toStdString(); }
    void TearDown() override
    {
        if (HasFailure()) {
            const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
            QString nombre =
                QString::fromLatin1(t->test_suite_name()) + u'.' + QString::fromLatin1(t->name());
            x.captura(nombre.replace(u'/', u'-'));
        }
    }

    Escritorio x;
};

} // namespace zv::e2e
