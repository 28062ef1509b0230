#pragma once

#include "app/U_Autorizacion.h"
#include "app/U_Motores.h"

#include <QString>
#include <QVariant>

class TGlobalC;

namespace data {
class ClientDataSet;
}
namespace db {
class Attachment;
}

// Posting engine of purchases and orders. The program creates it and hands it to the main window,
// which loads its purchase options when a company is opened.
class TGlobalI : public TMotorCompras {
public:
    TGlobalI() = default;

    // A supervisor's authorisation of an operation of the current user (see app/U_Autorizacion).
    static bool AutorizarOperacion(TGlobalC& global, const QString& tituloDialogo, const QString& tituloMarco,
                                   const QString& descripcion, const QString& tipo) {
        return ::AutorizarOperacion(global, tituloDialogo, tituloMarco, descripcion, tipo);
    }

    // Whether a line of the purchase or order `kardexId` uses an inactive article. When one does,
    // the warnings file lists them ("Articulo <code> Inactivo" under "INCONSISTENCIA AL ASENTAR"),
    // "Articulos Inactivos" is shown and the file is opened in the text editor; a file that cannot
    // be made answers false after its message.
    static bool ValidarArticulosInactivos(TGlobalC& global, const QVariant& kardexId);
    // The code of the purchase article whose code is the text, else of the one whose barcode is,
    // else of the one whose barcode is the text left-padded with "0" to 13 characters; empty when
    // none is or the text is empty.
    static QString BuscarArticuloCompra(db::Attachment& base, const QString& codigo);

    // The purchase header dataset of the data module, handed to the engine once it exists.
    void AsignarCompras(const data::ClientDataSet* compras) noexcept { m_compras = compras; }
    // Whether the purchase current in that dataset is posted: its FECASENTAD as the database holds
    // it, read by KARDEXID. False without a dataset or a current stored purchase.
    bool CompraAsentada() const;

private:
    const data::ClientDataSet* m_compras = nullptr;
};
