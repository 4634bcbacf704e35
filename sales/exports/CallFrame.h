#pragma once
// The one sequence every export runs: busy cursor, owner window, data module, database, user,
// the task's opening, its screen and save, and a final guard that leaves no transaction, connection
// or data module behind. Each export supplies only its own steps.
#include "foundation/Kavro.Mensajes.h"
#include "foundation/Kavro.Tools.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/log/Log.h"
#include "platform/os/Error.h"
#include "platform/ui/Application.h"
#include "sales/data/PasoActual.h"
#include "sales/exports/ZarvekExports.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zv::sales {

// Refuses a second export while one runs: one data module and one screen of each kind exist at a time.
class GuardaExportacion {
public:
    GuardaExportacion();
    ~GuardaExportacion();
    bool ocupada() const { return refused_; }

private:
    bool refused_;
};

// An export's error text with PasoActual in place of its "%s", when it has one.
QString EncabezadoError(const QString& textoError);
// Shows an exception under an export's text.
void MostrarErrorExportacion(const std::exception& e, const QString& textoError);
void MostrarErrorDesconocido(const QString& textoError);

// A screen made for one call, with the unit-global that names it while it is shown: however the call
// ends, the global is cleared and the screen freed.
template <typename T> class PantallaGlobal {
public:
    PantallaGlobal(T*& AGlobal, T* APantalla) : global_(AGlobal), frm_(APantalla) { global_ = frm_; }
    ~PantallaGlobal()
    {
        global_ = nullptr;
        delete frm_;
    }
    PantallaGlobal(const PantallaGlobal&) = delete;
    PantallaGlobal& operator=(const PantallaGlobal&) = delete;
    T* operator->() const { return frm_; }
    T& operator*() const { return *frm_; }

private:
    T*& global_;
    T* frm_;
};

// What one export adds to the frame. The data module type M is the sales data module, or anything
// with the same AbrirDB(), Usuario().SetIDUsuario(int), fdcMain() and CerrarDB().
template <typename M> struct Exportacion {
    QString textoError;
    // Only the order exports give the application its previous main window back at the end.
    bool restauraVentana = false;
    // The delivery road names its steps in PasoActual.
    bool registraPasos = false;
    // Where the module's one data module lives while the call runs.
    M** global = nullptr;
    // Step 9: the task's opening, once the user is loaded.
    std::function<void(M&)> abrir;
    // Steps 10 to 12: create and show the screen, then save. Sets the flag to true only once what
    // it saves is committed (or, for a view, once the screen has closed); an exception after that
    // keeps it.
    std::function<void(M&, bool& flag)> pantalla;
};

template <typename M> bool EjecutarExportacion(ZvVentana ventana, int32_t usuario, const Exportacion<M>& e)
{
    GuardaExportacion guarda;
    if (guarda.ocupada()) {
        zv::log::warning(QStringLiteral("Llamada rechazada: ya hay una función del módulo en curso"));
        return false;
    }
    if (e.registraPasos)
        PasoActual = QStringLiteral("inicio");
    CursorEspera();
    bool flag = false;
    const WId anterior = zv::ui::mainWindowHandle();
    // Every failure of the call, the task's and the final guard's, each shown once the guard has run.
    std::vector<std::exception_ptr> fallas;
    std::unique_ptr<M> dm;
    try {
        if (static_cast<WId>(ventana) != zv::ui::mainWindowHandle())
            zv::ui::setMainWindowHandle(static_cast<WId>(ventana));
        auto paso = [&](const char* nombre) {
            if (e.registraPasos)
                PasoActual = QString::fromLatin1(nombre);
        };
        paso("DM");
        dm = std::make_unique<M>();
        if (e.global)
            *e.global = dm.get();
        paso("DB");
        // A failed open has shown its box with the cause; the next access would only try the same
        // again and show a second box that says less.
        if (dm->AbrirDB()) {
            paso("Usuario");
            dm->Usuario().SetIDUsuario(usuario);
            // The host's id must name a user who may use the system: every right follows from it.
            dm->Usuario().ComprobarAcceso();
            paso("Entrega");
            if (e.abrir)
                e.abrir(*dm);
            paso("Form");
            if (e.pantalla)
                e.pantalla(*dm, flag);
        }
    } catch (...) {
        fallas.push_back(std::current_exception());
    }
    if (dm) {
        // The final guard: no transaction or connection outlives the call, and what fails here is
        // shown like any other failure of the call.
        try {
            if (dm->fdcMain().inTransaction())
                dm->fdcMain().rollback();
        } catch (...) {
            fallas.push_back(std::current_exception());
        }
        try {
            dm->CerrarDB();
        } catch (...) {
            fallas.push_back(std::current_exception());
        }
        if (e.global)
            *e.global = nullptr;
        dm.reset();
    }
    for (const std::exception_ptr& falla : fallas) {
        try {
            std::rethrow_exception(falla);
        } catch (const std::exception& ex) {
            MostrarErrorExportacion(ex, e.textoError);
        } catch (...) {
            MostrarErrorDesconocido(e.textoError);
        }
    }
    if (e.restauraVentana)
        zv::ui::setMainWindowHandle(anterior);
    CursorNormal();
    return flag;
}

// The save step of a document without its box: starts a transaction when none is active, applies
// with no failure tolerated, then commits and clears the cache. A failed apply rolls back, keeps the
// cache and gives the server's reason; nothing once committed. A link lost during the apply is
// replaced and the apply runs again once.
template <typename Aplicable>
std::optional<QString> AplicarDocumento(zv::data::Connection& conexion, Aplicable& cambios,
                                        const std::function<void()>& antesDeConfirmar = {})
{
    const bool propia = !conexion.inTransaction();
    if (propia)
        conexion.startTransaction();
    int fallas = 0;
    try {
        fallas = cambios.applyUpdates(0);
    } catch (const zv::data::ELostConnection&) {
        // The link went and the server undid the transaction; the cache is as it was, so the save
        // runs once more on a new connection.
        if (!propia)
            throw;
        conexion.startTransaction();
        fallas = cambios.applyUpdates(0);
    }
    if (fallas > 0) {
        conexion.rollback();
        return cambios.errors().join(u'\n');
    }
    if (antesDeConfirmar)
        antesDeConfirmar();
    conexion.commit();
    cambios.commitUpdates();
    return std::nullopt;
}

// The save step of a document: as AplicarDocumento, and a refusal is shown with the server's reason
// under `textoError`; true once committed.
template <typename Aplicable>
bool GuardarDocumento(zv::data::Connection& conexion, Aplicable& cambios, const QString& textoError,
                      const std::function<void()>& antesDeConfirmar = {})
{
    const std::optional<QString> razon = AplicarDocumento(conexion, cambios, antesDeConfirmar);
    if (razon)
        KavroMsg.ShowMsgError(EncabezadoError(textoError) + QStringLiteral("\n\n") + *razon);
    return !razon;
}

// Shows `pantalla` until what it edits is committed or the user leaves it. `guardar` runs on each
// acceptance and gives true once committed; when it gives false (it showed the refusal) or raises
// (the reason is shown here under `textoError`), no transaction stays open, `alVolver` puts the
// document back into edit and the screen opens again on what was typed. False when the user leaves.
bool MostrarHastaGuardar(QDialog& pantalla, zv::data::Connection& conexion, const QString& textoError,
                         const std::function<bool()>& guardar, const std::function<void()>& alVolver = {});

// One dataset alone (an order header), as the save step sees it.
struct CambiosDataset {
    zv::data::Dataset& d;
    int applyUpdates(int maxErrors) { return d.applyUpdates(maxErrors); }
    QStringList errors() const { return {d.rowError()}; }
    void commitUpdates() { d.commitUpdates(); }
};

} // namespace zv::sales
