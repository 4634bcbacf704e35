/*
 * Gives Qt's own texts the Spanish of Mexico and gives file dialogs Spanish dates.
 * SpanishTranslator::translate asks the loaded Qt file first. When that gives nothing, it falls
 * back to ownTexts under the key "context|source text". Whatever it gets then goes through
 * mexicano, which swaps Spain's words for Mexico's. localizeFileDialog puts a FileDates proxy on a
 * non-native dialog; the proxy rewrites only the display text of the modification column and
 * passes every other value on unchanged.
 */
#include "platform/ui/Translations.h"

#include "platform/data/Formats.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHash>
#include <QIdentityProxyModel>
#include <QRegularExpression>

namespace zv::ui {

namespace {

// Texts Qt's Spanish file lacks, by context and source text.
const QHash<QString, QString>& ownTexts()
{
    // Keys have the shape that translate builds: the context, a bar and the source text. A text
    // that is not listed comes back empty, and Qt then shows its English source.
    static const QHash<QString, QString> texts = {
        {QStringLiteral("QAbstractFileIconProvider|Drive"), QStringLiteral("Unidad")},
        {QStringLiteral("QAbstractFileIconProvider|Folder"), QStringLiteral("Carpeta")},
        {QStringLiteral("QAbstractFileIconProvider|Alias"), QStringLiteral("Alias")},
        {QStringLiteral("QAbstractFileIconProvider|Shortcut"), QStringLiteral("Acceso directo")},
        {QStringLiteral("QAbstractFileIconProvider|Unknown"), QStringLiteral("Desconocido")},
        {QStringLiteral("QPrintSettingsOutput|Double Sided Printing"),
         QStringLiteral("Impresión a doble cara")},
        {QStringLiteral("QPrintSettingsOutput|Long side binding"),
         QStringLiteral("Encuadernación por el lado largo")},
        {QStringLiteral("QPrintSettingsOutput|Short side binding"),
         QStringLiteral("Encuadernación por el lado corto")},
        {QStringLiteral("QPrintSettingsOutput|Off"), QStringLiteral("Desactivada")},
        {QStringLiteral("QPrintSettingsOutput|Pages"), QStringLiteral("Páginas")},
        {QStringLiteral(
             "QPrintSettingsOutput|Specify pages or ranges separated by commas. Ranges are specified "
             "by two numbers separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9."),
         QStringLiteral("Escriba páginas o intervalos separados por comas. Un intervalo son dos números "
                        "separados por un guion. Por ejemplo: 3,5-7,9 imprime las páginas 3, 5, 6, 7 y 9.")},
    };
    return texts;
}

// Spain's words in Qt's file and the ones Mexico uses.
QString mexicano(QString t)
{
    static const std::pair<QRegularExpression, QString> words[] = {
        {QRegularExpression(QStringLiteral("\\bficheros\\b")), QStringLiteral("archivos")},
        {QRegularExpression(QStringLiteral("\\bfichero\\b")), QStringLiteral("archivo")},
        {QRegularExpression(QStringLiteral("\\bFicheros\\b")), QStringLiteral("Archivos")},
        {QRegularExpression(QStringLiteral("\\bFichero\\b")), QStringLiteral("Archivo")},
        {QRegularExpression(QStringLiteral("\\bordenador\\b")), QStringLiteral("computadora")},
        {QRegularExpression(QStringLiteral("\\bOrdenador\\b")), QStringLiteral("Computadora")},
    };
    // Every word in the table contains "ichero" or "rdenador", so a text with neither skips all
    // six regular expressions. The \b on both sides means only whole words are replaced.
    if (!t.contains(QLatin1String("ichero")) && !t.contains(QLatin1String("rdenador")))
        return t;
    for (const auto& [word, mexico] : words)
        t.replace(word, mexico);
    return t;
}

// The modification dates of a file dialog's list: QFileSystemModel writes them in the workstation's
// own locale.
class FileDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Column 3 is QFileSystemModel's modification date. Other columns, other roles and a
        // source that is not a QFileSystemModel all fall through to the plain proxy.
        constexpr int kModified = 3;
        if (role == Qt::DisplayRole && index.column() == kModified)
            if (auto* files = qobject_cast<QFileSystemModel*>(sourceModel()))
                return zv::data::Formats::plainText(files->lastModified(mapToSource(index)));
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

bool SpanishTranslator::loadQtTranslation(const QString& file)
{
    return QTranslator::load(file);
}

QString SpanishTranslator::translate(const char* context, const char* sourceText, const char* disambiguation,
                                     int n) const
{
    QString t = QTranslator::translate(context, sourceText, disambiguation, n);
    // ownTexts is asked only when Qt's file gave nothing, so it never overrides a translation that
    // Qt has.
    if (t.isEmpty())
        t = ownTexts().value(QLatin1String(context) + u'|' + QString::fromUtf8(sourceText));
    // An empty text passes through mexicano unchanged, since it holds neither substring.
    return mexicano(t);
}

void localizeFileDialog(QFileDialog& dialog)
{
    // Native dialogs do not use Qt's file model, so DontUseNativeDialog must already be set when
    // this is called. The dynamic_cast keeps a repeat call from adding a second FileDates, and the
    // proxy is parented to the dialog and goes with it.
    if (dialog.testOption(QFileDialog::DontUseNativeDialog) && !dynamic_cast<FileDates*>(dialog.proxyModel()))
        dialog.setProxyModel(new FileDates(&dialog));
}

} // namespace zv::ui
