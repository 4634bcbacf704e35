#pragma once
#include <QTranslator>

class QFileDialog;

namespace zv::ui {

// Qt's own texts (standard dialogs, context menus) in Spanish as Mexico writes it: Qt's Spanish
// translation file, with the texts Qt 6 left out of it filled in from a table of our own and Spain's
// words ("fichero") given Mexico's ("archivo").
class SpanishTranslator : public QTranslator {
public:
    // Qt's Spanish translation file (qtbase_es.qm); false when it cannot be read.
    bool loadQtTranslation(const QString& file);
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// The dates a file dialog lists, in the module's own Spanish (Mexico) form whatever the
// workstation's locale ("17-dic-2026 05:10 p.m.").
void localizeFileDialog(QFileDialog& dialog);

} // namespace zv::ui
