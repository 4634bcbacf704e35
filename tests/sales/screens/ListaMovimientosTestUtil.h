#pragma once
// What the tests of the two list screens share: their fixture, the report's dialogs answered as a
// person would, a row picked and a bar button pressed with the mouse, and the texts of the boxes shown.
#include "platform/data/ServerListModel.h"
#include "platform/report/Export.h"
#include "platform/ui/DataGrid.h"
#include "sales/screens/fListaMovimientos.h"
#include "tests/sales/data/dZarvekPedidosFixture.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPrinter>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <memory>

namespace zv::test {

// Prints to a PDF file and saves PDFs where the test says.
class DialogosReporte : public zv::report::ReportDialogs {
public:
    DialogosReporte() { zv::report::setReportDialogs(this); }
    ~DialogosReporte() override { zv::report::setReportDialogs(nullptr); }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return saveTo; }
    bool print(QPrinter& printer, int, QWidget*) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printTo);
        return !printTo.isEmpty();
    }
    QString printTo;
    QString saveTo;
};

// The key of the document the list shows on row AFila, counted as the user sees the rows.
inline qint64 claveEnVista(const TfrmListaMovimientos& APantalla, int AFila)
{
    return APantalla.Modelo()->keyAt(APantalla.Grid()->modelRow(AFila)).toLongLong();
}

// A click on the row of the document AID in the column AColumna; false when the list does not show it.
inline bool enfocarFila(TfrmListaMovimientos& APantalla, qint64 AID, const char* AColumna)
{
    QTableView* vista = APantalla.Grid()->view();
    for (int i = 0; i < vista->model()->rowCount(); ++i)
        if (claveEnVista(APantalla, i) == AID) {
            const int c = APantalla.Grid()->modelColumn(QLatin1String(AColumna));
            QTest::mouseClick(vista->viewport(), Qt::LeftButton, {},
                              vista->visualRect(vista->model()->index(i, c)).center());
            return APantalla.IDFocused() == AID;
        }
    return false;
}

// Presses a shown, enabled bar button with the mouse.
inline void clicBoton(QWidget& APantalla, const char* ANombre)
{
    auto* b = APantalla.findChild<QAbstractButton*>(QLatin1String(ANombre));
    ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << ANombre;
    QTest::mouseClick(b, Qt::LeftButton);
}

inline QStringList textosDe(const RecordingPresenter& ACajas)
{
    QStringList r;
    for (const auto& b : ACajas.shown)
        r << b.text;
    return r;
}

// A list screen over the sales data module, which its editors reach as the host's global one; the
// screen goes before the module.
template <typename TPantalla> class ListaMovimientosFixture : public dZarvekPedidosFixture {
public:
    void SetUp() override
    {
        dZarvekPedidosFixture::SetUp();
        dmZarvek = dm.get();
    }
    void TearDown() override
    {
        pantalla.reset();
        dmZarvek = nullptr;
        dZarvekPedidosFixture::TearDown();
    }
    QTableView* vista() const { return pantalla->Grid()->view(); }
    zv::data::ServerListModel* modelo() const { return pantalla->Modelo(); }
    QList<qint64> folios() const
    {
        QList<qint64> r;
        for (int i = 0; i < modelo()->rowCount(); ++i)
            r << modelo()->valueAt(i, "Folio").toLongLong();
        std::sort(r.begin(), r.end());
        return r;
    }
    void clic(const char* ABoton) { clicBoton(*pantalla, ABoton); }
    QStringList textos() const { return textosDe(boxes); }

    std::unique_ptr<TPantalla> pantalla;
};

} // namespace zv::test
