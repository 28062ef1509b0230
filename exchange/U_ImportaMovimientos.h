#pragma once

#include <QString>

class TGlobalC;

// The eight kinds of movement document a sheet may hold.
enum class TTipoImportacion {
    Ninguno,
    Salidas,         // SA
    Reintegros,      // RE
    Traslados,       // TR
    TrasladosBodega, // TB
    ValorDeter,      // VD
    Entradas,        // EN
    Reclasificacion, // CG
    Avaluo           // AV
};

// The document code (TIPOMOV) of a kind; "" for none.
QString CodigoTipoImportacion(TTipoImportacion tipo);

// The mass movement import: every header row of the workbook's active sheet becomes one pending
// movement document of the kind with the lines below it, the whole sheet in one transaction (see
// ImportarHoja). Documents are numbered from the kind's counter with prefix "00" in the run's
// transaction (valuations take prefix and number from the sheet and leave the counter at the last
// one written); MES is the month of the document's date. With no kind nothing is read. A first
// row whose date column holds a word and no cell a digit is a title row and is skipped; dates are
// read day first (dd/mm/aaaa, as the messages ask); an asset may stand on one line of a document
// only, and an amount must be finite with at most thirteen whole digits.
void ImportarMovimientos(TGlobalC& global, const QString& ruta, TTipoImportacion tipo);
