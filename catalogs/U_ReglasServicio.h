#pragma once

#include "app/U_ReglasCatalogo.h"

#include <QVariant>

class TDatosAc;
class TGlobalC;

// The record rules of the services (TDatosAc.TServicio), edited only through the services window,
// whose code boxes they read: after the code and the name, the save turns the codes of the
// functional unit, the responsible, the voucher third party, the group and the two exclusion
// accounts into ids, and refuses a change of the warehouse flag or kind of a service that a
// movement document names. The rest (system row, rights, generic insert, audit rows once the
// change is stored, refused apply) is the catalogues' own.
class TReglasServicio : public TReglasCatalogo {
public:
    TReglasServicio(TDatosAc& datos, TGlobalC& global);

    // `Responsable`: the name of the responsible third party, empty when there is none.
    void TServicioCalcFields(data::ClientDataSet& ds);

protected:
    void ValidarGrabar() override;

private:
    QString Caja(const QString& caja) const;
    // The id of the row whose `llave` is the code, null when none is.
    QVariant Id(const QString& codigo, const QString& tabla, const QString& id, const QString& llave) const;
    // The third party of a box: by its code, else by its tax number; refused with the message
    // when neither finds one. A box that still shows the tax number of the record's third party
    // keeps that third party.
    QVariant Tercero(const QString& caja, const QString& columna, const QString& mensaje) const;
    // An exclusion account of the chart, refused when the chart lacks it; null for an empty box.
    QVariant Cuenta(const QString& caja) const;
    // The warehouse flag and kind of a service named by a movement document stay as stored.
    void ValidarBodega() const;

    TGlobalC& m_global;
};

// The services and their groups.
TConfigCatalogo ConfigServicio();
TConfigCatalogo ConfigGrupoSer();

// The rules of the services and of the service groups, installed once on the datasets of TDatosAc,
// which keeps them as long as it lives.
struct TReglasServicios {
    TReglasServicio& Servicio;
    TReglasCatalogo& GrupoSer;
};
TReglasServicios InstalarReglasServicios(TDatosAc& datos, TGlobalC& global);
