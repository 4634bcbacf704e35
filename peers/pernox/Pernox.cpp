// Stand-in for the ERP's sibling module library: the product catalogue search and the standard notes.
#include "peerapi/PernoxApi.h"

#include "foundation/Kavro.Config.DatosBase.h"
#include "framework/dBase.h"
#include "framework/uERP.h"
#include "framework/uGral.h"
#include "peers/pernox/BuscarPernox.h"
#include "platform/os/Error.h"
#include "platform/os/Paths.h"
#include "platform/ui/BusyCursor.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QWidget>

#include <cstdlib>
#include <cstring>

namespace {

// The connection data the module itself uses: the current entry of the database list when the workstation
// works with one, else [DB] of "config.ini".
zv::data::ConnectionParams ParametrosModulo()
{
    const QString archivo = QDir(zv::configFolder()).filePath(QStringLiteral("config.ini"));
    if (!QFileInfo(archivo).isFile())
        throw zv::Exception(QStringLiteral("No se encontró el archivo de configuración %1").arg(archivo));
    const std::unique_ptr<TConfig> config = CrearConfig(archivo);
    TKvoDatosBase datos(config.get());
    if (config->Bases().MultiBase())
        config->Bases().CargarDatos(config->Bases().BaseActual(), datos);
    else
        datos.CargarConfig();
    return ParametrosConexion(datos);
}

char* CopiaUtf8(const QString& texto)
{
    const QByteArray utf8 = texto.toUtf8();
    auto* copia = static_cast<char*>(std::malloc(static_cast<size_t>(utf8.size()) + 1));
    if (copia)
        std::memcpy(copia, utf8.constData(), static_cast<size_t>(utf8.size()) + 1);
    return copia;
}

int Falla(const QString& motivo, char** textoSalida)
{
    *textoSalida = CopiaUtf8(motivo);
    return PERNOX_ERROR;
}

int Buscar(pernox::Busqueda (*busqueda)(), uint64_t ventana, const char* textoEntrada, char** textoSalida)
{
    if (!textoSalida)
        return PERNOX_ERROR;
    *textoSalida = nullptr;
    try {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return Falla(
                QStringLiteral("La búsqueda necesita la aplicación gráfica del programa que la llama"),
                textoSalida);
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            return Falla(QStringLiteral("La búsqueda se llamó fuera del hilo de la interfaz"), textoSalida);

        zv::data::Connection conexion;
        conexion.open(ParametrosModulo());

        // The caller's window owns the dialog; an id that names no window leaves it without owner.
        QWidget* duena = QWidget::find(static_cast<WId>(ventana));
        pernox::TfrmBuscarPernox dialogo(conexion, busqueda(),
                                         textoEntrada ? QString::fromUtf8(textoEntrada) : QString(), duena);
        if (zv::ui::execModal(dialogo) != QDialog::Accepted)
            return PERNOX_NINGUNO;
        const QString elegido = dialogo.Resultado();
        if (elegido.isNull())
            return PERNOX_NINGUNO;
        *textoSalida = CopiaUtf8(elegido);
        if (!*textoSalida)
            return PERNOX_ERROR;
        return PERNOX_ELEGIDO;
    } catch (const std::exception& e) {
        return Falla(zv::exceptionMessage(e), textoSalida);
    } catch (...) {
        return Falla(QStringLiteral("Error desconocido en la búsqueda"), textoSalida);
    }
}

} // namespace

// The user id is part of the interface the ERP fixes; every user sees the same catalogue and notes here.
int BuscarProducto(uint64_t ventana, int32_t /*usuario*/, const char* textoEntrada, char** textoSalida)
{
    return Buscar(pernox::BusquedaProductos, ventana, textoEntrada, textoSalida);
}

int BuscarNota(uint64_t ventana, int32_t /*usuario*/, const char* textoEntrada, char** textoSalida)
{
    return Buscar(pernox::BusquedaNotas, ventana, textoEntrada, textoSalida);
}

void PernoxLiberar(char* texto)
{
    std::free(texto);
}
