#pragma once
#include "platform/os/Error.h"

#include <QChar>
#include <QString>

ZV_DECLARE_EXCEPTION(EConvertError, zv::Exception);

// Spells a number in Spanish words, as printed on cheques, invoices and receipts: masculine or feminine
// forms, a currency word after the integer part and a word after the cents.
class TLetras {
public:
    TLetras() = default;

    double Numero() const { return FNumero; }
    void SetNumero(double v) { FNumero = v; }
    bool Masculino() const { return FMasculino; }
    void SetMasculino(bool v) { FMasculino = v; }
    // The character after which Centimos finds the cents; the number is always formatted with '.'.
    QChar Separador() const { return FSeparador; }
    void SetSeparador(QChar v) { FSeparador = v; }
    const QString& Moneda() const { return FMoneda; }
    void SetMoneda(const QString& v) { FMoneda = v; }
    const QString& Centavos() const { return FCentavos; }
    void SetCentavos(const QString& v) { FCentavos = v; }

    // The whole amount in words. Replaces Numero by its absolute value. Cents that round to a whole unit
    // carry into the integer part (1.999 reads as two).
    QString AsString();
    // The cents in words followed by Moneda; empty for no cents. Raises EConvertError when Separador is not
    // in the two-decimal text of Numero or is not followed by two digits.
    QString Centimos();

private:
    double FNumero = 0;
    bool FMasculino = true;
    QChar FSeparador = u'.';
    QString FMoneda;
    QString FCentavos;
};

namespace zv::texto {
// Lower-cases only A to Z: accented letters keep their case.
QString lowerAZ(const QString& s);
// Upper-cases only a to z.
QString upperAZ(const QString& s);
} // namespace zv::texto
