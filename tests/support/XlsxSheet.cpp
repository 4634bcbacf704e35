/*
 * Reads a workbook's first worksheet and its style table by piping both archive members out with
 * unzip, then walks each with a streaming XML reader. The styles yield custom format codes by id
 * and, in order, the numFmtId of each cellXfs entry, whose position is what a cell's s attribute
 * refers to. The sheet pass gathers each c element's attributes and text into one XlsxCell, stores
 * it at the closing tag, and grows the row and column counts to cover the largest reference seen.
 * Failures go through ADD_FAILURE and leave ok() false.
 */
#include "tests/support/XlsxSheet.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QVector>
#include <QXmlStreamReader>

namespace zv::test {

namespace {

// ok requires unzip to finish within 60 seconds, exit normally and return code 0; the output is
// returned either way, so callers must check ok.
QByteArray unpack(const QString& path, const QString& member, bool& ok)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
    ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return p.readAllStandardOutput();
}

// "BC12" -> row 11, column 54.
bool parseRef(const QString& ref, int& row, int& column)
{
    int i = 0;
    column = 0;
    // Letters form base 26 with A as 1: for "BC", B gives 2 and then 2*26+3 = 55, which becomes 54
    // once the column is shifted down by one.
    while (i < ref.size() && ref.at(i).isLetter())
        column = column * 26 + (ref.at(i++).toUpper().unicode() - 'A' + 1);
    bool ok = false;
    row = ref.mid(i).toInt(&ok) - 1;
    --column;
    // A reference with no digits, or with digits but no letters (column -1), gives false.
    return ok && column >= 0 && row >= 0;
}

const char* const Builtin[] = {"", "0", "0.00", "#,##0", "#,##0.00"};

} // namespace

XlsxSheet XlsxSheet::read(const QString& path)
{
    XlsxSheet s;
    bool okSheet = false, okStyles = false;
    const QByteArray sheet = unpack(path, QStringLiteral("xl/worksheets/sheet1.xml"), okSheet);
    const QByteArray styles = unpack(path, QStringLiteral("xl/styles.xml"), okStyles);
    // The sheet and the styles are both needed; without either the test fails and the sheet stays
    // empty.
    if (!okSheet || !okStyles) {
        ADD_FAILURE() << "cannot unpack " << path.toStdString();
        return s;
    }

    QMap<int, QString> numFmts;
    QVector<int> xfFormats;
    {
        QXmlStreamReader x(styles);
        bool inCellXfs = false;
        // xf elements also appear outside cellXfs, so only those inside it are counted, keeping
        // each index equal to a cell's s value.
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"numFmt")
                numFmts.insert(x.attributes().value("numFmtId").toInt(),
                               x.attributes().value("formatCode").toString());
            else if (x.isStartElement() && x.name() == u"cellXfs")
                inCellXfs = true;
            else if (x.isEndElement() && x.name() == u"cellXfs")
                inCellXfs = false;
            else if (inCellXfs && x.isStartElement() && x.name() == u"xf")
                xfFormats << x.attributes().value("numFmtId").toInt();
        }
    }
    // A custom code wins, then the built-in table for ids 0 to 4, otherwise the id itself as text:
    // an xf with numFmtId 14 and no numFmt entry gives "14".
    const auto formatOf = [&](int style) -> QString {
        if (style < 0 || style >= xfFormats.size())
            return {};
        const int id = xfFormats[style];
        if (numFmts.contains(id))
            return numFmts.value(id);
        return id < int(std::size(Builtin)) ? QString::fromLatin1(Builtin[id]) : QString::number(id);
    };

    QXmlStreamReader x(sheet);
    XlsxCell current;
    int r = 0, c = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"c") {
            current = {};
            current.exists = true;
            parseRef(x.attributes().value("r").toString(), r, c);
            current.type = x.attributes().value("t").toString();
            // A cell without an s attribute takes style 0.
            current.format =
                formatOf(x.attributes().hasAttribute("s") ? x.attributes().value("s").toInt() : 0);
        } else if (x.isStartElement() && x.name() == u"f") {
            current.formula = true;
        } else if (x.isStartElement() && (x.name() == u"v" || x.name() == u"t")) {
            // Text is appended, so the several t runs of a rich inline string join up; for type
            // "s" the value stays the shared-string index, since sharedStrings.xml is never read.
            current.value += x.readElementText();
        } else if (x.isEndElement() && x.name() == u"c") {
            // A repeated reference overwrites the earlier cell.
            s.cells_.insert({r, c}, current);
            s.rows_ = std::max(s.rows_, r + 1);
            s.columns_ = std::max(s.columns_, c + 1);
        }
    }
    // Cells parsed before the error stay in the sheet, but ok() remains false.
    if (x.hasError()) {
        ADD_FAILURE() << "bad sheet XML: " << x.errorString().toStdString();
        return s;
    }
    s.ok_ = true;
    return s;
}

// Every row is columnCount() wide; missing cells give empty strings.
QStringList XlsxSheet::row(int r) const
{
    QStringList out;
    for (int c = 0; c < columns_; ++c)
        out << text(r, c);
    return out;
}

bool XlsxSheet::anyFormula() const
{
    for (const auto& cell : cells_)
        if (cell.formula)
            return true;
    return false;
}

} // namespace zv::test
