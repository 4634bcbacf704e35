#pragma once
#include "platform/data/Currency.h"

#include <QString>
#include <QStringList>
#include <QUuid>

// Small text operations shared by the maker's module libraries. Stateless: use the global KavroStrings.
// Upper- and lower-casing here change only the letters A to Z.
class TKavroStrings {
public:
    constexpr TKavroStrings() = default;

    // Spreadsheet column name: 1 "A", 26 "Z", 27 "AA", 703 "AAA"; empty for 0 and below.
    QString AlphaBase(int Num) const;
    // The inverse, without checking the characters.
    int AlphaBase(const QString& s) const;

    // Amounts in words for documents; always true.
    // Cents rounded to hundredths (half to even); .995 and above carry into the integer part.
    bool CantidadLetra(zv::Currency ACantidad, QString& ACantidadLetra) const;
    // Cents truncated; no cents give "00" only with ADobleCero.
    bool CantidadLetra(zv::Currency ACantidad, QString& ACantidadLetra, bool ADobleCero) const;
    // Cents truncated, always two digits, with the caller's currency texts.
    bool CantidadLetra(zv::Currency ACantidad, QString& ACantidadLetra, const QString& AMoneda1,
                       const QString& AMoneda2, bool ADobleCero) const;

    QString CapitalCase(const QString& ACadena) const;
    // Padded to ACantidad characters, after the text with AFinal, before it otherwise; never shortened.
    QString Ceros(const QString& ACadena, int ACantidad, bool AFinal) const;
    QString Espacios(const QString& ACadena, int ACantidad, bool AFinal) const;
    // "#FF00AA" gives "FF00AA"; a text not starting with '#' is returned unchanged.
    QString CheckHexForHash(const QString& col) const;
    bool IsEMail(const QString& EMail) const;
    // Braced, upper-case, 38 characters; 36 without the braces.
    QString NewGUID(bool ARemoveBrackets) const;
    // Non-overlapping occurrences, from the left; 0 for an empty Substring.
    int Ocurrencias(const QString& Substring, const QString& Text) const;
    // Index from 0 of the first element equal to AElemento; -1 when none is.
    int PosicionArray(const QStringList& ALista, const QString& AElemento) const;
    // Removes AQuitar until none is left, including occurrences a removal forms.
    QString QuitarCaracter(const QString& ACadena, const QString& AQuitar) const;
    QString Repetir(QChar ACadena, int ACantidad) const;
    QString Repetir(const QString& ACadena, int ACantidad) const;
    // Only the braced 38-character form converts.
    bool TryStringToGUID(const QString& S, QUuid& GUID) const;
};

extern const TKavroStrings KavroStrings;
