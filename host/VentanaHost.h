#pragma once
#include "host/ModuloZarvek.h"

#include <QMainWindow>

class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

// The ERP host stand-in: lists the module's exports and calls the chosen one with a user and an id.
class VentanaHost : public QMainWindow {
    Q_OBJECT
public:
    explicit VentanaHost(const ModuloZarvek& modulo, QWidget* parent = nullptr);

    // Calls an export with this window as the owner of the module's screens.
    ModuloZarvek::Resultado llamar(const ZvExport& e, qint32 usuario, qint64 id);

private:
    void llamarSeleccionada();

    const ModuloZarvek& modulo_;
    QTableWidget* tabla_;
    QSpinBox* usuario_;
    QLineEdit* id_;
    QLabel* resultado_;
};
