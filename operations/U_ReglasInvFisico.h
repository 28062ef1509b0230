#pragma once

#include <QString>

#include <functional>

class TDatosAc;
class TGlobalC;

namespace data {
class ClientDataSet;
struct UpdateError;
} // namespace data
namespace interaction {
class View;
}

// What the count window gives the record rules of the physical counts while it is open: its view
// (the boxes EdCampo1, EdFecha, EdServicio, EdResponsable, EdArticulo, cmbEstado and the list
// DBGdDatos, read and set by their object names, and the focus), whether its header list shows
// and whether it shows one count (document mode), its refills of the boxes and its navigators'
// cancel and refresh. The window sets it when it is created and clears it when it goes; nothing of
// it is called while no window is set.
struct TVentanaInvFisico {
    interaction::View* Vista = nullptr;
    std::function<bool()> ListaVisible;
    std::function<bool()> EnDocumento;
    // The service and responsible boxes from the current count; the asset box and condition from
    // the current line.
    std::function<void()> ActualizaLookup;
    std::function<void()> ActualizaLookupDe;
    // The header navigator's Refresh and the focus on the header list.
    std::function<void()> RefrescarCabecera;
    std::function<void()> EnfocarLista;

    static inline const QString CajaNumero = QStringLiteral("EdCampo1");
    static inline const QString CajaFecha = QStringLiteral("EdFecha");
    static inline const QString CajaServicio = QStringLiteral("EdServicio");
    static inline const QString CajaResponsable = QStringLiteral("EdResponsable");
    static inline const QString CajaArticulo = QStringLiteral("EdArticulo");
    static inline const QString ListaEstado = QStringLiteral("cmbEstado");
};

// The conditions of a count line: "B" Bueno, "R" Regular, "M" Malo; any other stored value reads
// as "Malo".
QString NombreEstado(const QString& estado);
QString CodigoEstado(const QString& nombre);

// The header statement of the count window and of the reopening after an insert: every count with
// its service's code and its responsible's name.
extern const QString kConsultaInvFisico;

// The record rules of the physical counts, installed on TDatosAc.TInvFisico (before post, before
// edit, before delete, after scroll) and TDatosAc.TDInvFisico (new record, before and after post,
// before and after delete, update error, calculated fields) when created and kept as long as the
// datasets. A new count is stored with its counter in one transaction, its number being the one
// kept or typed; a changed count is written by the generic update. The audit rows follow what the
// database accepted.
class TReglasInvFisico {
public:
    TReglasInvFisico(TDatosAc& datos, TGlobalC& global);
    // The handlers go with the rules.
    ~TReglasInvFisico();
    TReglasInvFisico(const TReglasInvFisico&) = delete;
    TReglasInvFisico& operator=(const TReglasInvFisico&) = delete;

    TVentanaInvFisico Ventana;

    void TInvFisicoBeforePost(data::ClientDataSet& ds);
    // The changed count written by the generic update, the dataset's pending change then cancelled
    // and its rows read again: the last step of a change's save.
    void TInvFisicoAfterPost(data::ClientDataSet& ds);
    void TInvFisicoBeforeEdit(data::ClientDataSet& ds);
    void TInvFisicoBeforeDelete(data::ClientDataSet& ds);
    void TInvFisicoAfterScroll(data::ClientDataSet& ds);
    void TDInvFisicoNewRecord(data::ClientDataSet& ds);
    void TDInvFisicoBeforePost(data::ClientDataSet& ds);
    void TDInvFisicoAfterPost(data::ClientDataSet& ds);
    void TDInvFisicoBeforeDelete(data::ClientDataSet& ds);
    void TDInvFisicoAfterDelete(data::ClientDataSet& ds);
    void TDInvFisicoUpdateError(data::ClientDataSet& ds, data::UpdateError& e);
    void TDInvFisicoCalcFields(data::ClientDataSet& ds);

private:
    [[noreturn]] void Rechazar(const QString& mensaje, const QString& caja) const;
    QString Caja(const QString& nombre) const;
    void InsertarInvFisico(data::ClientDataSet& ds);

    TDatosAc& m_datos;
    TGlobalC& m_global;
    // The number of the count whose line is being deleted, for its audit row once it is applied.
    QString m_numeroBorrado;
};
