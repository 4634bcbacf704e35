/*
 * Builds the print module over the sales data module's four datasets, and reads and writes the
 * e-mail export's settings. The constructor names the report and its exports, gives the report the
 * datasets under the names the templates use, and adds the PDF and mail exports. It then tries
 * LeerCorreo; a failure there is kept in mail.settingsProblem and logged instead of thrown. The
 * newest instance is published in dmImpresion. LeerCorreo and GuardarCorreo share one user-scope
 * INI file and group, and GuardarCorreo writes each value in the form LeerCorreo accepts.
 */
#include "sales/data/dImpresion.h"

#include "foundation/Kavro.Crypt.h"
#include "platform/log/Log.h"
#include "sales/data/dZarvek.Movimientos.h"

#include <QDir>
#include <QSettings>

TdmImpresion* dmImpresion = nullptr;

namespace {

using zv::report::PreviewButton;

// Every call opens the same user-scope INI settings inside the Reportes/Correo group, so the keys
// below are relative to it. The unique_ptr destroys the QSettings when the caller is done with it,
// and QSettings writes pending changes back at that point.
std::unique_ptr<QSettings> ajustesUsuario()
{
    auto s = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("zarvek"),
                                         QStringLiteral("zarvek"));
    s->beginGroup(QStringLiteral("Reportes/Correo"));
    return s;
}

// Where a person finds a key of the mail settings: QSettings keeps the group as the section [Reportes] with
// keys "Correo\Clave" and so on.
QString dondeEsta(const QSettings& s, const QString& clave)
{
    // For "Puerto", for example, the text names the key Correo\Puerto and gives the settings
    // file's path.
    return QStringLiteral("la clave Correo\\%1 de la sección [Reportes] en \"%2\"").arg(clave, s.fileName());
}

// A value as typed by hand: QSettings reads one with a comma as a list.
QString texto(const QSettings& s, const QString& clave)
{
    const QVariant v = s.value(clave);
    // For example, Usuario=ventas,norte is read as a two-item list and joined back into
    // "ventas,norte". Surrounding blanks are removed, so a value made only of blanks counts as
    // empty.
    return (v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString()).trimmed();
}

EConfigCorreo claveInvalida(const QSettings& s, const QString& clave, const QString& valor,
                            const QString& esperado)
{
    return EConfigCorreo(
        QStringLiteral("La configuración del correo no se puede leer: el valor \"%1\" de %2 no es "
                       "válido; escriba %3")
            .arg(valor, dondeEsta(s, clave), esperado));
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
    mail.settingsHelp =
        QStringLiteral("Los datos del servidor de correo se escriben en la sección [Reportes] de "
                       "\"%1\"; el README explica cómo, en \"Correo electrónico\"")
            .arg(ajustesUsuario()->fileName());
    try {
        mail.settings = LeerCorreo();
    } catch (const zv::Exception& e) {
        // Settings that cannot be read only stop the e-mail export, never the report, and the user is told
        // which key is wrong when he asks for it.
        mail.settingsProblem = e.message();
        zv::log::warning(QStringLiteral("Configuración de correo no leída: %1").arg(e.message()));
    }
    // Published last, so dmImpresion never points at an instance that is still being built.
    dmImpresion = this;
}

TdmImpresion::~TdmImpresion()
{
    // Cleared only when it still points here, so freeing an older instance after a newer one was
    // built leaves the newer one published.
    if (dmImpresion == this)
        dmImpresion = nullptr;
}

zv::report::MailSettings TdmImpresion::LeerCorreo()
{
    const auto s = ajustesUsuario();
    zv::report::MailSettings m;
    m.host = texto(*s, QStringLiteral("Servidor"));
    m.user = texto(*s, QStringLiteral("Usuario"));
    m.from = texto(*s, QStringLiteral("Remitente"));

    const QString seguridad = texto(*s, QStringLiteral("Seguridad"));
    // Case is ignored, so "tls" and "Tls" both select TLS. An empty value leaves MailSettings' own
    // default security; any other text is refused.
    if (seguridad.compare(QLatin1String("TLS"), Qt::CaseInsensitive) == 0)
        m.security = zv::report::MailSecurity::Tls;
    else if (seguridad.compare(QLatin1String("STARTTLS"), Qt::CaseInsensitive) == 0)
        m.security = zv::report::MailSecurity::StartTls;
    else if (!seguridad.isEmpty())
        throw claveInvalida(
            *s, QStringLiteral("Seguridad"), seguridad,
            QStringLiteral("TLS, STARTTLS o nada (TLS en el puerto 465, STARTTLS en los demás)"));

    const auto entero = [&s](const QString& clave, int porOmision, int minimo, int maximo) {
        const QString valor = texto(*s, clave);
        if (valor.isEmpty())
            return porOmision;
        bool ok = false;
        const int n = valor.toInt(&ok);
        if (!ok || n < minimo || n > maximo)
            throw claveInvalida(*s, clave, valor,
                                QStringLiteral("un número entre %1 y %2").arg(minimo).arg(maximo));
        return n;
    };
    // The default port follows the security just read: TLS gives 465, and STARTTLS or none gives
    // 25. A typed port must lie within 1 to 65535, so "0" or "70000" throws.
    m.port =
        entero(QStringLiteral("Puerto"), m.security == zv::report::MailSecurity::Tls ? 465 : 25, 1, 65535);
    // Given in seconds: 60 when left blank, otherwise 1 to 3600.
    m.timeoutSeconds = entero(QStringLiteral("Tiempo"), 60, 1, 3600);

    // A company's own certificate authority, trusted besides the system's.
    m.caFile = texto(*s, QStringLiteral("CA"));
    // A relative path is refused, because its meaning would depend on the working directory.
    if (!m.caFile.isEmpty() && !QDir::isAbsolutePath(m.caFile))
        throw claveInvalida(
            *s, QStringLiteral("CA"), m.caFile,
            QStringLiteral("la ruta completa de un archivo PEM con el certificado de la autoridad "
                           "(por ejemplo /etc/ssl/empresa/ca.pem)"));

    const QString clave = texto(*s, QStringLiteral("Clave"));
    // An empty Clave means no password, and nothing is decrypted.
    if (!clave.isEmpty()) {
        try {
            m.password = TKavroCrypt::Decrypt(clave);
        } catch (const EKavroCrypt&) {
            // The first matching handler wins. A value that EKavroCrypt rejects gets the text
            // about enciphering it again; any other zv::Exception gets the text carrying its own
            // message.
            throw EConfigCorreo(
                QStringLiteral(
                    "La configuración del correo no se puede leer: la contraseña de %1 no es una "
                    "contraseña cifrada por el módulo, o se cifró con otra llave %2. Cífrela con "
                    "\"zarvek-host --cifrar-clave\" en esta estación (con la misma %2) y escriba el "
                    "resultado en esa clave")
                    .arg(dondeEsta(*s, QStringLiteral("Clave")), QStringLiteral("KAVROCRYPT_KEY")));
        } catch (const zv::Exception& e) {
            throw EConfigCorreo(QStringLiteral("La configuración del correo no se puede leer: no se pudo "
                                               "descifrar la contraseña de %1 (%2)")
                                    .arg(dondeEsta(*s, QStringLiteral("Clave")), e.message()));
        }
    }
    return m;
}

// Writes every key, blank ones included, so a cleared field replaces the old value. No security is
// written as an empty value and an empty password as an empty Clave, and LeerCorreo reads both
// back as absent.
void TdmImpresion::GuardarCorreo(const zv::report::MailSettings& ASettings)
{
    const auto s = ajustesUsuario();
    s->setValue(QStringLiteral("Servidor"), ASettings.host);
    s->setValue(QStringLiteral("Puerto"), ASettings.port);
    s->setValue(QStringLiteral("Seguridad"),
                ASettings.security == zv::report::MailSecurity::Tls        ? QStringLiteral("TLS")
                : ASettings.security == zv::report::MailSecurity::StartTls ? QStringLiteral("STARTTLS")
                                                                           : QString());
    s->setValue(QStringLiteral("Usuario"), ASettings.user);
    s->setValue(QStringLiteral("Remitente"), ASettings.from);
    s->setValue(QStringLiteral("Tiempo"), ASettings.timeoutSeconds);
    s->setValue(QStringLiteral("CA"), ASettings.caFile);
    s->setValue(QStringLiteral("Clave"),
                ASettings.password.isEmpty() ? QString() : TKavroCrypt::Encrypt(ASettings.password));
}
