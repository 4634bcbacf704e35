/*
 * Shows message boxes described by style flags and returns which button was chosen. The low four
 * bits of the style pick the buttons, the next four pick the icon, and the DefButton bits pick the
 * default button. messagePresenter() returns the logging presenter, which writes error boxes to
 * the log and then hands the request to gPresenter. gPresenter is the Spanish box unless
 * setMessagePresenter installs another.
 */
#include "platform/ui/MessagePresenter.h"

#include "platform/log/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>

namespace zv::ui {

bool isPositive(int r)
{
    // These are the results that count as agreement.
    return r == mr::Ok || r == mr::Yes || r == mr::Continue || r == mr::All || r == mr::YesToAll;
}

QList<int> buttonsOf(int style)
{
    // For example, YesNo gives {Yes, No}, and any unknown button style gives a lone Ok.
    switch (style & 0xF) {
    case mb::OkCancel:
        return {mr::Ok, mr::Cancel};
    case mb::AbortRetryIgnore:
        return {mr::Abort, mr::Retry, mr::Ignore};
    case mb::YesNoCancel:
        return {mr::Yes, mr::No, mr::Cancel};
    case mb::YesNo:
        return {mr::Yes, mr::No};
    case mb::RetryCancel:
        return {mr::Retry, mr::Cancel};
    default:
        return {mr::Ok};
    }
}

int defaultResultOf(int style)
{
    const QList<int> buttons = buttonsOf(style);
    int index = 0;
    if (style & mb::DefButton3)
        index = 2;
    else if (style & mb::DefButton2)
        index = 1;
    // For example, YesNo with DefButton3 asks for index 2, which does not exist, so the default
    // falls back to Yes. buttonsOf never returns an empty list.
    return buttons.value(index, buttons.first());
}

namespace {

QMessageBox::StandardButton standardOf(int result)
{
    switch (result) {
    case mr::Ok:
        return QMessageBox::Ok;
    case mr::Cancel:
        return QMessageBox::Cancel;
    case mr::Abort:
        return QMessageBox::Abort;
    case mr::Retry:
        return QMessageBox::Retry;
    case mr::Ignore:
        return QMessageBox::Ignore;
    case mr::Yes:
        return QMessageBox::Yes;
    case mr::No:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

// The module speaks Spanish whatever the workstation's locale or installed translations.
QString textOf(int result)
{
    switch (result) {
    case mr::Ok:
        return QStringLiteral("&Aceptar");
    case mr::Cancel:
        return QStringLiteral("&Cancelar");
    case mr::Abort:
        return QStringLiteral("A&nular");
    case mr::Retry:
        return QStringLiteral("&Reintentar");
    case mr::Ignore:
        return QStringLiteral("&Omitir");
    case mr::Yes:
        return QStringLiteral("&Sí");
    case mr::No:
        return QStringLiteral("&No");
    default:
        return {};
    }
}

// The box's texts are the module's own: the language change that the module's translation going away
// sends (at the end of a call, while an error box may be open) would give its buttons Qt's English.
class SpanishBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::LanguageChange)
            return true;
        return QMessageBox::event(e);
    }
};

class QtPresenter final : public MessagePresenter {
public:
    int show(const MessageRequest& r) override
    {
        SpanishBox box(dialogParent());
        box.setWindowTitle(r.caption);
        box.setText(r.text);
        // The second nibble picks the icon, and any other value shows none.
        switch (r.style & 0xF0) {
        case mb::IconError:
            box.setIcon(QMessageBox::Critical);
            break;
        case mb::IconQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case mb::IconWarning:
            box.setIcon(QMessageBox::Warning);
            break;
        case mb::IconInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
        }
        QMap<QAbstractButton*, int> results;
        for (int result : buttonsOf(r.style)) {
            // Standard buttons give the box its button roles, their text is replaced with the
            // Spanish one, and results records each button's result.
            QAbstractButton* b = box.addButton(standardOf(result));
            b->setText(textOf(result));
            results.insert(b, result);
            if (result == defaultResultOf(r.style))
                box.setDefaultButton(qobject_cast<QPushButton*>(b));
        }
        ModalCursorScope normal;
        box.exec();
        // Closing the box by its frame gives the Cancel (or the only) button's result.
        if (QAbstractButton* clicked = box.clickedButton())
            return results.value(clicked, mr::Cancel);
        const QList<int> buttons = buttonsOf(r.style);
        return buttons.contains(mr::Cancel) ? mr::Cancel : (buttons.size() == 1 ? buttons.first() : mr::None);
    }
};

QtPresenter gQtPresenter;
// gPresenter starts on the Spanish box, and setMessagePresenter swaps it.
MessagePresenter* gPresenter = &gQtPresenter;

// Every error box goes to the log as well, whoever shows it, so a failure the user closed can still be
// traced afterwards.
class LoggingPresenter : public MessagePresenter {
public:
    int show(const MessageRequest& r) override
    {
        if ((r.style & 0xF0) == mb::IconError)
            zv::log::error(QStringLiteral("Mensaje de error mostrado: ") + r.text);
        // Logging happens before forwarding, so it still happens when another presenter has been
        // installed.
        return gPresenter->show(r);
    }
};

LoggingPresenter gLoggingPresenter;

} // namespace

MessagePresenter& messagePresenter()
{
    return gLoggingPresenter;
}

void setMessagePresenter(MessagePresenter* presenter)
{
    // Passing null restores the Spanish box.
    gPresenter = presenter ? presenter : &gQtPresenter;
}

} // namespace zv::ui
