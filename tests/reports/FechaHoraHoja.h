#pragma once

#include <QDate>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

// The date and time headings of a report sheet, the same whatever the machine's language: today as
// "FECHA dd/mm/yyyy" and the time as "HORA hh:mm:ss" on a 24-hour clock.
inline void EsperarFechaHoraHoja(const QString& fecha, const QString& hora) {
    EXPECT_EQ(fecha, QStringLiteral("FECHA ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    const QRegularExpression forma(QStringLiteral("^HORA ([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$"));
    EXPECT_TRUE(forma.match(hora).hasMatch()) << hora.toStdString();
}
