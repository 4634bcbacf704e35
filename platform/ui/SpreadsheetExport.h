#pragma once
// A grid's whole list as an XLSX workbook: every row under the grid's find text, filters and order
// (a server-mode list is read in full from the server, not the pages it holds), the visible columns
// in display order under their captions, each cell with its type (numbers, money, dates, Booleans;
// text always as text, so a value such as "=1+1" is never a formula).
//
//   if (zv::ui::exportarHojaCalculo(this, *grdEntregas, ruta))
//       QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
//
// Long exports show a progress dialog with a cancel button. The workbook is written beside `ruta`
// under a temporary name and renamed over it at the end, so a cancelled or failed export leaves no
// partial file and an existing file is replaced only by a complete one.
#include <QString>

class QWidget;

namespace zv::ui {

class DataGrid;

// False when cancelled or failed; the reason is shown through the message presenter.
bool exportarHojaCalculo(QWidget* parent, DataGrid& grid, const QString& ruta);

} // namespace zv::ui
