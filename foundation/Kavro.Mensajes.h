/*
 * Declares the message service: one shared constant instance, KavroMsg. Its overloads differ only
 * in whether a caption, format values or an exception are given, and a missing caption becomes the
 * application title. The info, warning and error kinds return nothing. ShowMsg returns the
 * presenter's result code, and ShowMsgPregunta reduces a Yes/No box to a bool.
 */
#pragma once
#include "platform/ui/MessagePresenter.h"

#include <QString>
#include <QVariantList>

#include <exception>

// The one message service: every box of the module goes through KavroMsg.
class TKavroMsg {
public:
    using TModalResult = int;

    // ABotones goes to the presenter unchanged as the style, so it may combine button, icon and
    // default-button flags.
    TModalResult ShowMsg(const QString& AMsg, const QString& ACaption, int ABotones) const;
    TModalResult ShowMsg(const QString& AMsg, int ABotones) const;

    void ShowMsgInfo(const QString& AMsg) const;
    void ShowMsgInfo(const QString& AMsg, const QString& ACaption) const;
    void ShowMsgInfo(const QString& AMsg, const QVariantList& AValores) const;
    void ShowMsgInfo(const QString& AMsg, const QString& ACaption, const QVariantList& AValores) const;

    void ShowMsgWarning(const QString& AMsg) const;
    void ShowMsgWarning(const QString& AMsg, const QString& ACaption) const;
    void ShowMsgWarning(const QString& AMsg, const QVariantList& AValores) const;
    void ShowMsgWarning(const QString& AMsg, const QString& ACaption, const QVariantList& AValores) const;

    void ShowMsgError(const QString& AMsg) const;
    void ShowMsgError(const QString& AMsg, const QString& ACaption) const;
    void ShowMsgError(const QString& AMsg, const QVariantList& AValores) const;
    void ShowMsgError(const QString& AMsg, const QString& ACaption, const QVariantList& AValores) const;
    void ShowMsgError(const QString& AMsg, const std::exception& e) const;
    void ShowMsgError(const QString& AMsg, const QString& ACaption, const std::exception& e) const;

    bool ShowMsgPregunta(const QString& AText) const;
    bool ShowMsgPregunta(const QString& AText, const QString& ACaption) const;

    void MostrarExcepcion(const std::exception& E, const QString& sMensaje) const;
    void MostrarExcepcion(const std::exception& E, const QString& sMensaje,
                          const QVariantList& AValores) const;

    // The text MostrarExcepcion shows, for callers that log it too.
    static QString TextoExcepcion(const std::exception& E, const QString& sMensaje);

    // Yes and No buttons with the warning icon, and No as the default button.
    static constexpr int EstiloPregunta =
        zv::ui::mb::YesNo | zv::ui::mb::IconWarning | zv::ui::mb::DefButton2;
};

extern const TKavroMsg KavroMsg;
