/*
 * Tests TERPFormEdit through Pantalla, a form with one required edit registered with its validator
 * and handlers that record what validation saw. Retenido keeps typed text out of campo until
 * commitValue runs, which lets the tests tell whether Aceptar commits edits before validating.
 * RecordingPresenter captures message boxes, so refusals can be counted and read. The tests cover
 * the registry path, refusal of an empty required field, acceptance with an active and an inactive
 * window, and refusal by the extra check.
 */
#include "framework/uERPForms.h"
#include "platform/ui/ControlText.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An edit that keeps what is typed until it hands it over, as the data-aware edits do.
class Retenido : public QLineEdit, public zv::ui::ValueCommitter {
public:
    using QLineEdit::QLineEdit;
    // The handed-over value; stays empty until commitValue runs, whatever text() holds.
    QString campo;
    void commitValue() override { campo = text(); }
};

class Pantalla : public TERPFormEdit {
public:
    Retenido* cliente = new Retenido(this);
    QPushButton* btnAceptar = new QPushButton("Aceptar", this);
    int exitos = 0;
    QString clienteAlValidar;

    Pantalla()
    {
        cliente->setObjectName("dlcCliente");
        btnAceptar->setObjectName("btnAceptar");
        auto* l = new QVBoxLayout(this);
        l->addWidget(cliente);
        l->addWidget(btnAceptar);
        // Registers the edit as required under the display name Cliente, the name the refusal
        // message shows.
        Validacion()->Agregar("Cliente", cliente);
        // Records the committed value as seen during validation, proving the commit came first.
        Validacion()->OnValidar = [this](QWidget*, const QString&, bool&) {
            clienteAlValidar = cliente->campo;
        };
        Validacion()->OnSuccess = [this](QObject*) { ++exitos; };
    }
};

TEST(ERPFormEdit, RegistryRootHasTheProductOnce)
{
    Pantalla a;
    Pantalla b;
    // Two forms exist before initialisation, and the path must still be the single expected value.
    InicializarERPForms();
    EXPECT_EQ(RutaRegistroForms(), "\\software\\kvo\\Forms\\Tessaro");
}

TEST(ERPFormEdit, EmptyRequiredControlIsRefusedWithItsName)
{
    Pantalla p;
    p.show();
    QApplication::setActiveWindow(&p);
    zv::test::RecordingPresenter boxes;
    // Refused because nothing was committed: one box names the field, focus moves to it, and the
    // dialog stays open and rejected.
    EXPECT_FALSE(p.Aceptar(p.btnAceptar));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Debe escribir o seleccionar Cliente para poder continuar");
    EXPECT_EQ(p.result(), QDialog::Rejected);
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.focusWidget(), p.cliente);
    EXPECT_EQ(p.exitos, 0);
    // The base form's validator is there but nothing is registered with it.
    EXPECT_EQ(p.TKavroFormEdit::Validacion()->Count(), 0);
    EXPECT_NE(p.TKavroFormEdit::Validacion(), p.Validacion());
}

TEST(ERPFormEdit, AcceptHandsTheTypedValueOverBeforeValidating)
{
    // The commit must happen whether or not the form is the active window.
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "active window" : "inactive window");
        Pantalla p;
        p.show();
        if (active)
            QApplication::setActiveWindow(&p);
        p.cliente->setFocus();
        p.cliente->setText("ACME");
        // Typing alone has not committed anything yet.
        ASSERT_TRUE(p.cliente->campo.isEmpty());
        zv::test::RecordingPresenter boxes;
        EXPECT_TRUE(p.Aceptar(p.btnAceptar));
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(p.clienteAlValidar, "ACME");
        EXPECT_EQ(p.exitos, 1);
        EXPECT_EQ(p.result(), QDialog::Accepted);
    }
}

TEST(ERPFormEdit, ExtraCheckRefusalKeepsTheScreenOpen)
{
    Pantalla p;
    p.show();
    p.cliente->setText("ACME");
    // The extra check vetoes even though the required field has text, so OnSuccess must not run.
    p.Validacion()->OnValidarExtra = [](bool& ok) { ok = false; };
    zv::test::RecordingPresenter boxes;
    EXPECT_FALSE(p.Aceptar(p.btnAceptar));
    EXPECT_EQ(p.exitos, 0);
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.result(), QDialog::Rejected);
}

} // namespace
