/*
 * Checks KavroMsg's message boxes and the printf-style formatter they use. Each test creates a
 * RecordingPresenter, which records each box with its style, caption and text and takes its
 * answers from a list instead of a person. The box cases make one call each and expect exactly one
 * recorded box. The format tests call zv::format directly and expect EFormatError before any box
 * appears.
 */
#include "foundation/Kavro.Mensajes.h"
#include "platform/data/MessageFormat.h"
#include "platform/os/Error.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <functional>
#include <stdexcept>

using namespace zv::ui;

namespace {

// Declares the exception whose class name appears on the "Clase:" line of the expected texts
// below.
ZV_DECLARE_EXCEPTION(EConfigNoExistente, zv::Exception);

// One call, with the style, caption and text of the one box it must show.
struct BoxCase {
    const char* name;
    std::function<void()> call;
    int style;
    const char* caption; // null: the application title
    const char* text;
};

TEST(KavroMsg, BoxesHaveTheirStyleCaptionAndText)
{
    const EConfigNoExistente missing("Valor de configuracion (Ventas: IVA) no encontrado");
    // The message holds "%" and "%s" to show that an exception's text is shown as is, never read
    // as a pattern.
    const std::runtime_error percent("100% de 50%s");
    // "Listo al 100%" shows that a text given no values is not read as a pattern. When an
    // exception is passed, its message replaces %s if there is one, and the text ends with a
    // newline either way.
    const BoxCase cases[] = {
        {"info", [] { KavroMsg.ShowMsgInfo("Listo al 100%"); }, mb::IconInformation, nullptr,
         "Listo al 100%"},
        {"info con título", [] { KavroMsg.ShowMsgInfo("Hola", "Pedidos"); }, mb::IconInformation, "Pedidos",
         "Hola"},
        {"aviso con valores",
         [] {
             KavroMsg.ShowMsgWarning("Pedido %s: %d partidas", QVariantList{"A-7", 3});
         },
         mb::IconWarning, nullptr, "Pedido A-7: 3 partidas"},
        {"error título vacío", [] { KavroMsg.ShowMsgError("Falla", ""); }, mb::IconError, "", "Falla"},
        {"error con excepción y %s", [&] { KavroMsg.ShowMsgError("No se guardó: %s", missing); },
         mb::IconError, nullptr, "No se guardó: Valor de configuracion (Ventas: IVA) no encontrado\n"},
        {"error con excepción sin %s", [&] { KavroMsg.ShowMsgError("No se guardó", "Entregas", missing); },
         mb::IconError, "Entregas", "No se guardó\n"},
        {"excepción con valores",
         [&] {
             // MostrarExcepcion shows the formatted text, then a blank line, then the exception's
             // message in quotes and its class name, each on its own line.
             KavroMsg.MostrarExcepcion(missing, "Ocurrio un problema al conectarse a la base de datos (%s)",
                                       QVariantList{"srv-erp"});
         },
         mb::IconError, nullptr,
         "Ocurrio un problema al conectarse a la base de datos (srv-erp)\n\nMensaje de error (sistema): "
         "\"Valor de configuracion (Ventas: IVA) no encontrado\"\nClase: EConfigNoExistente"},
        {"excepción con %", [&] { KavroMsg.MostrarExcepcion(percent, "Editar pedido"); }, mb::IconError,
         nullptr, "Editar pedido\n\nMensaje de error (sistema): \"100% de 50%s\"\nClase: std::runtime_error"},
        {"texto de varias líneas", [&] { KavroMsg.MostrarExcepcion(missing, "Uno\nDos"); }, mb::IconError,
         nullptr,
         "Uno\nDos\n\nMensaje de error (sistema): \"Valor de configuracion (Ventas: IVA) no encontrado\"\n"
         "Clase: EConfigNoExistente"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each case, so each case sees only its own box.
        zv::test::RecordingPresenter boxes;
        c.call();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].style, c.style);
        EXPECT_EQ(boxes.shown[0].caption,
                  c.caption ? QString::fromUtf8(c.caption) : QGuiApplication::applicationDisplayName());
        EXPECT_EQ(boxes.shown[0].text.toStdString(), c.text);
    }
}

TEST(KavroMsg, QuestionDefaultsToNoAndReadsTheAnswer)
{
    zv::test::RecordingPresenter boxes;
    // With no queued answer the question reads as No, so an unanswered box refuses.
    EXPECT_FALSE(KavroMsg.ShowMsgPregunta("¿Borrar la partida?"));
    EXPECT_EQ(boxes.shown.back().style, 308);
    // Queued answers are used in order, one for each box.
    boxes.answers = {mr::Yes, mr::No};
    EXPECT_TRUE(KavroMsg.ShowMsgPregunta("¿Borrar?", "Pedidos"));
    EXPECT_FALSE(KavroMsg.ShowMsgPregunta("¿Borrar?"));
    EXPECT_EQ(boxes.shown.back().caption, QGuiApplication::applicationDisplayName());

    boxes.answers = {mr::Yes, mr::No};
    EXPECT_EQ(KavroMsg.ShowMsg("¿Seguir?", mb::YesNo | mb::IconWarning), mr::Yes);
    EXPECT_EQ(KavroMsg.ShowMsg("¿Seguir?", mb::YesNo | mb::IconWarning), mr::No);
    // A box with only OK returns Ok without a queued answer.
    EXPECT_EQ(KavroMsg.ShowMsg("Listo", mb::Ok), mr::Ok);
}

TEST(KavroMsg, PositiveAnswers)
{
    for (int r = 0; r <= 15; ++r) {
        // Only codes 1, 6, 11, 12 and 14 among 0 to 15 count as positive.
        const bool expected = r == 1 || r == 6 || r == 11 || r == 12 || r == 14;
        EXPECT_EQ(isPositive(r), expected) << r;
    }
}

TEST(KavroMsg, FormatMismatchRaisesAndShowsNothing)
{
    zv::test::RecordingPresenter boxes;
    // Too few values, or a value of the wrong type, raise EFormatError before any box is shown.
    EXPECT_THROW(KavroMsg.ShowMsgInfo("Faltan %s y %s", QVariantList{"uno"}), zv::EFormatError);
    EXPECT_THROW(KavroMsg.ShowMsgInfo("Número %d", QVariantList{"texto"}), zv::EFormatError);
    EXPECT_THROW(KavroMsg.MostrarExcepcion(std::runtime_error("x"), "%s", QVariantList{}), zv::EFormatError);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(Format, Placeholders)
{
    struct Case {
        const char* pattern;
        QVariantList values;
        const char* expected;
    };
    // %n groups thousands with commas and keeps two decimals, %x prints uppercase, and spare
    // values are ignored. A qint64 past 2^53 prints exactly, so integers do not pass through
    // double.
    const Case cases[] = {
        {"%s-%d", {"A", 7}, "A-7"},
        {"%5d|%-4s|", {42, "ab"}, "   42|ab  |"},
        {"%.3d", {7}, "007"},
        {"%.2f %%",
         {
             12.345,
         },
         "12.35 %"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%x", {255}, "FF"},
        {"sin marcas", {"sobra"}, "sin marcas"},
        {"%.2s", {"abc"}, "ab"},
        {"%d", {qint64(9007199254740993LL)}, "9007199254740993"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zv::format(c.pattern, c.values).toStdString(), c.expected) << c.pattern;
    // A double for %d, an unknown conversion and a lone trailing % all raise EFormatError.
    EXPECT_THROW(zv::format("%d", {1.5}), zv::EFormatError);
    EXPECT_THROW(zv::format("%q", {1}), zv::EFormatError);
    EXPECT_THROW(zv::format("100%", {}), zv::EFormatError);
}

} // namespace
