/*
 * Exports the visible columns and rows of a DataGrid to an Excel workbook through libxlsxwriter.
 * The workbook is written to a locked, hidden temporary file beside the target and renamed over
 * the target only when complete. exportarHojaCalculo clears temporaries abandoned by killed
 * exports, reserves its own, builds the OutColumn list and refuses lists beyond the sheet's row
 * limit. It then streams rows through Writer while Progress offers cancelling; the rows come
 * either from a server list read in full with the grid's painting frozen, or from the grid's model
 * row by row. Failures travel as Failure exceptions or as the Writer's first library error, and
 * all of them end in finish, which logs and shows the message.
 */
#include "platform/ui/SpreadsheetExport.h"

#include "platform/data/Currency.h"
#include "platform/data/Dataset.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/ServerListModel.h"
#include "platform/data/ServerListSource.h"
#include "platform/data/VariantKinds.h"
#include "platform/log/Log.h"
#include "platform/os/Error.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessagePresenter.h"

#include <xlsxwriter.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QUuid>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace zv::ui {

namespace {

// Messages shown to the user; the %1 and %2 placeholders take a path or count and a reason.
const QString TituloExportar = QStringLiteral("Exportar a Microsoft Excel");
const QString TextoExportando = QStringLiteral("Exportando a Microsoft Excel...");
const QString TextoGuardando = QStringLiteral("Guardando el archivo...");
const QString TextoCancelar = QStringLiteral("Cancelar");
const QString ErrorSinArchivo = QStringLiteral("No se indicó el archivo al que exportar.");
const QString ErrorCarpeta = QStringLiteral("No se pudo escribir en la carpeta «%1»: %2");
const QString ErrorEscritura = QStringLiteral("No se pudo escribir la hoja de cálculo «%1»: %2");
const QString ErrorLectura = QStringLiteral("No se pudo leer la lista para exportarla: %1");
// The caller fills both counts formatted for Mexican Spanish.
const QString ErrorDemasiados =
    QStringLiteral("La lista tiene %1 renglones y una hoja de cálculo admite a lo más %2; filtre la lista "
                   "antes de exportarla.");
const QString AvisoCancelado = QStringLiteral("Se canceló la exportación; no se guardó ningún archivo.");

// One header row above the data.
constexpr qint64 MaxDataRows = qint64(LXW_ROW_MAX) - 1;
// A cell holds at most this many characters.
constexpr qsizetype MaxCellChars = 32767;
// Rows between two progress updates.
constexpr int ProgressStep = 1024;
// QProgressDialog only appears once it estimates that the work will take longer than this.
constexpr int ProgressDelayMs = 500;

// How a column's values become cells: Auto is decided value by value, Shown writes the text the
// grid displays rather than the stored value, and the rest choose number formats.
enum class Kind { Auto, Text, Shown, Integer, Number, Money, Date, DateTime, Boolean };

struct OutColumn {
    QString name; // grid column
    QString caption;
    Kind kind = Kind::Auto;
    int valueIndex = -1; // model column, or the list row's column
    double width = 0;    // characters
};

// Thrown inside the export to leave it with a message; the caller turns it into false.
struct Failure {
    QString message;
};

// Case-insensitive: any 'h' or 'ampm' in the mask means it shows a time, so 'dd/mm/yyyy hh:nn' is
// a date-time and 'dd/mm/yyyy' is a date.
bool hasTime(const QString& displayFormat)
{
    const QString f = displayFormat.toLower();
    return f.contains(u'h') || f.contains(QStringLiteral("ampm"));
}

Kind dateKind(const QString& displayFormat)
{
    // Without a mask a date-time shows its time too.
    return displayFormat.isEmpty() || hasTime(displayFormat) ? Kind::DateTime : Kind::Date;
}

Kind decimalKind(const QString& displayFormat)
{
    // A '$' anywhere in the mask, as in '$#,##0.00', selects the money format.
    return displayFormat.contains(u'$') ? Kind::Money : Kind::Number;
}

// Kinds come from a server list's column metadata; a type not listed falls back to Auto.
Kind kindOfListColumn(const zv::data::ListColumn& c)
{
    using T = zv::data::ListColumnType;
    switch (c.type) {
    case T::Integer:
        return Kind::Integer;
    case T::Text:
    case T::Memo:
        return Kind::Text;
    case T::DateTime:
        return dateKind(c.displayFormat);
    case T::Boolean:
        return Kind::Boolean;
    case T::Decimal:
        return decimalKind(c.displayFormat);
    }
    return Kind::Auto;
}

Kind kindOfField(const zv::data::Field& f)
{
    using T = zv::data::FieldType;
    // A field with a text handler shows something other than its value, so its text is exported
    // whatever its type.
    if (f.onGetText)
        return Kind::Shown;
    switch (f.type()) {
    case T::Int16:
    case T::Int32:
    case T::Int64:
        return Kind::Integer;
    case T::String:
    case T::Memo:
    case T::Guid:
    case T::Blob:
        return Kind::Text;
    case T::Currency:
        return Kind::Money;
    case T::Decimal:
    case T::Float:
        return decimalKind(f.displayFormat());
    case T::Boolean:
        return Kind::Boolean;
    case T::DateTime:
        return dateKind(f.displayFormat());
    }
    return Kind::Auto;
}

// Gives a Spanish reason for a library error; unlisted codes show their number and the library's
// own description.
QString libraryError(lxw_error e)
{
    switch (e) {
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("no se pudo crear el archivo");
    case LXW_ERROR_CREATING_TMPFILE:
        return QStringLiteral("no se pudo crear un archivo temporal");
    case LXW_ERROR_READING_TMPFILE:
        return QStringLiteral("no se pudo leer un archivo temporal");
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("memoria insuficiente");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
        return QStringLiteral("no se pudo comprimir el archivo (disco lleno o sin permiso)");
    default:
        return QStringLiteral("error %1 de la biblioteca de hojas de cálculo (%2)")
            .arg(int(e))
            .arg(QString::fromUtf8(lxw_strerror(e)));
    }
}

QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Days since 1899-12-30 with the time as a fraction: the sheet's date numbers.
constexpr double MsPerDay = 86400000.0;
const QDate SheetEpoch(1899, 12, 30);
const QDate FirstSheetDate(1900, 3, 1); // earlier serials are off by the sheet's 1900 leap day

// Owns one workbook with a single worksheet in constant-memory mode. In that mode libxlsxwriter
// streams each row to disk, so rows must be written top to bottom: the header row first in
// setColumns, then data rows in increasing order. Write errors are not thrown; the first one is
// kept for the caller to poll.
class Writer {
public:
    Writer(const QString& path)
    {
        lxw_workbook_options opts{};
        opts.constant_memory = LXW_TRUE;
        path_ = QFile::encodeName(path);
        wb_ = workbook_new_opt(path_.constData(), &opts);
        // A null workbook carries no error code, so it is reported as a memory failure.
        if (!wb_)
            throw Failure{ErrorEscritura.arg(path, libraryError(LXW_ERROR_MEMORY_MALLOC_FAILED))};
        ws_ = workbook_add_worksheet(wb_, nullptr);
        header_ = workbook_add_format(wb_);
        format_set_bold(header_);
        money_ = workbook_add_format(wb_);
        format_set_num_format(money_, "$#,##0.00");
        number_ = workbook_add_format(wb_);
        format_set_num_format(number_, "#,##0.00##");
        date_ = workbook_add_format(wb_);
        format_set_num_format(date_, "dd/mm/yyyy");
        dateTime_ = workbook_add_format(wb_);
        format_set_num_format(dateTime_, "dd/mm/yyyy hh:mm");
        if (!ws_ || !header_ || !money_ || !number_ || !date_ || !dateTime_)
            throw Failure{ErrorEscritura.arg(path, libraryError(LXW_ERROR_MEMORY_MALLOC_FAILED))};
    }
    ~Writer()
    {
        // A workbook left open (an export that stopped) is closed into its temporary file, which the
        // caller removes: closing is what frees the library's own temporary files.
        if (wb_)
            workbook_close(wb_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Keeps a pointer to cols, which must outlive every cell call. Date columns get at least 11
    // characters and date-time columns 17 so the formatted value fits; widths are capped at 255, a
    // zero width keeps the sheet default, and the captions fill row 0.
    void setColumns(const std::vector<OutColumn>& cols)
    {
        cols_ = &cols;
        for (size_t c = 0; c < cols.size(); ++c) {
            double w = cols[c].width;
            if (cols[c].kind == Kind::Date)
                w = std::max(w, 11.0);
            else if (cols[c].kind == Kind::DateTime)
                w = std::max(w, 17.0);
            if (w > 0)
                check(worksheet_set_column(ws_, lxw_col_t(c), lxw_col_t(c), std::min(w, 255.0), nullptr));
            string(0, lxw_col_t(c), cols[c].caption, header_);
        }
    }

    // Null or invalid values leave the cell empty. The column's kind decides the cell type, with
    // Auto resolved from the value itself; a value that does not convert to its kind is written as
    // text instead of being lost.
    void cell(lxw_row_t r, lxw_col_t c, const QVariant& v)
    {
        if (v.isNull() || !v.isValid())
            return;
        Kind k = (*cols_)[c].kind;
        if (k == Kind::Auto)
            k = kindOfValue(v);
        switch (k) {
        case Kind::Integer: {
            bool ok = false;
            const qlonglong n = v.toLongLong(&ok);
            if (ok)
                check(worksheet_write_number(ws_, r, c, double(n), nullptr));
            else
                string(r, c, v.toString(), nullptr);
            return;
        }
        case Kind::Number:
        case Kind::Money: {
            lxw_format* f = k == Kind::Money ? money_ : number_;
            if (v.userType() == qMetaTypeId<Currency>()) {
                check(worksheet_write_number(ws_, r, c, v.value<Currency>().toDouble(), f));
                return;
            }
            bool ok = false;
            const double d = v.toDouble(&ok);
            // NaN and infinities have no sheet number, so they become text.
            if (ok && std::isfinite(d))
                check(worksheet_write_number(ws_, r, c, d, f));
            else
                string(r, c, v.toString(), nullptr);
            return;
        }
        case Kind::Date:
        case Kind::DateTime: {
            QDate d;
            QTime t(0, 0);
            // A date comes from a QDateTime, a QDate, or a string that storedDateTime can parse; a
            // plain date keeps midnight.
            if (v.typeId() == QMetaType::QDateTime) {
                const QDateTime dt = v.toDateTime();
                d = dt.date();
                t = dt.time();
            } else if (v.typeId() == QMetaType::QDate) {
                d = v.toDate();
            } else if (!zv::data::storedDateTime(v.toString(), d, t)) {
                d = {};
            }
            // Dates before FirstSheetDate, invalid dates and unparsable text are written as text.
            if (d.isValid() && t.isValid() && d >= FirstSheetDate) {
                // Example: 1900-03-01 at 12:00 is 61 days after SheetEpoch plus 43200000 /
                // 86400000 = 0.5, giving 61.5.
                const double serial = double(SheetEpoch.daysTo(d)) + t.msecsSinceStartOfDay() / MsPerDay;
                check(worksheet_write_number(ws_, r, c, serial, k == Kind::Date ? date_ : dateTime_));
            } else {
                string(r, c, v.toString(), nullptr);
            }
            return;
        }
        case Kind::Boolean:
            // Written as a boolean cell rather than as the number 1 or 0.
            check(worksheet_write_boolean(ws_, r, c, v.toBool() ? 1 : 0, nullptr));
            return;
        case Kind::Text:
        case Kind::Shown:
        case Kind::Auto:
            string(r, c, v.toString(), nullptr);
            return;
        }
    }

    // Text cells are written as strings whatever they start with ("=", "+", "-", "@"): the sheet
    // shows them as typed and never evaluates them.
    void string(lxw_row_t r, lxw_col_t c, QString s, lxw_format* f)
    {
        // An empty string writes no cell, so the cell stays blank.
        if (s.isEmpty())
            return;
        // Cut to the cell limit, one unit shorter when the last kept unit is a high surrogate, so
        // a pair is never split: if unit 32766 starts a pair, 32766 units remain.
        if (s.size() > MaxCellChars) {
            qsizetype n = MaxCellChars;
            if (s.at(n - 1).isHighSurrogate())
                --n;
            s.truncate(n);
        }
        const QByteArray utf8 = s.toUtf8();
        check(worksheet_write_string(ws_, r, c, utf8.constData(), f));
    }

    // Writes the file; false and the reason when it could not.
    lxw_error close()
    {
        // wb_ is cleared first so the destructor never closes the workbook a second time, whatever
        // workbook_close returns.
        lxw_workbook* wb = wb_;
        wb_ = nullptr;
        return workbook_close(wb);
    }

    lxw_error firstError() const { return error_; }

private:
    static Kind kindOfValue(const QVariant& v)
    {
        // Currency is tested before the integer check and the type switch; any type not listed is
        // text.
        if (v.userType() == qMetaTypeId<Currency>())
            return Kind::Money;
        if (zv::data::isInteger(v))
            return Kind::Integer;
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return Kind::Number;
        case QMetaType::QDate:
            return Kind::Date;
        case QMetaType::QDateTime:
            return Kind::DateTime;
        case QMetaType::Bool:
            return Kind::Boolean;
        default:
            return Kind::Text;
        }
    }

    void check(lxw_error e)
    {
        // Keeps only the first error and ignores later ones; the export loops stop once firstError
        // is set.
        if (e != LXW_NO_ERROR && error_ == LXW_NO_ERROR)
            error_ = e;
    }

    QByteArray path_;
    lxw_workbook* wb_ = nullptr;
    lxw_worksheet* ws_ = nullptr;
    lxw_format* header_ = nullptr;
    lxw_format* money_ = nullptr;
    lxw_format* number_ = nullptr;
    lxw_format* date_ = nullptr;
    lxw_format* dateTime_ = nullptr;
    const std::vector<OutColumn>* cols_ = nullptr;
    lxw_error error_ = LXW_NO_ERROR;
};

// Progress with a cancel button, shown only when the export takes a while.
class Progress {
public:
    Progress(QWidget* parent, qint64 total)
        : dialog_(TextoExportando, TextoCancelar, 0, int(std::min<qint64>(total, INT_MAX)), parent)
    {
        dialog_.setWindowTitle(TituloExportar);
        dialog_.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        dialog_.setMinimumDuration(ProgressDelayMs);
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        dialog_.setValue(0);
    }
    // False when the user cancelled.
    bool advance(qint64 done)
    {
        // The bar moves every 1024 rows (row 2048 updates it, 2049 does not), but cancelling is
        // checked on every row.
        if (done % ProgressStep == 0)
            dialog_.setValue(int(std::min<qint64>(done, dialog_.maximum())));
        return !dialog_.wasCanceled();
    }
    bool cancelled() const { return dialog_.wasCanceled(); }
    void saving()
    {
        dialog_.setLabelText(TextoGuardando);
        // Closing the workbook cannot be interrupted, so the cancel button is removed and the bar
        // filled while it runs.
        dialog_.setCancelButton(nullptr);
        dialog_.setValue(dialog_.maximum());
    }

private:
    QProgressDialog dialog_;
};

// Paints of the grid while a server list is read in full would ask the server for pages on the
// connection whose result is still open.
class FrozenUpdates {
public:
    explicit FrozenUpdates(QWidget* w) : w_(w), was_(w->updatesEnabled()) { w_->setUpdatesEnabled(false); }
    // Restores the earlier state rather than simply true; QPointer keeps it from touching a widget
    // deleted in the meantime.
    ~FrozenUpdates()
    {
        if (w_)
            w_->setUpdatesEnabled(was_);
    }
    FrozenUpdates(const FrozenUpdates&) = delete;
    FrozenUpdates& operator=(const FrozenUpdates&) = delete;

private:
    QPointer<QWidget> w_;
    bool was_;
};

// Only visible columns that have both a grid column and a model column are exported, in visible
// order. Widths turn pixels into characters at 7 per character, so 140 px gives 20.
std::vector<OutColumn> outColumns(const DataGrid& grid, zv::data::ServerListSource* list,
                                  zv::data::DatasetModel* dm)
{
    std::vector<OutColumn> out;
    QAbstractItemModel* shown = grid.view()->model();
    for (const QString& name : grid.visibleColumns()) {
        const GridColumn* gc = grid.column(name);
        const int m = grid.modelColumn(name);
        if (!gc || m < 0)
            continue;
        OutColumn c;
        c.name = name;
        // The caption is the header the view shows, or the field name when there is no view model.
        c.caption = shown ? shown->headerData(m, Qt::Horizontal, Qt::DisplayRole).toString() : gc->field;
        c.width = grid.columnWidth(name) / 7.0;
        if (list) {
            // For a server list, the value comes from the list's own column for the field and is
            // typed by the list's metadata.
            c.valueIndex = list->columnIndex(gc->field);
            c.kind = kindOfListColumn(list->columns().at(c.valueIndex));
        } else {
            c.valueIndex = m;
            if (dm) {
                if (zv::data::Field* f = dm->fieldOfColumn(m))
                    c.kind = kindOfField(*f);
            }
            // Lookup and display-text columns show something other than the stored value, so their
            // shown text is exported.
            if (gc->editor == CellEditor::Lookup || gc->displayText)
                c.kind = Kind::Shown;
        }
        out.push_back(std::move(c));
    }
    return out;
}

// The temporary name of an export to `fileName`: hidden, beside it, with a random part.
QString temporaryName(const QString& fileName)
{
    // Example: 'ventas.xlsx' becomes '.ventas.xlsx.' followed by the first 12 of the UUID's 32 hex
    // digits and '.tmp', a form that temporaryPattern recognises.
    return QStringLiteral(".%1.%2.tmp").arg(fileName, QUuid::createUuid().toString(QUuid::Id128).left(12));
}

// The temporary files of exports, to any name: the name itself, the random part, and the suffix a
// reserved name carries until it is locked.
const QRegularExpression& temporaryPattern()
{
    // Anchored at both ends; group 1 captures the '.nuevo' suffix of a name still being reserved.
    static const QRegularExpression pattern(QStringLiteral("\\A\\..+\\.[0-9a-f]{12}\\.tmp(\\.nuevo)?\\z"));
    return pattern;
}

// Removes the temporary files that killed exports left in the folder, whatever name they were
// exporting to. A running export holds a lock on its own until it ends, so another workstation's is
// left alone; a reserved name is locked a moment after it is made, so one is only taken once it has
// stood unlocked for longer than that could take.
void removeAbandoned(const QString& folder)
{
    const QDir dir(folder);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = temporaryPattern().match(name);
        if (!m.hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        // With O_NOFOLLOW a symlink fails to open and is skipped; O_NONBLOCK keeps the open from
        // waiting on special files.
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st {};
        const bool reserved = m.capturedLength(1) > 0;
        // Removed only when it is a regular file, is not a reservation younger than 60 seconds,
        // and no other process holds its lock; the non-blocking flock fails while a running export
        // holds it.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (!reserved || now - st.st_mtime > 60) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.constData());
            zv::log::info(QStringLiteral("Exportación abandonada borrada: %1").arg(QString::fromUtf8(path)));
        }
        ::close(fd);
    }
}

bool finish(const QString& message)
{
    // Logs and shows the error, returning false so callers can return its result directly.
    zv::log::error(message);
    messagePresenter().show({mb::Ok | mb::IconError, applicationTitle(), message});
    return false;
}

} // namespace

bool exportarHojaCalculo(QWidget* parent, DataGrid& grid, const QString& ruta)
{
    // A blank or whitespace-only path fails before anything touches the disk.
    if (ruta.trimmed().isEmpty())
        return finish(ErrorSinArchivo);
    const QFileInfo target(ruta);
    const QString finalPath = target.absoluteFilePath();
    const QString folder = target.absolutePath();
    // Cleaning runs before this export reserves its own name, so its own temporary is never a
    // candidate.
    removeAbandoned(folder);
    const QString temp = QDir(folder).filePath(temporaryName(target.fileName()));
    // Taken first, so an unwritable folder fails before any row is read and the name is ours; held
    // open and locked until the end, so no other export takes it for abandoned. It is made under a
    // name no export looks for and given the temporary's name only once locked.
    QFile reserve(temp + QStringLiteral(".nuevo"));
    // NewOnly fails if the name exists, so an existing file is never taken over.
    if (!reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return finish(ErrorCarpeta.arg(QDir::toNativeSeparators(folder), reserve.errorString()));
    ::flock(reserve.handle(), LOCK_EX | LOCK_NB);
    // QFile::rename would close it and drop the lock.
    if (::rename(QFile::encodeName(reserve.fileName()).constData(), QFile::encodeName(temp).constData()) !=
        0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        reserve.remove();
        return finish(ErrorCarpeta.arg(QDir::toNativeSeparators(folder), why));
    }
    // Removes the temporary on every return and exception unless keep is set after the final
    // rename. It is declared after reserve and so destroyed first, which deletes the file while it
    // is still open and locked.
    struct RemoveTemp {
        QString path;
        bool keep = false;
        ~RemoveTemp()
        {
            if (!keep)
                QFile::remove(path);
        }
    } cleanup{temp};

    // The grid's model picks the path: a ServerListModel gives a list read in full, a DatasetModel
    // gives field kinds, and otherwise kinds come from the values.
    auto* listModel = qobject_cast<zv::data::ServerListModel*>(grid.model());
    zv::data::ServerListSource* list = listModel ? listModel->source() : nullptr;
    auto* dm = qobject_cast<zv::data::DatasetModel*>(grid.model());
    const QLocale mx(QLocale::Spanish, QLocale::Mexico);

    bool cancelled = false;
    try {
        const std::vector<OutColumn> cols = outColumns(grid, list, dm);
        const qint64 total = list ? list->countExactly() : grid.rowCount();
        // Checked before the workbook exists, so a list that is too long writes nothing.
        if (total > MaxDataRows)
            return finish(ErrorDemasiados.arg(mx.toString(total), mx.toString(MaxDataRows)));

        // Declared inside the try after the count, so on any early exit its destructor closes the
        // workbook into temp before cleanup deletes it.
        Writer w(temp);
        w.setColumns(cols);
        Progress progress(parent, total);
        lxw_row_t row = 0;
        if (list) {
            // Painting stays off only while the list is fetched.
            FrozenUpdates frozen(&grid);
            list->fetchAllStored([&](const zv::data::ServerListSource::Row& r) {
                // Row 0 is the header, so data rows start at 1.
                ++row;
                for (size_t c = 0; c < cols.size(); ++c)
                    w.cell(row, lxw_col_t(c), r.value(cols[c].valueIndex));
                // Rows added by others since the count are written too; the sheet's limit is not.
                return row < MaxDataRows && progress.advance(row) && w.firstError() == LXW_NO_ERROR;
            });
        } else {
            QAbstractItemModel* source = grid.model();
            const int n = grid.rowCount();
            for (int vr = 0; vr < n; ++vr) {
                ++row;
                // The grid's visible row vr is read from model row modelRow(vr), so the sheet
                // follows the grid's order.
                const int mr = grid.modelRow(vr);
                for (size_t c = 0; c < cols.size(); ++c) {
                    const OutColumn& oc = cols[c];
                    if (oc.kind == Kind::Shown)
                        w.cell(row, lxw_col_t(c), grid.cellText(vr, oc.name));
                    else
                        w.cell(row, lxw_col_t(c), source->index(mr, oc.valueIndex).data(Qt::EditRole));
                }
                // Stops at cancel or at the first library error; rowCount was already checked
                // against MaxDataRows.
                if (!progress.advance(row) || w.firstError() != LXW_NO_ERROR)
                    break;
            }
        }
        // Read after the loop: a cancelled export skips close, so the destructor closes into temp
        // and cleanup deletes it.
        cancelled = progress.cancelled();
        if (!cancelled) {
            if (w.firstError() != LXW_NO_ERROR)
                return finish(
                    ErrorEscritura.arg(QDir::toNativeSeparators(finalPath), libraryError(w.firstError())));
            // Shown before close because closing writes the whole file and can take a while.
            progress.saving();
            const lxw_error e = w.close();
            if (e != LXW_NO_ERROR)
                return finish(ErrorEscritura.arg(QDir::toNativeSeparators(finalPath), libraryError(e)));
        }
    } catch (const Failure& f) {
        return finish(f.message);
    } catch (const std::exception& e) {
        // Any other standard exception is reported as a reading error.
        return finish(ErrorLectura.arg(zv::exceptionMessage(e)));
    }
    // Cancelling is reported as information rather than as an error, once the Writer is gone and
    // its file closed.
    if (cancelled) {
        zv::log::info(AvisoCancelado);
        messagePresenter().show({mb::Ok | mb::IconInformation, applicationTitle(), AvisoCancelado});
        return false;
    }
    // An existing file is replaced in one step, only by a complete workbook.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(finalPath).constData()) != 0)
        return finish(ErrorEscritura.arg(QDir::toNativeSeparators(finalPath), systemError(errno)));
    // After the rename the temporary no longer exists under its name, so there is nothing left to
    // remove.
    cleanup.keep = true;
    return true;
}

} // namespace zv::ui
