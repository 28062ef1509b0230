#pragma once

#include <QDate>
#include <QString>

namespace db {
class Attachment;
}

// What the demonstration company holds besides its system rows, so that a newcomer can work a
// whole month on it: a chart of accounts, one accounting group naming an account in every one of
// its account columns, two asset groups, an administrative service with its responsible (the
// main warehouse already exists), two locations, a supplier, and three furniture assets in service
// with their balance rows of the first working month and the movement summary by account opening on
// their cost; and in the accounting database the same
// accounts and the company's third parties under the same ids, so that the postings and the
// month's depreciation voucher find every account and third party they name.
namespace UCatalogoDemo {

// The first working month of the demonstration company.
struct TMes {
    int ano;
    int mes;
};

// Fills both databases; one transaction on each, committed when everything was written.
void Crear(db::Attachment& empresa, db::Attachment& contable, const TMes& mes);

// The account codes of the chart, for the tests that look at the postings.
inline const QString CuentaActivo = QStringLiteral("166501");
inline const QString CuentaDepreciacionGasto = QStringLiteral("536006");
inline const QString CuentaDepreciacionAcumulada = QStringLiteral("168506");
// The code of the accounting group and of the service the demonstration assets are in.
inline const QString GrupoContable = QStringLiteral("1665");
inline const QString ServicioAdministracion = QStringLiteral("02");

} // namespace UCatalogoDemo
