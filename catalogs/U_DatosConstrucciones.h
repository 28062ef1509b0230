#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class TGlobalC;

// The constructions in progress that the accounting program keeps in the accounting database of
// the working year, read into the shared dataset QContable1 of the connections module and never
// written. Only constructions whose account exists in the accounting chart are ever read. Each
// reading first reaches the accounting database (AlcanzarContable); when it cannot be reached, or
// the reading fails (the database's own text shown), nothing is read and the answer is false.
namespace UDatosConstrucciones {

// Every construction, ordered by its code.
bool Abrir(TGlobalC& global);
// The liquidated ones only, ordered by their code.
bool AbrirLiquidadas(TGlobalC& global);
// Those dated from `desde` to `hasta`, both included, and with the code given when it is not empty.
bool AbrirRango(TGlobalC& global, const QDate& desde, const QDate& hasta, const QString& codigo);

// The report of the constructions dated between the two dates typed (day first), with the code
// given when it is not empty, previewed with the company's name and tax number and the range as
// typed. A refused date shows its message; the answer is the box it is about, empty otherwise.
QString Imprimir(TGlobalC& global, const QString& desde, const QString& hasta, const QString& codigo);
// The liquidated constructions offered in the selection list; the code chosen, empty when none.
QString ElegirLiquidada(TGlobalC& global);

// The code and name of the accounting chart's account with that id; empty when there is none.
struct TCuenta {
    QString codigo, nombre;
};
TCuenta Cuenta(TGlobalC& global, const QVariant& pucid);

} // namespace UDatosConstrucciones
