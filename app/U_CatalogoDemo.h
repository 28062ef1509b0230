#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Attachment;
class Transaction;
} // namespace db

// What the demonstration company holds besides its system rows, so that a newcomer can work a
// whole month on it: a chart of accounts, one accounting group naming an account in every one of
// its account columns, two asset groups, an administrative service with its responsible (the
// main warehouse already exists), two locations, a supplier, and three furniture assets in service
// with their balance rows of the first working month and the movement summary by account opening on
// their cost; and in each accounting database the same
// accounts and the company's third parties under the same ids, so that the postings and the
// month's depreciation voucher find every account and third party they name.
namespace UCatalogoDemo {

// The first working month of the demonstration company.
struct TMes {
    int ano;
    int mes;
};

// Fills the company database in one transaction, committed when everything was written.
void Crear(db::Attachment& empresa, const TMes& mes);

// Copies the company's chart of accounts (by code) and its third parties (under the same ids) into
// an accounting database, as the accounting program holds them, in one transaction; its third
// parties' generator is moved past the ids copied.
void CopiarContable(db::Attachment& empresa, db::Attachment& contable);

// The first column of the first row a query of one parameter gives; null when none.
QVariant Buscar(db::Transaction& tr, const QString& sql, const QVariant& valor);

// Inserts a row and gives the id column's value the database returns for it.
QVariant Insertar(db::Transaction& tr, const QString& tabla, const QString& id, const QStringList& columnas,
                  const QVariantList& valores);

// Moves the generator past the highest id of the table, so that the next row the database numbers
// does not meet a row written with its own id.
void AvanzarGenerador(db::Transaction& tr, const QString& generador, const QString& tabla, const QString& id);

// The account codes of the chart, for the tests that look at the postings.
inline const QString CuentaActivo = QStringLiteral("166501");
inline const QString CuentaDepreciacionGasto = QStringLiteral("536006");
inline const QString CuentaDepreciacionAcumulada = QStringLiteral("168506");
// The code of the accounting group and of the service the demonstration assets are in.
inline const QString GrupoContable = QStringLiteral("1665");
inline const QString ServicioAdministracion = QStringLiteral("02");

} // namespace UCatalogoDemo
