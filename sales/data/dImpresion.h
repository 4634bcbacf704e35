#pragma once
// The module's report machinery for one export call: the report, its PDF and e-mail exports, and the
// four report datasets through which the delivery and internal-movement templates read the sales data
// module. The sales data module creates and frees it.
#include "platform/os/Error.h"
#include "platform/report/Export.h"
#include "platform/report/Mail.h"
#include "platform/report/Report.h"
#include "platform/report/ReportData.h"

#include <QObject>

class TdmZarvekMovimientos;

// The mail settings of the user cannot be read; the text names the key, the file and the fix.
ZV_DECLARE_EXCEPTION(EConfigCorreo, zv::Exception);

class TdmImpresion : public QObject {
public:
    explicit TdmImpresion(TdmZarvekMovimientos& ADatos, QObject* AOwner = nullptr);
    ~TdmImpresion() override;

    zv::report::Report repMain;
    zv::report::PdfExport PDF;
    zv::report::MailExport mail;
    zv::report::DatasetReportData fdsEntregas;
    zv::report::DatasetReportData fdsEntregasDetalle;
    zv::report::DatasetReportData fdsSalidasInternas;
    zv::report::DatasetReportData fdsSalidasInternasDetalle;

    // The e-mail export's server settings, kept with the user's settings; the password enciphered. Throws
    // EConfigCorreo naming the key when one cannot be read.
    static zv::report::MailSettings LeerCorreo();
    static void GuardarCorreo(const zv::report::MailSettings& ASettings);
};

extern TdmImpresion* dmImpresion;
