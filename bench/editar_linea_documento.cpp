// editar_linea_documento: the cost of one line edit does not grow with the document (datasets alone).
// Measured: one edit of a line's quantity (field change with its amount rule, post, running sum) in a
// document of 10,000 lines.
// Baseline: the same edit in a document of 100 lines.
// Goal: at most 3.0. Prints `editar_linea_documento: <ratio>` last.
#include "BenchDoc.h"

namespace {

double perEdit(zv::data::Connection& conn, int lines)
{
    bench::Doc doc(conn);
    doc.buildNew(lines);
    doc.linea["Cantidad"].onChange = [](zv::data::Field& f) {
        auto& ds = f.dataset();
        ds["Importe"].setValue(zv::Currency::product(f.asCurrency(), ds["Precio"].asFloat()));
    };
    doc.linea.moveTo(lines / 2);
    constexpr int kEdits = 2000;
    zv::Currency check;
    const auto t0 = bench::Clock::now();
    for (int i = 0; i < kEdits; ++i) {
        doc.linea.edit();
        doc.linea["Cantidad"].setValue(1 + i % 13);
        doc.linea.post();
        check += doc.linea.aggregate("TotalImporte").value<zv::Currency>();
    }
    const double t = bench::seconds(t0, bench::Clock::now()) / kEdits;
    if (check.isZero())
        std::printf("no sum\n");
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("b3.sqlite");
    bench::createSchema(path);
    zv::data::Connection conn;
    conn.open(bench::sqliteParams(path));
    std::vector<double> small, large;
    for (int i = 0; i < 5; ++i) {
        small.push_back(perEdit(conn, 100));
        large.push_back(perEdit(conn, 10000));
    }
    std::printf("edit in 100 lines: %.2f us, in 10,000 lines: %.2f us\n", bench::median(small) * 1e6,
                bench::median(large) * 1e6);
    std::printf("editar_linea_documento: %.2f\n", bench::median(large) / bench::median(small));
    return 0;
}
