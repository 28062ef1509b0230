#pragma once

#include "app/U_ReglasCatalogo.h"

// The record rules of the chart of accounts (TPlancuentas of the connections module): a code
// needs its parent account, a new account's code is proposed from the account whose editing
// began last, and an account with subdivisions is not deleted.
class TReglasPlancuentas : public TReglasCatalogo {
public:
    TReglasPlancuentas(data::ClientDataSet& dataset, TContextoReglas& contexto);

    // The code of the account whose editing began last; empty until the first edit.
    const QString& CodigoRecordado() const noexcept { return m_recordado; }
    // The code proposed for a new account. Throws data::Abort after its message when no code can
    // be proposed: the suffix is not a whole number, or the last auxiliary is already ".99".
    QString Propuesta() const;
    // Whether a "." typed at the end of the code is taken: only one, after at least 6 characters.
    static bool AceptaPunto(const QString& codigo);
    // The name of the parent account of a code; empty when there is none.
    QString NombreCuentaMayor(const QString& codigo) const;

protected:
    void ValidarGrabar() override;
    void ValidarBorrar() override;
    void NuevoRegistro() override;

private:
    // The last account, in code order, whose code begins with the prefix; empty when none does.
    QString UltimaCon(const QString& prefijo) const;
    // The auxiliary after `cuenta`, whose "." is at index `punto`.
    QString SiguienteAuxiliar(const QString& cuenta, qsizetype punto) const;

    QString m_recordado;
};

TConfigCatalogo ConfigPlancuentas();
