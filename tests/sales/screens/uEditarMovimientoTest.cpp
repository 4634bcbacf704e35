// What the delivery editor and the internal-movement editor do alike, driven at the keyboard on each
// of them (a delivery without an order, an internal output, an internal input): the shown editor over
// a document opened in the cache as its screen opens it, focus put where a person puts it, keys and
// clicks sent to the focused widget.
#include "sales/screens/uEditarMovimiento.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessagePresenter.h"
#include "tests/sales/screens/EditorMovimientoTestUtil.h"

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <deque>

namespace zv::test {
namespace {

using zv::data::Dataset;

// Aceptar checks the recipient first, then the lines, and closes only when both pass. What is being
// typed counts: the recipient memo's text and a line not yet posted.
TEST_P(EditorMovimientoTest, AcceptRefusesWithoutRecipientThenWithoutLines)
{
    struct Caso {
        const char* nombre;
        const char* destinatario; // typed into the memo
        int lineas;               // posted before
        bool lineaSinPublicar;    // one more typed into the grid, its cell still open
        const char* mensaje;      // empty: closes with OK
    };
    const Caso casos[] = {
        {"nothing", "", 0, false, "Debe escribir o seleccionar Destinatario para poder continuar"},
        {"lines without a recipient", "", 2, false,
         "Debe escribir o seleccionar Destinatario para poder continuar"},
        {"recipient without lines", "Ana Ruiz", 0, false, "No puede guardar sin detalle la entrega."},
        {"recipient and lines", "Ana Ruiz", 1, false, ""},
        {"recipient and a line still being typed", "Ana Ruiz", 0, true, ""},
        {"blanks are a recipient", "   ", 1, false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir(c.lineas);
        clic(control("dmmDestinatario"));
        teclear(QString::fromUtf8(c.destinatario));
        if (c.lineaSinPublicar) {
            clic(lineas()->view());
            tecla(Qt::Key_Insert);
            volver();
            teclear("7");
            tecla(Qt::Key_Tab);
            teclear("2");
            ASSERT_EQ(d().state(), Dataset::State::Insert);
        }
        QTest::mouseClick(control("btnAceptar"), Qt::LeftButton);
        if (QString::fromUtf8(c.mensaje).isEmpty()) {
            EXPECT_TRUE(textos().isEmpty()) << textos().join('\n').toStdString();
            EXPECT_FALSE(frm->isVisible());
            EXPECT_EQ(frm->result(), QDialog::Accepted);
            EXPECT_EQ(e()["Destinatario"].asString(), QString::fromUtf8(c.destinatario));
            EXPECT_EQ(d().state(), Dataset::State::Browse) << "the typed line is posted, not lost";
            EXPECT_EQ(d().recordCount(), std::max(c.lineas, 1));
            if (c.lineaSinPublicar) {
                EXPECT_EQ(d()["Partida"].asInteger(), 7);
                EXPECT_EQ(d()["Cantidad"].asInteger(), 2);
            }
        } else {
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensaje)});
            EXPECT_TRUE(frm->isVisible());
            if (QString::fromUtf8(c.mensaje) == kRequerido) {
                EXPECT_EQ(foco(), control("dmmDestinatario"));
            }
        }
        frm.reset();
    }
}

// Esc leaves the editor without a question and without touching the cache; so do a click on
// Cancelar, and Space or Enter on it.
TEST_P(EditorMovimientoTest, EscAndCancelarCloseWithCancelAndValidateNothing)
{
    const std::pair<const char*, std::function<void(EditorMovimientoTest&)>> casos[] = {
        {"Esc in the recipient",
         [](EditorMovimientoTest& t) {
             clic(t.control("dmmDestinatario"));
             tecla(Qt::Key_Escape);
         }},
        {"click on Cancelar",
         [](EditorMovimientoTest& t) { QTest::mouseClick(t.control("btnCancelar"), Qt::LeftButton); }},
        {"Space on Cancelar",
         [](EditorMovimientoTest& t) {
             t.control("btnCancelar")->setFocus();
             tecla(Qt::Key_Space);
         }},
        {"Tab to Cancelar and Enter",
         [](EditorMovimientoTest& t) {
             clic(t.control("dbmObservaciones"));
             tecla(Qt::Key_Tab);
             tecla(Qt::Key_Tab);
             ASSERT_EQ(foco(), t.control("btnCancelar"));
             tecla(Qt::Key_Return);
         }},
    };
    for (const auto& [nombre, cerrar] : casos) {
        SCOPED_TRACE(nombre);
        abrir();
        cerrar(*this);
        EXPECT_FALSE(frm->isVisible());
        EXPECT_EQ(frm->result(), QDialog::Rejected);
        EXPECT_TRUE(textos().isEmpty());
        frm.reset();
    }
}

// With something typed, Esc, Cancelar and the close box ask "¿Descartar los cambios?" before they
// throw it away: No (the default) keeps the editor open on it, Sí closes. Nothing is written either way
// (the screen saves only an accepted document).
TEST_P(EditorMovimientoTest, TypedChangesAreThrownAwayOnlyAfterTheQuestion)
{
    using Paso = std::function<void(EditorMovimientoTest&)>;
    const std::pair<const char*, Paso> cambios[] = {
        {"recipient typed, Tab",
         [](EditorMovimientoTest& t) {
             clic(t.control("dmmDestinatario"));
             teclear("Ana Ruiz");
             tecla(Qt::Key_Tab);
         }},
        {"recipient being typed",
         [](EditorMovimientoTest& t) {
             clic(t.control("dbtConductor"));
             teclear("Leo");
         }},
        {"a line being typed",
         [](EditorMovimientoTest& t) {
             clic(t.lineas()->view());
             tecla(Qt::Key_Insert);
             t.volver();
             teclear("7");
         }},
    };
    const std::pair<const char*, Paso> cierres[] = {
        {"click on Cancelar",
         [](EditorMovimientoTest& t) { QTest::mouseClick(t.control("btnCancelar"), Qt::LeftButton); }},
        {"close box", [](EditorMovimientoTest& t) { t.frm->close(); }},
        {"Esc on Cancelar",
         [](EditorMovimientoTest& t) {
             t.control("btnCancelar")->setFocus();
             tecla(Qt::Key_Escape);
         }},
    };
    for (const auto& [cambio, hacer] : cambios)
        for (const auto& [cierre, cerrar] : cierres)
            for (const bool si : {false, true}) {
                SCOPED_TRACE(std::string(cambio) + ", " + cierre + (si ? ", Sí" : ", No"));
                abrir(1);
                const int filas = d().recordCount();
                hacer(*this);
                boxes.answers = {si ? zv::ui::mr::Yes : zv::ui::mr::No};
                cerrar(*this);
                ASSERT_EQ(textos(), QStringList{"¿Descartar los cambios?"});
                EXPECT_EQ(boxes.shown.front().style & zv::ui::mb::DefButton2, zv::ui::mb::DefButton2)
                    << "No is the default";
                EXPECT_EQ(frm->isVisible(), !si);
                if (si) {
                    EXPECT_EQ(frm->result(), QDialog::Rejected);
                } else {
                    // Still there to go on with.
                    const bool enDocumento = !e()["Destinatario"].asString().isEmpty() ||
                                             !e()["Conductor"].asString().isEmpty() ||
                                             d().recordCount() > filas;
                    EXPECT_TRUE(enDocumento);
                }
                frm.reset();
                e().cancel();
            }
}

// Typed and changed back, nothing is thrown away: no question.
TEST_P(EditorMovimientoTest, AChangeUndoneIsNoChange)
{
    abrir(1, "Ana");
    clic(control("dmmDestinatario"));
    teclear("x");
    tecla(Qt::Key_Backspace);
    QTest::mouseClick(control("btnCancelar"), Qt::LeftButton);
    EXPECT_TRUE(textos().isEmpty()) << textos().join('\n').toStdString();
    EXPECT_FALSE(frm->isVisible());
}

// A line typed from the keyboard: Insert opens the line number, Tab
// walks to the quantity and the description, Enter there starts a new line of text, Ctrl+Enter
// hands it over.
TEST_P(EditorMovimientoTest, ALineIsTypedFromTheKeyboard)
{
    abrir(0, QStringLiteral("Ana"));
    clic(control("dteNotas"));
    tecla(Qt::Key_Tab);
    ASSERT_TRUE(lineas()->isAncestorOf(foco()));
    tecla(Qt::Key_Insert);
    volver();
    ASSERT_TRUE(enCelda("Partida"));
    teclear("1");
    tecla(Qt::Key_Tab);
    ASSERT_TRUE(enCelda("Cantidad"));
    teclear("12");
    tecla(Qt::Key_Tab);
    ASSERT_TRUE(enCelda("Descripcion"));
    ASSERT_NE(qobject_cast<QPlainTextEdit*>(foco()), nullptr) << "a memo in the cell";
    teclear("Tornillo");
    tecla(Qt::Key_Return);
    teclear("de acero");
    tecla(Qt::Key_Return, Qt::ControlModifier);
    // Past the last cell a new line starts, which nobody types into.
    EXPECT_TRUE(enCelda("Partida"));
    EXPECT_EQ(lineas()->view()->currentIndex().row(), 1);
    QTest::mouseClick(control("btnAceptar"), Qt::LeftButton);
    EXPECT_EQ(frm->result(), QDialog::Accepted);
    EXPECT_EQ(d().recordCount(), 1) << "the empty row after the last cell is not a line";
    EXPECT_EQ(d()["Partida"].asInteger(), 1);
    EXPECT_EQ(d()["Cantidad"].asInteger(), 12);
    EXPECT_EQ(d()["Descripcion"].asString(), "Tornillo\nde acero");
}

// The lines grid at the keyboard, one road per row.
TEST_P(EditorMovimientoTest, LinesGridKeys)
{
    struct Caso {
        const char* nombre;
        std::function<void(EditorMovimientoTest&)> teclas;
        std::deque<int> respuestas;
        int lineas;           // left in the cache
        const char* cantidad; // of the first line
        const char* pregunta; // the box asked, if any
        bool abierto;         // the editor still open
    };
    const Caso casos[] = {
        {"F2 opens the number on its value, Enter keeps it",
         [](EditorMovimientoTest& t) {
             t.clicCelda("Cantidad", 0);
             tecla(Qt::Key_F2);
             EXPECT_EQ(editor(), "1");
             tecla(Qt::Key_Return);
         },
         {},
         2,
         "1",
         "",
         true},
        {"typing into a number cell replaces it",
         [](EditorMovimientoTest& t) {
             t.clicCelda("Cantidad", 0);
             teclear("25");
             tecla(Qt::Key_Return);
         },
         {},
         2,
         "25",
         "",
         true},
        {"letters in a number cell are refused, never dropped",
         [](EditorMovimientoTest& t) {
             t.clicCelda("Cantidad", 0);
             teclear("4x");
             tecla(Qt::Key_Return);
             EXPECT_EQ(editor(), "4x");
             tecla(Qt::Key_Escape);
         },
         {},
         2,
         "1",
         "\"4x\" no es un número válido para Cantidad",
         true},
        {"Esc first drops the open cell, then the row's change, then closes",
         [](EditorMovimientoTest& t) {
             t.clicCelda("Cantidad", 0);
             teclear("9");
             tecla(Qt::Key_Return); // handed over, the description open
             EXPECT_EQ(t.d()["Cantidad"].asInteger(), 9);
             tecla(Qt::Key_Escape);
             EXPECT_EQ(t.d()["Cantidad"].asInteger(), 9);
             EXPECT_EQ(t.d().state(), Dataset::State::Edit);
             tecla(Qt::Key_Escape);
             EXPECT_EQ(t.d()["Cantidad"].asInteger(), 1);
             EXPECT_TRUE(t.frm->isVisible());
             tecla(Qt::Key_Escape);
         },
         {},
         2,
         "1",
         "",
         false},
        {"Delete asks, No is the default",
         [](EditorMovimientoTest& t) {
             t.clicCelda("Cantidad", 0);
             tecla(Qt::Key_Delete);
         },
         {},
         2,
         "1",
         "¿Eliminar el registro?",
         true},
        {"Ctrl+Delete answered Yes deletes",
         [](EditorMovimientoTest& t) {
             t.clicCelda("Cantidad", 0);
             tecla(Qt::Key_Delete, Qt::ControlModifier);
         },
         {zv::ui::mr::Yes},
         1,
         "2",
         "¿Eliminar el registro?",
         true},
        {"Ctrl+Delete from an open cell answered Yes deletes",
         [](EditorMovimientoTest& t) {
             t.clicCelda("Cantidad", 0);
             teclear("5");
             tecla(Qt::Key_Delete, Qt::ControlModifier);
         },
         {zv::ui::mr::Yes},
         1,
         "2",
         "¿Eliminar el registro?",
         true},
        {"F2 opens the description on its text; Enter adds a line of text, Ctrl+Enter hands it over",
         [](EditorMovimientoTest& t) {
             t.clicCelda("Descripcion", 0);
             tecla(Qt::Key_F2);
             EXPECT_EQ(editor(), "Linea 1");
             tecla(Qt::Key_End, Qt::ControlModifier);
             tecla(Qt::Key_Return);
             teclear("bis");
             tecla(Qt::Key_Return, Qt::ControlModifier); // and on to the next line's number
             EXPECT_TRUE(t.enCelda("Partida"));
             tecla(Qt::Key_Escape);
             t.d().first();
             EXPECT_EQ(t.d()["Descripcion"].asString(), "Linea 1\nbis");
         },
         {},
         2,
         "1",
         "",
         true},
        {"Insert from an open cell hands it over and starts the next line",
         [](EditorMovimientoTest& t) {
             t.clicCelda("Cantidad", 0);
             teclear("7");
             tecla(Qt::Key_Insert);
             t.volver();
             EXPECT_EQ(t.d().state(), Dataset::State::Insert);
             EXPECT_TRUE(t.enCelda("Partida"));
             EXPECT_EQ(t.lineas()->view()->currentIndex().row(), 2);
             teclear("3");
             tecla(Qt::Key_Return, Qt::ControlModifier);
         },
         {},
         3,
         "7",
         "",
         true},
        {"Insert then Esc leaves no line",
         [](EditorMovimientoTest& t) {
             t.clicCelda("Cantidad", 0);
             tecla(Qt::Key_Insert);
             t.volver();
             tecla(Qt::Key_Escape);
             tecla(Qt::Key_Escape);
         },
         {},
         2,
         "1",
         "",
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir(2, QStringLiteral("Ana"));
        boxes.answers = c.respuestas;
        c.teclas(*this);
        EXPECT_EQ(d().recordCount(), c.lineas);
        d().first();
        EXPECT_EQ(QString::number(d()["Cantidad"].asInteger()), QString::fromUtf8(c.cantidad));
        EXPECT_EQ(textos(), QString::fromUtf8(c.pregunta).isEmpty()
                                ? QStringList()
                                : QStringList{QString::fromUtf8(c.pregunta)});
        if (!boxes.shown.empty() && (boxes.shown[0].style & 0xF0) == zv::ui::mb::IconQuestion) {
            EXPECT_EQ(boxes.shown[0].style & 0xF00, zv::ui::mb::DefButton2);
        }
        EXPECT_EQ(frm->isVisible(), c.abierto);
        frm.reset();
    }
}

// The line's number cells take whole numbers as people write them; what the column cannot hold is refused
// with one message naming the column, on Enter and again on Aceptar, the cell keeping what was typed and
// the line its value. Nothing is cut, rounded or dropped.
TEST_P(EditorMovimientoTest, NumberCellsTakeWholeNumbersAsWritten)
{
    struct Caso {
        const char* columna;
        const char* escrito;
        const char* guardado; // null: refused, the line keeps its value
        const char* mensaje;
    };
    const Caso casos[] = {
        {"Cantidad", "1,200", "1200", ""},
        {"Partida", " 7 ", "7", ""},
        {"Cantidad", "-5", nullptr, "Cantidad no admite valores negativos"},
        {"Partida", "-1", nullptr, "Partida no admite valores negativos"},
        {"Cantidad", "2.5", nullptr, "Cantidad admite solo números enteros"},
        {"Cantidad", "99999999999", nullptr, "Cantidad admite valores de 0 a 2,147,483,647"},
        {"Partida", "1e3", nullptr, "\"1e3\" no es un número válido para Partida"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.columna) + " " + c.escrito);
        abrir(1, QStringLiteral("Ana"));
        clicCelda(c.columna, 0);
        teclear(QString::fromUtf8(c.escrito));
        tecla(Qt::Key_Return);
        d().first();
        if (c.guardado) {
            EXPECT_EQ(textos(), QStringList());
            EXPECT_EQ(QString::number(d()[QString::fromLatin1(c.columna)].asInteger()), c.guardado);
            frm.reset();
            continue;
        }
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_TRUE(enCelda(c.columna));
        EXPECT_EQ(editor(), QString::fromUtf8(c.escrito));
        EXPECT_EQ(d()[QString::fromLatin1(c.columna)].asInteger(), 1);
        boxes.shown.clear();
        QTest::mouseClick(control("btnAceptar"), Qt::LeftButton);
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_TRUE(frm->isVisible());
        EXPECT_EQ(editor(), QString::fromUtf8(c.escrito));
        EXPECT_EQ(d()[QString::fromLatin1(c.columna)].asInteger(), 1);
        frm.reset();
    }
}

// Inputs stop at the column sizes; nothing longer reaches the cache.
TEST_P(EditorMovimientoTest, InputsStopAtTheirColumnSizes)
{
    abrir(1, QStringLiteral("Ana"));
    struct Caso {
        const char* control;
        const char* campo;
        int tam;
    };
    std::vector<Caso> casos = {{"dteNotas", "Notas", 255},
                               {"dbtPlacas", "Placas", 10},
                               {"dbtTransporte", "Transporte", 50},
                               {"dbtConductor", "Conductor", 100}};
    if (GetParam() == Documento::Entrega)
        casos.push_back({"dbtFactura", "Factura", 20});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.control);
        clic(control(c.control));
        teclear(QString(c.tam + 5, u'x'));
        tecla(Qt::Key_Tab);
    }
    QTest::mouseClick(control("btnAceptar"), Qt::LeftButton);
    EXPECT_EQ(frm->result(), QDialog::Accepted);
    for (const Caso& c : casos)
        EXPECT_EQ(e()[QString::fromLatin1(c.campo)].asString(), QString(c.tam, u'x')) << c.campo;
}

// The caption names the kind of document, and a line typed in belongs to it: the delivery's order
// (none here) and master key, or the movement's UID and master key; an input stays an input.
TEST_P(EditorMovimientoTest, ALineTypedBelongsToItsDocument)
{
    abrir(0, QStringLiteral("Ana"));
    const char* titulo = entrega()                         ? "Editar salida"
                         : GetParam() == Documento::Salida ? "Editar Salida Interna"
                                                           : "Editar Entrada Interna";
    EXPECT_EQ(frm->windowTitle(), titulo);
    clic(lineas()->view());
    tecla(Qt::Key_Insert);
    volver();
    teclear("1");
    tecla(Qt::Key_Tab);
    teclear("4");
    // A new document has no number yet: its footer shows none, never its provisional key.
    EXPECT_EQ(texto(entrega() ? "dbtIDPedido" : "dbtIDSalidaInterna"), QString());
    QTest::mouseClick(control("btnAceptar"), Qt::LeftButton);
    ASSERT_EQ(frm->result(), QDialog::Accepted);
    ASSERT_EQ(d().recordCount(), 1);
    const char* clave = entrega() ? "id_pedido_embarque" : "id_salidainterna";
    EXPECT_EQ(d()[QString::fromLatin1(clave)].asLargeInt(), e()[QString::fromLatin1(clave)].asLargeInt());
    if (entrega()) {
        EXPECT_EQ(d()["id_pedido"].asLargeInt(), 0);
    } else {
        EXPECT_EQ(d()["UID"].asString(), e()["UID"].asString());
        EXPECT_EQ(e()["UID"].asString().size(), 36);
        EXPECT_EQ(e()["Es_Entrada"].asBoolean(), GetParam() == Documento::Entrada);
        // Shown braced, as a stored movement's UID reads back.
        EXPECT_EQ(texto("dbtUID"), u'{' + e()["UID"].asString() + u'}');
    }
    zv::test::capturar(frm.get(), QStringLiteral("EditorMovimiento-%1").arg(int(GetParam())));
}

// Tab walks the editor in reading order; in the lines grid Tab walks the cells and Ctrl+Tab leaves it.
TEST_P(EditorMovimientoTest, TabWalksTheControlsInOrder)
{
    abrir(1, QStringLiteral("Ana"));
    clic(control("dmmDestinatario"));
    QStringList camino;
    auto nombre = [this] {
        QWidget* f = foco();
        return f && lineas()->isAncestorOf(f) ? QStringLiteral("grdDetalle")
               : f                            ? f->objectName()
                                              : QString();
    };
    camino << nombre();
    for (int i = 0; i < 8; ++i) {
        const bool enRejilla = nombre() == QLatin1String("grdDetalle");
        tecla(Qt::Key_Tab, enRejilla ? Qt::ControlModifier : Qt::NoModifier);
        camino << nombre();
    }
    EXPECT_EQ(camino, QStringList({"dmmDestinatario", "dteNotas", "grdDetalle", "dbtTransporte", "dbtPlacas",
                                   "dbtConductor", "dbmObservaciones", "btnAceptar", "btnCancelar"}));
    EXPECT_EQ(d().recordCount(), 1) << "walking through the grid adds no line";
}

INSTANTIATE_TEST_SUITE_P(Editores, EditorMovimientoTest,
                         ::testing::Values(Documento::Entrega, Documento::Salida, Documento::Entrada),
                         nombreDocumento);

} // namespace
} // namespace zv::test
