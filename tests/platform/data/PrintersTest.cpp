/*
 * Checks the GoogleTest printers for Qt values and zv::Currency, so a failed assertion shows
 * readable text. A QString prints quoted with C-style escapes, and a null QString, an empty
 * QVariant and an invalid QDate print as constructor-like names. A QVariant prints its type name
 * and then its value. Currency prints as its own toString(), and dates and times print in ISO form
 * with milliseconds, with UTC marked by "Z".
 */
#include "platform/data/Currency.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

namespace {

// A failed comparison prints these values as text (the printers are in every test program).
TEST(Printers, QtValuesAndMoneyPrintAsText)
{
    using ::testing::PrintToString;
    EXPECT_EQ(PrintToString(QStringLiteral("Razón \"social\"\n")), "\"Razón \\\"social\\\"\\n\"");
    EXPECT_EQ(PrintToString(QString()), "QString()");
    EXPECT_EQ(PrintToString(QStringList{"a", "b"}), "{ \"a\", \"b\" }");
    EXPECT_EQ(PrintToString(QVariant()), "QVariant()");
    EXPECT_EQ(PrintToString(QVariant(QStringLiteral("x"))), "QVariant(QString, \"x\")");
    EXPECT_EQ(PrintToString(QVariant(42)), "QVariant(int, 42)");
    // A Currency held in a QVariant prints under the type name "zv::Currency", followed by the
    // Currency printer's own output.
    EXPECT_EQ(PrintToString(QVariant::fromValue(zv::Currency::fromText("12.5"))),
              "QVariant(zv::Currency, " + PrintToString(zv::Currency::fromText("12.5")) + ")");
    EXPECT_EQ(PrintToString(zv::Currency::fromText("12.5")),
              zv::Currency::fromText("12.5").toString().toStdString());
    EXPECT_EQ(PrintToString(QDate(2026, 3, 9)), "2026-03-09");
    EXPECT_EQ(PrintToString(QDate()), "QDate(invalid)");
    EXPECT_EQ(PrintToString(QTime(8, 5, 1, 20)), "08:05:01.020");
    EXPECT_EQ(PrintToString(QDateTime(QDate(2026, 3, 9), QTime(8, 5), Qt::UTC)), "2026-03-09T08:05:00.000Z");
}

} // namespace
