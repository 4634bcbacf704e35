#pragma once
// Reads back the first sheet of an XLSX workbook for tests: each cell's type, shown format and
// text, unpacked with `unzip -p` (installed by scripts/setup).
//
//   const auto sheet = zv::test::XlsxSheet::read(path);
//   EXPECT_EQ(sheet.text(0, 0), "Folio");
//   EXPECT_EQ(sheet.cell(1, 3).format, "dd/mm/yyyy");
#include <QMap>
#include <QString>
#include <QStringList>

namespace zv::test {

struct XlsxCell {
    QString type;   // the cell's t attribute: "inlineStr", "s", "b", "str", or empty for a number
    QString value;  // the number as written, the string, or "1"/"0"
    QString format; // the number format's code; empty for the general format
    bool formula = false;
    bool exists = false;
};

class XlsxSheet {
public:
    // Fails the calling test (and returns an empty sheet) when the file cannot be read.
    static XlsxSheet read(const QString& path);

    // Rows and columns from 0; a missing cell has exists == false.
    XlsxCell cell(int row, int column) const { return cells_.value({row, column}); }
    QString text(int row, int column) const { return cell(row, column).value; }
    QStringList row(int r) const;
    int rowCount() const { return rows_; }
    int columnCount() const { return columns_; }
    bool anyFormula() const;
    bool ok() const { return ok_; }

private:
    QMap<QPair<int, int>, XlsxCell> cells_;
    int rows_ = 0;
    int columns_ = 0;
    bool ok_ = false;
};

} // namespace zv::test
