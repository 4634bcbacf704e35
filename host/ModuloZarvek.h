#pragma once
#include "sales/exports/ZarvekExports.h"

#include <QList>
#include <QString>

#include <optional>

// libZarvek.so as the ERP host sees it: loaded once from the host's own folder and never unloaded,
// since screens and Qt objects of the module may outlive any one call.
class ModuloZarvek {
public:
    // Loads the module by absolute path; throws std::runtime_error with the loader's text.
    explicit ModuloZarvek(const QString& folder);

    const QList<ZvExport>& exports() const { return exports_; }
    std::optional<ZvExport> porNombre(const QString& name) const;
    std::optional<ZvExport> porOrdinal(int ordinal) const;

    struct Resultado {
        bool flag = false;
        std::optional<qint64> idDevuelto; // for exports that write an id back
        QString rechazo;                  // why the export was not called; empty when it was
    };
    // Calls an export as the ERP does: the host window, the user id and, where it takes one, the id.
    // An id that the export's argument cannot hold is refused, never cut to another record's id.
    Resultado llamar(const ZvExport& e, quint64 ventana, qint32 usuario, qint64 id) const;
    // Why `id` cannot be passed to `e`; empty when it can.
    static QString idRechazado(const ZvExport& e, qint64 id);

    static QString argumentoTexto(ZvArgumento a);

private:
    void* handle_ = nullptr;
    QList<ZvExport> exports_;
};
