#pragma once
// What the order's small action dialogs and frames share.
#include <QObject>
#include <QString>

#include <initializer_list>
#include <utility>

namespace zv::ui {
class DBDateEdit;
class FieldBinding;
} // namespace zv::ui
class QWidget;

// A date without time, shown in Spanish (Mexico) whatever the workstation's locale.
void FormatoFecha(zv::ui::DBDateEdit* AFecha, const QString& AFormato);

// Binds data-aware controls to fields of the order open in the data module.
void EnlazarPedido(std::initializer_list<std::pair<zv::ui::FieldBinding*, const char*>> ACampos);

// Keeps a control from taking a value from the mouse or the keyboard while it stays enabled and
// focusable: combos and check boxes have no read-only state of their own.
class TSoloLectura : public QObject {
    Q_OBJECT
public:
    explicit TSoloLectura(QObject* AOwner) : QObject(AOwner) {}
    void Aplicar(QWidget* AControl, bool AReadOnly);

protected:
    bool eventFilter(QObject* AObjeto, QEvent* AEvento) override;
};
