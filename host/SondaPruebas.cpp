/*
 * Answers one-line text queries about the application's windows and controls over a local socket,
 * but only when ZARVEK_SONDA names a socket path. Each received line is a command word and an
 * optional argument. responder finds the front window, a named control, the focus widget or an
 * open message box and replies with one line, empty when nothing matches. Windows are searched in
 * the order ventanas builds: popup, modal and active window first, then the other visible
 * top-level widgets.
 */
#include "host/SondaPruebas.h"

#include "platform/ui/ControlText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QTextStream>
#include <QWidget>

namespace {

// The windows a control is looked for in, the one in front first.
QList<QWidget*> ventanas()
{
    QList<QWidget*> v;
    // Any of the three may be null or the same widget, so nulls and repeats are skipped.
    for (QWidget* w :
         {QApplication::activePopupWidget(), QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (w && !v.contains(w))
            v << w;
    // Hidden top-level widgets are never searched.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !v.contains(w))
            v << w;
    return v;
}

QWidget* frente()
{
    const QList<QWidget*> v = ventanas();
    return v.isEmpty() ? nullptr : v.first();
}

QWidget* control(const QString& nombre)
{
    // The first visible match wins, frontmost window first. Each window's own name is checked
    // before its descendants, which findChildren searches recursively.
    for (QWidget* v : ventanas()) {
        if (v->objectName() == nombre && v->isVisible())
            return v;
        for (QWidget* w : v->findChildren<QWidget*>(nombre))
            if (w->isVisible())
                return w;
    }
    return nullptr;
}

// Qt's own inner widgets (the line edit of a combo) are named "qt_…": the control is their parent.
QWidget* nombrado(QWidget* w)
{
    // Climbs to the nearest ancestor with a usable name; gives null when there is none.
    while (w && (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))))
        w = w->parentWidget();
    return w;
}

QString unaLinea(QString t)
{
    // Backslashes are escaped before newlines, so a newline turned into backslash-n is not
    // doubled. Carriage returns are dropped, keeping each reply on one line.
    return t.replace(u'\\', QLatin1String("\\\\")).replace(u'\n', QLatin1String("\\n")).remove(u'\r');
}

} // namespace

void SondaPruebas::iniciarSiSePide(QObject* padre)
{
    const QString ruta = qEnvironmentVariable("ZARVEK_SONDA");
    // Without the variable no probe exists; with it, the parent owns the probe.
    if (!ruta.isEmpty())
        new SondaPruebas(ruta, padre);
}

SondaPruebas::SondaPruebas(const QString& ruta, QObject* padre)
    : QObject(padre), servidor_(new QLocalServer(this))
{
    // Removes a socket file left by an earlier run, which would otherwise make listen fail.
    // UserAccessOption limits connections to the same user.
    QFile::remove(ruta);
    servidor_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!servidor_->listen(ruta)) {
        QTextStream(stderr) << "zarvek-host: la sonda no escucha en " << ruta << ": "
                            << servidor_->errorString() << Qt::endl;
        // On failure the object stays, but it never answers.
        return;
    }
    connect(servidor_, &QLocalServer::newConnection, this, [this] {
        // Drains every pending connection; each socket deletes itself once disconnected.
        while (QLocalSocket* s = servidor_->nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, this, [this, s] { atender(s); });
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

void SondaPruebas::atender(QLocalSocket* s)
{
    // Only complete lines are answered; a partial line waits for the next readyRead.
    while (s->canReadLine()) {
        const QString pregunta = QString::fromUtf8(s->readLine()).trimmed();
        s->write(unaLinea(responder(pregunta)).toUtf8() + '\n');
    }
    s->flush();
}

QString SondaPruebas::responder(const QString& pregunta)
{
    // With no space, espacio is -1 and left(-1) returns the whole text, so a command without an
    // argument still works.
    const qsizetype espacio = pregunta.indexOf(u' ');
    const QString orden = pregunta.left(espacio);
    const QString arg = espacio < 0 ? QString() : pregunta.mid(espacio + 1).trimmed();
    if (orden == QLatin1String("ventana")) {
        QWidget* w = frente();
        if (!w)
            return {};
        // Tab-separated: object name, native window id, "activa" or "inactiva", and class name.
        return QStringLiteral("%1\t%2\t%3\t%4")
            .arg(w->objectName())
            .arg(w->window()->winId())
            .arg(w->isActiveWindow() ? QStringLiteral("activa") : QStringLiteral("inactiva"),
                 QString::fromLatin1(w->metaObject()->className()));
    }
    if (orden == QLatin1String("control")) {
        QWidget* w = control(arg);
        if (!w)
            return {};
        // Replies with the control's top-left corner in screen coordinates, then its width and
        // height.
        const QPoint p = w->mapToGlobal(QPoint(0, 0));
        return QStringLiteral("%1 %2 %3 %4").arg(p.x()).arg(p.y()).arg(w->width()).arg(w->height());
    }
    if (orden == QLatin1String("foco")) {
        QWidget* f = QApplication::focusWidget();
        QWidget* w = nombrado(f);
        if (!w)
            return {};
        // The name comes from the named ancestor but the class from the widget that holds focus.
        // Focus in a combo's inner line edit gives the combo's name and QLineEdit.
        return w->objectName() + u'\t' + QString::fromLatin1(f->metaObject()->className());
    }
    if (orden == QLatin1String("texto")) {
        QWidget* w = control(arg);
        if (!w)
            return {};
        // controlText is tried first, then label text, then button text.
        if (const auto t = zv::ui::controlText(w))
            return *t;
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            return b->text();
        return {};
    }
    if (orden == QLatin1String("marcado")) {
        auto* b = qobject_cast<QAbstractButton*>(control(arg));
        // Replies "1" or "0", or empty when no button of that name is found.
        return b ? QString::number(b->isChecked() ? 1 : 0) : QString();
    }
    if (orden == QLatin1String("caja")) {
        // Returns the text of the first visible message box in window order.
        for (QWidget* v : ventanas())
            if (auto* m = qobject_cast<QMessageBox*>(v); m && m->isVisible())
                return m->text();
        return {};
    }
    return {};
}
