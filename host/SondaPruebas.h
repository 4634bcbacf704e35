#pragma once
// For the tests that drive the host on a real X desktop: with ZARVEK_SONDA naming a socket path, the host
// answers questions about its windows on that socket, one line asked, one line answered. It only reads:
// the keys and clicks of those tests come from the X server, as a person's do.
//
//   ventana            objectName, X window id, "activa" or "inactiva", and class of the window in front
//   control NOMBRE     x y ancho alto (on the screen) of the shown control with that objectName
//   foco               objectName of the control with the focus (or of its nearest named parent), and its
//   class texto NOMBRE       the text the control shows as its value caja               the text of the
//   message box shown, empty when there is none
//
// An answer that finds nothing is an empty line.
#include <QObject>

class QLocalServer;
class QLocalSocket;

class SondaPruebas : public QObject {
    Q_OBJECT
public:
    // Starts listening when ZARVEK_SONDA is set; nothing otherwise.
    static void iniciarSiSePide(QObject* padre);

    // The answer to one question.
    static QString responder(const QString& pregunta);

private:
    explicit SondaPruebas(const QString& ruta, QObject* padre);
    void atender(QLocalSocket* s);

    QLocalServer* servidor_;
};
