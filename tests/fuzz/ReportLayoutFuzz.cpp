// Any bytes as a report template, prepared over a few rows of data and written to PDF: through the
// reader, the layout, line breaking, filters and conditions, and painting. Each input ends with pages
// and a PDF 1.7 file, or with the engine's own error naming the template; never a crash, undefined
// behaviour or a hang. Low limits keep each input short; hitting one is the engine's own error too.
#include "platform/report/Export.h"
#include "platform/report/Report.h"

#include <QBuffer>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_report_layout: %s\n", what);
        std::abort();
    }
}

bool finite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
           std::isfinite(r.height());
}

// Rows of every kind a template may read: texts (one without spaces, one with tags), numbers, money,
// dates, flags, a picture's bytes and nothing at all.
class Filas : public zv::report::ReportData {
public:
    Filas()
    {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        QBuffer b(&png_);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
    }
    int rowCount() const override { return 12; }
    int fieldIndex(const QString& name) const override
    {
        static const QStringList fields = {"Clave", "Pieza",  "Cantidad", "Importe",
                                           "Fecha", "Activo", "Foto",     "Nota"};
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    QVariant value(int row, int field) const override
    {
        switch (field) {
        case 0:
            return QStringLiteral("C-%1").arg(row);
        case 1:
            return row == 3   ? QString(3000, u'W')
                   : row == 4 ? QStringLiteral("<b>negrita</b> <font color=\"red\">x</font>")
                              : QStringLiteral("Pieza número %1 de la entrega").arg(row);
        case 2:
            return row * 7 - 20;
        case 3:
            return row * 1234.5;
        case 4:
            return QDateTime(QDate(2026, 1, 1 + row), QTime(9, 30));
        case 5:
            return row % 2 == 0;
        case 6:
            return row % 3 == 0 ? QVariant(png_) : QVariant();
        default:
            return QVariant();
        }
    }
    QString text(int row, int field) const override { return value(row, field).toString(); }

private:
    QByteArray png_;
};

} // namespace

// The e-mail dialog lives with the e-mail export, which this target leaves out; nothing here opens it.
bool zv::report::ReportDialogs::mail(MailMessage&, QWidget*)
{
    return false;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Fonts and PDF writing need a GUI application; nothing is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit the font database would outlive what it needs (fonts are registered).
    static auto* app = new QGuiApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Filas filas;
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    zv::report::Report r;
    for (const char* name : {"Lineas", "Entregas", "Entrega Detalle", "L", "Datos"})
        r.setDataset(QString::fromLatin1(name), &filas);
    r.setClock([] { return QDateTime(QDate(2026, 3, 14), QTime(10, 0)); });
    r.setLimits({20, 4000, 20000});
    try {
        r.load(xml, QStringLiteral("Plantilla.fr3"));
        r.setVariable(QStringLiteral("Empresa"), QStringLiteral("O'Neill [Matriz] <b>"));
        int calls = 0;
        r.prepare([&calls](const QString&, qint64, qint64) { return ++calls > 0; });
    } catch (const zv::report::EReportError& e) {
        check(e.message().contains(QStringLiteral("Plantilla.fr3")) ||
                  e.message().contains(QStringLiteral("Plantilla")),
              "an error that does not name the template");
        return 0;
    }
    const auto prepared = r.prepared();
    check(prepared != nullptr, "prepared without pages");
    check(prepared->pages.size() <= 20, "more pages than the limit");
    for (const zv::report::PreparedPage& p : prepared->pages) {
        check(std::isfinite(p.widthMm) && std::isfinite(p.heightMm) && p.widthMm > 0 && p.heightMm > 0,
              "bad page size");
        for (const zv::report::PreparedItem& it : p.items) {
            check(finite(it.rect), "item geometry not finite");
            check(it.widths.isEmpty() || it.widths.size() == it.lines.size(), "a width for each line");
        }
    }
    const QByteArray pdf = zv::report::pdfBytes(*prepared);
    check(pdf.startsWith("%PDF-1.7"), "not a PDF 1.7 file");
    return 0;
}
