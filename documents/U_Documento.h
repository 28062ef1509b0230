#pragma once

#include "documents/U_ArchivosAdjuntos.h"
#include "documents/U_TiposMov.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace interaction {
class View;
}

// What a document form gives the record rules of its kind while it is open: its boxes (the number
// EdCampo1, the date DBFecha, the line's asset EdArticulo, the search EdBuscar, the list DBGdDatos
// and the kind's own code boxes), whether its list of headers shows, its refreshes and the return
// of the focus to the form. Nothing of it is called while the form is closed (no view).
struct TVentanaDocumento {
    interaction::View* Vista = nullptr;
    std::function<bool()> ListaVisible;
    // The header's code boxes and names from the current header, and the line's from its line.
    std::function<void()> ActualizaLookup;
    std::function<void()> ActualizaLookupDe;
    // The document's total stored from its lines and the header refreshed (the form calls
    // TDatosDocumentos::ActualizarTotal).
    std::function<bool(const QString& transaId)> ActualizarTot;
    std::function<void()> Enfocar;
    // Whether the form's check box of that name is ticked.
    std::function<bool(const QString& caja)> Marcada;
    // The full path of the file picked for the header's attachment in this edit; empty when none.
    // Cleared once the save has stored it.
    QString ArchivoElegido;
    // Whether a box of the form is shown (the line grid DBGdDatosDe, its search box EdBuscarDe).
    std::function<bool(const QString& caja)> Visible;
    // The position chosen in a list of the form (the exit's kinds, cmbtiposal); -1 for none or
    // when the form does not say.
    std::function<int(const QString& caja)> Posicion;
};

// One kind's header dataset over TRANSA and line dataset over DETRANSA, the lines following the
// current header by TRANSAID, with their data sources; the record rules are the datasets' events.
// The kind's own checks go where the shared steps leave room for them; each shows its message
// through the interaction service and throws data::Abort to refuse.
struct TDocumento {
    TDocumento(db::Attachment& base, const TTipoDocumento& tipo);
    TDocumento(const TDocumento&) = delete;
    TDocumento& operator=(const TDocumento&) = delete;

    const TTipoDocumento& Tipo;
    data::ClientDataSet Cabecera;
    data::ClientDataSet Lineas;
    data::DataSource DCabecera{&Cabecera};
    data::DataSource DLineas{&Lineas};
    TVentanaDocumento Ventana;

    // Between the number and the date checks of the header (the first checks of DE and UB).
    std::function<void(data::ClientDataSet&)> ChequeosIniciales;
    // After the header's period columns are set, before it is stored.
    std::function<void(data::ClientDataSet&)> ChequeosCabecera;
    // After the line's asset is known, before the user's groups are checked; given the asset's id.
    std::function<void(data::ClientDataSet&, const QString& matId)> ChequeosArticulo;
    // After the line's asset is known and allowed, before MATID is set; given the asset's id.
    std::function<void(data::ClientDataSet&, const QString& matId)> ChequeosLinea;
    // The header's attachment work prepared by its checks, done once the database has accepted
    // the save and dropped when it is refused.
    TCambioArchivo CambioArchivo;
    // The names the header shows beside its ids, and those a line shows besides its asset's.
    std::function<void(data::ClientDataSet&)> CalculosCabecera;
    std::function<void(data::ClientDataSet&)> CalculosLinea;
    // The box where the line's asset is typed.
    QString CajaArticulo = QStringLiteral("EdArticulo");

    // Filled by the deletion's confirmation for the audit row written once it is applied.
    QString NumeroBorrado;
    QString ArticuloBorrado;
};

// The component rows of one entry line (DEENTRADAACTCOMP), into which the line is distributed in
// the form "Distribuir por Componentes" before the entry is posted; the rules are its events.
struct TComponentesEntrada {
    explicit TComponentesEntrada(db::Attachment& base) : Datos(base) {}
    data::ClientDataSet Datos;
    data::DataSource Fuente{&Datos};
    // The component form while it is open (its ComboEstado, CMBDEPRE and DBcodigoact), the entry
    // line it was opened for and its return of the focus.
    interaction::View* Vista = nullptr;
    QVariant IdDetalle;
    std::function<void()> Enfocar;
};
