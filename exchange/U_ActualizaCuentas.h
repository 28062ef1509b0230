#pragma once

#include <QString>

class TGlobalC;

// How a recoding of the chart of accounts ended, for its dialog.
enum class TFinRecodificacion {
    Detenida,        // a message said why; nothing changed
    FraseIncorrecta, // the confirmation phrase was not typed exactly
    Terminada        // the run went through, with or without warnings
};

// The confirmation phrase of the recoding.
inline const QString kFraseRecodificacion = QStringLiteral("GXGEQ MPNWBK CJ IRSDTJNW NDNPIAJ JOHNJQZKGP QAPBTWF");

// Renumbers and renames the chart of accounts from the first sheet of the workbook: column A the
// current code, B the new code, C the new name, from row 1. Every account's code is kept in
// CODIGOANT; an account given the new code of one renumbered before it is merged into that one (its
// references moved, its row deleted); accounts the sheet does not renumber keep their code. The run
// is one transaction of the company database with each row under a savepoint of its own: a refused
// row is undone alone and written to the warnings file, and an unexpected failure leaves every
// code as it was. Its audit row follows the commit.
TFinRecodificacion ActualizarCodigosContables(TGlobalC& global, const QString& ruta);
