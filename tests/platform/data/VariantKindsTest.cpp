/*
 * Checks that zv::data::isInteger counts every built-in whole-number width, signed or unsigned, as
 * an integer, and rejects bool, the three char types, floating point, text, bytes, date types, the
 * currency type and an empty variant. Each row asks both overloads, the one taking the QVariant
 * and the one taking only its metatype, so the two must agree. An empty QVariant has an invalid
 * metatype, and that must also answer false.
 */
#include "platform/data/VariantKinds.h"

#include "platform/data/Currency.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

// One answer for every layer: binding, formatting, exporting and reading a setting all ask this.
TEST(VariantKinds, WholeNumbersOfEveryWidthAndSignAreIntegersAndNothingElseIs)
{
    const struct {
        const char* tipo;
        QVariant valor;
        bool entero;
    } casos[] = {
        {"short", QVariant::fromValue(short(-3)), true},
        {"unsigned short", QVariant::fromValue(ushort(3)), true},
        {"int", QVariant(int(-7)), true},
        {"unsigned int", QVariant(uint(7)), true},
        {"long", QVariant::fromValue(long(-9)), true},
        {"unsigned long", QVariant::fromValue(ulong(9)), true},
        {"long long", QVariant(qlonglong(-1)), true},
        {"unsigned long long", QVariant(qulonglong(1)), true},
        {"bool", QVariant(true), false},
        {"char", QVariant::fromValue(char('1')), false},
        {"signed char", QVariant::fromValue(static_cast<signed char>(1)), false},
        {"unsigned char", QVariant::fromValue(static_cast<unsigned char>(1)), false},
        {"double", QVariant(1.0), false},
        {"float", QVariant(1.0f), false},
        {"texto", QVariant(QStringLiteral("12")), false},
        {"bytes", QVariant(QByteArray("12")), false},
        {"fecha", QVariant(QDate(2026, 1, 2)), false},
        {"fecha y hora", QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4))), false},
        {"importe", QVariant::fromValue(zv::Currency::fromInt(12)), false},
        {"vacío", QVariant(), false},
    };
    for (const auto& c : casos) {
        // The type's name follows each check, so a failure says which row broke.
        EXPECT_EQ(zv::data::isInteger(c.valor), c.entero) << c.tipo;
        EXPECT_EQ(zv::data::isInteger(c.valor.metaType()), c.entero) << c.tipo;
    }
}
