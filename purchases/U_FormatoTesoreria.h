#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace db {
class Attachment;
class Statement;
class Transaction;
} // namespace db

// The treasury documents this system writes into the sibling product's database: a payable
// (DOCUMENTO, TIPOIE "E") with its instalments (DEDOCUM), and the link of a document that pays a
// purchase's additional costs (DOCUMENTOSELF). Every id given here is already that database's own.

// What identifies a payable there.
struct TClaveTesoreria {
    QVariant sucId;
    QString codComp, codPrefijo, numero;
};

// One DOCUMENTO row. Amounts are written rounded to cents, FACTORCONV as it is, dates without
// their time.
struct TDocumentoTesoreria {
    TClaveTesoreria clave;
    QVariant terId;
    QString detalle;
    double valor = 0; // VALOR, NETO, SALDO and VRINICIAL
    QString periodo, nroFacProv;
    QDateTime fecha, fecVence;
    QDate fecAsent = QDate::currentDate();
    QVariant areadId, cenId, vendedor;
    double vrBase = 0;
    double factorConv = 1;
    // Columns only some documents write: a column left unset is not written at all.
    std::optional<QVariant> clasDoc, fecServ, concarId, despacharA, nroCuotas, cuotaIni;
};

// One DEDOCUM row: VALOR, SALVAL and VALORINI are the value (rounded to cents), VRBASE the base as
// given; interest, withholding and prompt-payment discounts 0, their dates null.
struct TCuotaTesoreria {
    QString item; // "001" upwards
    QVariant concId;
    QDateTime fecVence;
    double valor = 0;
    double vrBase = 0;
    QVariant areadId;
};

// The writer, its statements prepared once on the sibling database and run in the transaction
// given. Database errors reach the caller.
class TFormatoTesoreria {
public:
    TFormatoTesoreria(db::Attachment& base, db::Transaction& transaccion);
    ~TFormatoTesoreria();
    TFormatoTesoreria(const TFormatoTesoreria&) = delete;
    TFormatoTesoreria& operator=(const TFormatoTesoreria&) = delete;

    // Whether a payable of that key is there.
    bool Existe(const TClaveTesoreria& clave);
    // Inserts the document and answers the DOCUID the database gave it.
    QVariant InsertarDocumento(const TDocumentoTesoreria& documento);
    void InsertarCuota(const QVariant& docuId, const TCuotaTesoreria& cuota);
    // Records that the document pays the additional costs of the purchase `kardexId`.
    void VincularCostosAdicionales(const QVariant& docuId, const QVariant& kardexId);
    // Deletes the payable of that key with its instalments; a receipt paid against one of them
    // makes the database refuse.
    void Borrar(const TClaveTesoreria& clave);

private:
    db::Statement& Sentencia(std::unique_ptr<db::Statement>& s, const char* sql);

    db::Attachment& m_base;
    db::Transaction& m_transaccion;
    std::unique_ptr<db::Statement> m_existe, m_cuota, m_vinculo, m_borrar;
};
