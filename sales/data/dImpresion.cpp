#include "sales/data/dImpresion.h"

#include "foundation/Kavro.Crypt.h"
#include "platform/log/Log.h"
#include "sales/data/dZarvek.Movimientos.h"

#include <QSettings>

TdmImpresion* dmImpresion = nullptr;

namespace {

using zv::report::PreviewButton;

std::unique_ptr<QSettings> ajustesUsuario()
{
    auto s = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("zarvek"),
                                         QStringLiteral("zarvek"));
    s->beginGroup(QStringLiteral("Reportes/Correo"));
    return s;
}

} // namespace

TdmImpresion::TdmImpresion(TdmZarvekMovimientos& ADatos, QObject* AOwner)
    : QObject(AOwner), fdsEntregas(ADatos.fdqEntregas), fdsEntregasDetalle(ADatos.fdqEntregasDetalle),
      fdsSalidasInternas(ADatos.fdqSalidasInternas),
      fdsSalidasInternasDetalle(ADatos.fdqSalidasInternasDetalle)
{
    setObjectName(QStringLiteral("dmImpresion"));
    repMain.setObjectName(QStringLiteral("repMain"));
    PDF.setObjectName(QStringLiteral("PDF"));
    mail.setObjectName(QStringLiteral("mail"));
    repMain.setDataset(QStringLiteral("Entregas"), &fdsEntregas);
    repMain.setDataset(QStringLiteral("Entrega Detalle"), &fdsEntregasDetalle);
    repMain.setDataset(QStringLiteral("Salidas internas"), &fdsSalidasInternas);
    repMain.setDataset(QStringLiteral("Salidas internas Detalle"), &fdsSalidasInternasDetalle);
    repMain.setPreviewButtons(PreviewButton::Print | PreviewButton::Export | PreviewButton::Zoom |
                              PreviewButton::Outline | PreviewButton::PageSetup | PreviewButton::Tools |
                              PreviewButton::Navigator | PreviewButton::QuickExport | PreviewButton::Copy |
                              PreviewButton::Selection);
    repMain.setPreviewZoom(1.0);
    repMain.addExport(&PDF);
    repMain.addExport(&mail);
    try {
        mail.settings = LeerCorreo();
    } catch (const std::exception& e) {
        // A password that no longer deciphers only stops the e-mail export, never the report.
        zv::log::warning(
            QStringLiteral("Configuración de correo no leída: %1").arg(QString::fromUtf8(e.what())));
    }
    dmImpresion = this;
}

TdmImpresion::~TdmImpresion()
{
    if (dmImpresion == this)
        dmImpresion = nullptr;
}

zv::report::MailSettings TdmImpresion::LeerCorreo()
{
    const auto s = ajustesUsuario();
    zv::report::MailSettings m;
    m.host = s->value(QStringLiteral("Servidor")).toString();
    m.port = s->value(QStringLiteral("Puerto"), 25).toInt();
    m.user = s->value(QStringLiteral("Usuario")).toString();
    m.from = s->value(QStringLiteral("Remitente")).toString();
    m.timeoutSeconds = s->value(QStringLiteral("Tiempo"), 60).toInt();
    const QString clave = s->value(QStringLiteral("Clave")).toString();
    if (!clave.isEmpty())
        m.password = TKavroCrypt::Decrypt(clave);
    return m;
}

void TdmImpresion::GuardarCorreo(const zv::report::MailSettings& ASettings)
{
    const auto s = ajustesUsuario();
    s->setValue(QStringLiteral("Servidor"), ASettings.host);
    s->setValue(QStringLiteral("Puerto"), ASettings.port);
    s->setValue(QStringLiteral("Usuario"), ASettings.user);
    s->setValue(QStringLiteral("Remitente"), ASettings.from);
    s->setValue(QStringLiteral("Tiempo"), ASettings.timeoutSeconds);
    s->setValue(QStringLiteral("Clave"),
                ASettings.password.isEmpty() ? QString() : TKavroCrypt::Encrypt(ASettings.password));
}
