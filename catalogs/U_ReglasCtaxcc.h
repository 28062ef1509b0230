#pragma once

#include "app/U_ReglasCatalogo.h"

#include <QVariant>

class TDatosAc;
class TGlobalC;

// The record rules of the depreciation accounts of one accounting group by functional unit
// (TDatosAc.TCtaxcc), edited only through their window, whose unit and account boxes they read:
// the unit must exist and the group hold no other row of it, the account must exist. The rest
// (generic insert keyed by the group, audit rows once the change is stored, refused apply and
// delete) is the catalogues' own; no right is asked for.
class TReglasCtaxcc : public TReglasCatalogo {
public:
    TReglasCtaxcc(TDatosAc& datos, TGlobalC& global);

    // The group whose rows are kept; its rows are opened.
    void AbrirGrupo(const QVariant& gcmatId);
    const QVariant& Grupo() const noexcept { return m_grupo; }

    // `codcentro`, `centro`: the unit's code and name; `cuentadepre`: the account's code.
    void TCtaxccCalcFields(data::ClientDataSet& ds);

protected:
    void ValidarGrabar() override;

private:
    QString Caja(const QString& caja) const;

    TGlobalC& m_global;
    QVariant m_grupo;
};

TConfigCatalogo ConfigCtaxcc();

TReglasCtaxcc& InstalarReglasCtaxcc(TDatosAc& datos, TGlobalC& global);
