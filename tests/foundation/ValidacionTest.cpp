/*
 * Exercises TValidacion, the list of named controls that a screen must see filled before it
 * continues. Each test builds real widgets and registers them under names with Agregar. It then
 * calls Validar and reads back the verdict, the failed names, the callbacks that fired, the error
 * boxes a RecordingPresenter caught and where keyboard focus ended. The table test runs every mode
 * combination through one loop, each row on a fresh window and validator, so no state leaks
 * between rows.
 */
#include "foundation/Kavro.Forms.h"
#include "foundation/Kavro.Validacion.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/MessagePresenter.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The error box text; %1 takes the registered name, so an empty control registered as Fecha yields
// this sentence with Fecha in place of %1.
const QString kMensaje = QStringLiteral("Debe escribir o seleccionar %1 para poder continuar");

// A shown window with the kinds of controls screens register.
struct Pantalla {
    QWidget window;
    QLineEdit* fecha = new QLineEdit(&window);
    QLineEdit* cliente = new QLineEdit(&window);
    QPlainTextEdit* notas = new QPlainTextEdit(&window);
    QCheckBox* check = new QCheckBox(QStringLiteral("Comercialización"), &window);
    QTableView* grid = new QTableView(&window);
    QComboBox* combo = new QComboBox(&window);

    Pantalla()
    {
        auto* l = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{fecha, cliente, notas, check, grid, combo})
            l->addWidget(w);
        // The window is shown and made active because focusWidget only reports focus moves inside
        // an active window, and the tests read it to see where Validar put the cursor.
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

TEST(Validacion, DefaultsAfterCreation)
{
    TValidacion v;
    EXPECT_TRUE(v.DetenerPrimerError());
    EXPECT_TRUE(v.UsarMensajeDefault());
    // The default message is the same template with a printf-style %s standing where %1 is.
    EXPECT_EQ(v.MensajeDefault(), kMensaje.arg("%s"));
    EXPECT_TRUE(v.Correcto());
    EXPECT_EQ(v.ErrorCount(), 0);
}

TEST(Validacion, RegistrationIndicesDuplicatesAndLookups)
{
    Pantalla p;
    TValidacion v;
    // Agregar returns the position of the new entry, counting from 0 in registration order.
    EXPECT_EQ(v.Agregar("Cliente", p.cliente), 0);
    EXPECT_EQ(v.Agregar("Fecha", p.fecha), 1);
    // Names match without regard to case, so FECHA finds the entry added as Fecha; an unknown name
    // gives -1, and a widget can be looked up too.
    EXPECT_EQ(v.Existe("FECHA"), 1);
    EXPECT_EQ(v.Existe("Vigencia"), -1);
    EXPECT_EQ(v.Existe(p.cliente), 0);
    EXPECT_EQ(v.Controles("cliente"), p.cliente);

    // A name that differs only in case counts as a duplicate; the message quotes the name as
    // passed to the rejected call.
    try {
        v.Agregar("cliente", p.notas);
        FAIL() << "same name in other case accepted";
    } catch (const EControlExistente& e) {
        EXPECT_EQ(e.message(), "El control cliente ya esta en la lista de validacion");
    }
    // The same widget under a new name is refused as well, so neither rejected call changed the
    // count of 2.
    EXPECT_THROW(v.Agregar("Otro nombre", p.cliente), EControlExistente);
    EXPECT_EQ(v.Count(), 2);
    try {
        v.Controles("Vigencia");
        FAIL() << "unknown name found";
    } catch (const EControlNoEncontrado& e) {
        EXPECT_EQ(e.message(), "El control Vigencia no se encontro");
    }

    // Removing an unknown name is ignored silently.
    v.Remover("Vigencia");
    EXPECT_EQ(v.Count(), 2);
    v.Remover(p.cliente);
    EXPECT_EQ(v.Existe("Cliente"), -1);
    // After the widget was removed, Fecha sits at index 0: index 5 is out of range and throws, -1
    // is ignored, and 0 removes the last entry.
    EXPECT_THROW(v.Remover(5), ExcepcionValidacion);
    v.Remover(-1);
    v.Remover(0);
    EXPECT_EQ(v.Count(), 0);
}

// What a run of Validar did, for a table of cases.
struct Outcome {
    // result is what Validar returned, errores and onError the failed names from Errores() and
    // from OnError, boxes the texts of shown error boxes, and extra and success the calls of
    // OnValidarExtra and OnSuccess.
    bool result = false;
    QStringList errores;
    QStringList boxes;
    QStringList onError;
    int extra = 0;
    int success = 0;
    QWidget* focus = nullptr;
};

// One row of the Validar table: detener and mensaje feed setDetenerPrimerError and
// setUsarMensajeDefault, extraRefuses makes OnValidarExtra clear ok, validarRefusesCliente makes
// OnValidar flag Cliente, and the remaining fields are the expected outcome.
struct Caso {
    const char* name;
    QString fecha;   // text of the first registered control
    QString cliente; // text of the second
    bool detener = true;
    bool mensaje = true;
    bool extraRefuses = false;
    bool validarRefusesCliente = false;
    bool expected = false;
    QStringList errores;
    QStringList boxes;
    int extraCalls = 0;
    int successCalls = 0;
    const char* focusOn; // "fecha", "cliente" or null for unchanged
};

TEST(Validacion, ValidarTable)
{
    // With detener on, the first empty control ends the run and takes focus; with it off, every
    // empty control is reported and focus ends on the last one, so both empty gives Fecha, then
    // Cliente, and focus on cliente. A blank is text. With the default message off, the failure is
    // still recorded and sent to OnError, but no box appears and focus stays put. The extra check
    // runs once, only when no control failed, and OnSuccess only when it passed too.
    const Caso casos[] = {
        {"all filled", "1/1/2025", "ACME", true, true, false, false, true, {}, {}, 1, 1, nullptr},
        {"a blank counts as text", " ", "ACME", true, true, false, false, true, {}, {}, 1, 1, nullptr},
        {"first empty stops",
         "",
         "",
         true,
         true,
         false,
         false,
         false,
         {"Fecha"},
         {kMensaje.arg("Fecha")},
         0,
         0,
         "fecha"},
        {"second empty",
         "x",
         "",
         true,
         true,
         false,
         false,
         false,
         {"Cliente"},
         {kMensaje.arg("Cliente")},
         0,
         0,
         "cliente"},
        {"check all reports both",
         "",
         "",
         false,
         true,
         false,
         false,
         false,
         {"Fecha", "Cliente"},
         {kMensaje.arg("Fecha"), kMensaje.arg("Cliente")},
         0,
         0,
         "cliente"},
        {"check all, only first empty",
         "",
         "ACME",
         false,
         true,
         false,
         false,
         false,
         {"Fecha"},
         {kMensaje.arg("Fecha")},
         0,
         0,
         "fecha"},
        {"silent default message",
         "",
         "ACME",
         true,
         false,
         false,
         false,
         false,
         {"Fecha"},
         {},
         0,
         0,
         nullptr},
        {"extra check refuses", "x", "ACME", true, true, true, false, false, {}, {}, 1, 0, nullptr},
        {"OnValidar refuses silently",
         "x",
         "ACME",
         true,
         true,
         false,
         true,
         false,
         {"Cliente"},
         {},
         0,
         0,
         nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        Pantalla p;
        // Focus starts on a control that is never registered, so a focus Validar left unchanged
        // shows up as notas.
        p.notas->setFocus();
        p.fecha->setText(c.fecha);
        p.cliente->setText(c.cliente);
        TValidacion v;
        v.Agregar("Fecha", p.fecha);
        v.Agregar("Cliente", p.cliente);
        v.Agregar("Comercialización", p.check); // no text of its own: never fails
        // The grid has no text either, so neither it nor the check box ever adds an error in any
        // row.
        v.Agregar("Partidas", p.grid);
        v.setDetenerPrimerError(c.detener);
        v.setUsarMensajeDefault(c.mensaje);

        Outcome run;
        v.OnError = [&](QWidget*, const QString& n) { run.onError << n; };
        // OnValidar receives each checked control with its registered name; setting error fails
        // that control even when it has text, and in that row no box is shown and focus does not
        // move.
        v.OnValidar = [&](QWidget* s, const QString& n, bool& error) {
            EXPECT_EQ(v.Controles(n), s);
            if (c.validarRefusesCliente && n == "Cliente")
                error = true;
        };
        // ok arrives true; clearing it fails the run without adding any name to Errores.
        v.OnValidarExtra = [&](bool& ok) {
            EXPECT_TRUE(ok);
            ++run.extra;
            if (c.extraRefuses)
                ok = false;
        };
        v.OnSuccess = [&](QObject* sender) {
            EXPECT_EQ(sender, &v);
            ++run.success;
        };
        // Records the boxes Validar shows while it is in scope; each one must carry the error
        // icon.
        zv::test::RecordingPresenter boxes;
        run.result = v.Validar();
        for (const auto& b : boxes.shown) {
            run.boxes << b.text;
            EXPECT_EQ(b.style, zv::ui::mb::IconError);
        }

        EXPECT_EQ(run.result, c.expected);
        EXPECT_EQ(v.Errores(), c.errores);
        EXPECT_EQ(run.onError, c.errores);
        EXPECT_EQ(v.ErrorCount(), c.errores.size());
        EXPECT_EQ(v.Correcto(), c.errores.isEmpty());
        EXPECT_EQ(run.boxes, c.boxes);
        EXPECT_EQ(run.extra, c.extraCalls);
        EXPECT_EQ(run.success, c.successCalls);
        // A null focusOn means focus never left notas.
        QWidget* expectedFocus = !c.focusOn                      ? p.notas
                                 : QString(c.focusOn) == "fecha" ? static_cast<QWidget*>(p.fecha)
                                                                 : p.cliente;
        EXPECT_EQ(p.window.focusWidget(), expectedFocus);
    }
}

// With nothing registered, Validar succeeds unless OnValidarExtra clears ok.
TEST(Validacion, WithoutRegistrationsOnlyTheExtraCheckDecides)
{
    TValidacion v;
    EXPECT_TRUE(v.Validar());
    v.OnValidarExtra = [](bool& ok) { ok = false; };
    EXPECT_FALSE(v.Validar());
}

// TieneText splits the controls whose text is checked from the check box and grid; TextoVacio on a
// combo reads its current item, so adding items selects MXN, and a current index of -1 makes it
// empty again.
TEST(Validacion, ControlKindsReadAsText)
{
    Pantalla p;
    TValidacion v;
    QDateEdit fecha;
    EXPECT_TRUE(v.TieneText(p.fecha));
    EXPECT_TRUE(v.TieneText(p.notas));
    EXPECT_TRUE(v.TieneText(p.combo));
    EXPECT_TRUE(v.TieneText(&fecha));
    EXPECT_FALSE(v.TieneText(p.check));
    EXPECT_FALSE(v.TieneText(p.grid));
    EXPECT_TRUE(v.TieneItemIndex(p.combo));
    EXPECT_FALSE(v.TieneItemIndex(p.fecha));
    EXPECT_TRUE(v.TextoVacio(p.combo));
    p.combo->addItems({"MXN", "USD"});
    EXPECT_FALSE(v.TextoVacio(p.combo));
    p.combo->setCurrentIndex(-1);
    EXPECT_TRUE(v.TextoVacio(p.combo));

    // Our own controls: an empty date and a look-up showing no row are empty.
    zv::ui::DBDateEdit vigencia;
    zv::ui::DBLookupCombo cliente;
    zv::ui::DBCheckBox comercial;
    EXPECT_TRUE(v.TieneText(&vigencia));
    EXPECT_TRUE(v.TextoVacio(&vigencia));
    vigencia.setValue(QDateTime(QDate(2025, 1, 2), QTime()));
    EXPECT_FALSE(v.TextoVacio(&vigencia));
    EXPECT_TRUE(v.TieneText(&cliente));
    EXPECT_TRUE(v.TextoVacio(&cliente));
    EXPECT_FALSE(v.TieneText(&comercial));
}

// The empty control sits on the second tab, which is hidden; Validar must make page 1 current as
// well as focus the control, and both assertions check that.
TEST(Validacion, EmptyControlOnAHiddenPageIsBroughtForward)
{
    QWidget window;
    auto* tabs = new QTabWidget(&window);
    auto* general = new QLineEdit;
    auto* notas = new QLineEdit;
    tabs->addTab(general, "General");
    tabs->addTab(notas, "Notas");
    new QVBoxLayout(&window);
    window.layout()->addWidget(tabs);
    window.show();
    QApplication::setActiveWindow(&window);
    general->setText("x");
    TValidacion v;
    v.Agregar("General", general);
    v.Agregar("Notas", notas);
    // Records the error box that this failing run raises.
    zv::test::RecordingPresenter boxes;
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(window.focusWidget(), notas);
}

} // namespace
