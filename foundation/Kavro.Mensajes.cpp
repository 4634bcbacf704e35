/*
 * Implements the message service on top of the platform's message presenter. Every box, whatever
 * the overload, becomes one call to show with a style, a caption and a text. Overloads without a
 * caption use the application title, and those with values pass the text through zv::format first.
 * The exception forms add the exception's message and class name to the text. ShowMsgPregunta
 * turns the presenter's result into a yes-or-no answer.
 */
#include "foundation/Kavro.Mensajes.h"

#include "platform/data/MessageFormat.h"
#include "platform/os/Error.h"
#include "platform/ui/Application.h"

using namespace zv::ui;

const TKavroMsg KavroMsg;

namespace {

int show(const QString& text, const QString& caption, int style)
{
    // Returns the presenter's result code; ShowMsg passes it back as TModalResult, and the info,
    // warning and error kinds drop it.
    return messagePresenter().show({style, caption, text});
}

} // namespace

TKavroMsg::TModalResult TKavroMsg::ShowMsg(const QString& AMsg, const QString& ACaption, int ABotones) const
{
    return show(AMsg, ACaption, ABotones);
}

TKavroMsg::TModalResult TKavroMsg::ShowMsg(const QString& AMsg, int ABotones) const
{
    return show(AMsg, applicationTitle(), ABotones);
}

// Expands to the four overloads of one kind. They differ only in caption and formatting, and Style
// fixes the icon.
#define ZV_MSG_KIND(Name, Style)                                                                             \
    void TKavroMsg::Name(const QString& AMsg) const                                                          \
    {                                                                                                        \
        show(AMsg, applicationTitle(), Style);                                                               \
    }                                                                                                        \
    void TKavroMsg::Name(const QString& AMsg, const QString& ACaption) const                                 \
    {                                                                                                        \
        show(AMsg, ACaption, Style);                                                                         \
    }                                                                                                        \
    void TKavroMsg::Name(const QString& AMsg, const QVariantList& AValores) const                            \
    {                                                                                                        \
        show(zv::format(AMsg, AValores), applicationTitle(), Style);                                         \
    }                                                                                                        \
    void TKavroMsg::Name(const QString& AMsg, const QString& ACaption, const QVariantList& AValores) const   \
    {                                                                                                        \
        show(zv::format(AMsg, AValores), ACaption, Style);                                                   \
    }

ZV_MSG_KIND(ShowMsgInfo, mb::IconInformation)
ZV_MSG_KIND(ShowMsgWarning, mb::IconWarning)
ZV_MSG_KIND(ShowMsgError, mb::IconError)

#undef ZV_MSG_KIND

void TKavroMsg::ShowMsgError(const QString& AMsg, const std::exception& e) const
{
    ShowMsgError(AMsg, applicationTitle(), e);
}

void TKavroMsg::ShowMsgError(const QString& AMsg, const QString& ACaption, const std::exception& e) const
{
    // The exception's message is the format's only value: a text without "%s" leaves it out.
    ShowMsgError(AMsg + QStringLiteral("\n"), ACaption, QVariantList{zv::exceptionMessage(e)});
}

bool TKavroMsg::ShowMsgPregunta(const QString& AText) const
{
    return ShowMsgPregunta(AText, applicationTitle());
}

bool TKavroMsg::ShowMsgPregunta(const QString& AText, const QString& ACaption) const
{
    // EstiloPregunta makes No the default button, so pressing Enter alone answers false.
    return isPositive(show(AText, ACaption, EstiloPregunta));
}

QString TKavroMsg::TextoExcepcion(const std::exception& E, const QString& sMensaje)
{
    // The caller's message comes first, then a blank line, the exception's message in quotes, and
    // its class name on the last line.
    return sMensaje + QStringLiteral("\n\nMensaje de error (sistema): \"") + zv::exceptionMessage(E) +
           QStringLiteral("\"\nClase: ") + zv::exceptionClassName(E);
}

void TKavroMsg::MostrarExcepcion(const std::exception& E, const QString& sMensaje) const
{
    show(TextoExcepcion(E, sMensaje), applicationTitle(), mb::IconError);
}

void TKavroMsg::MostrarExcepcion(const std::exception& E, const QString& sMensaje,
                                 const QVariantList& AValores) const
{
    // Only sMensaje goes through zv::format; the exception's text is added afterwards and never
    // passes through the formatting.
    MostrarExcepcion(E, zv::format(sMensaje, AValores));
}
