#pragma once

#include "app/U_Motores.h"

#include <QString>

class TGlobalC;
namespace db {
class Attachment;
} // namespace db

// The settings of the open company and its user for the session: the session copies of the
// settings (U_CopiasSesion: identity, areas, cost centres, the engines' purchase options, accounts
// and additional costs), the system third party, the user's work folder mapped onto this machine,
// text printer and mail account, the accounting link and the inflation adjustment. Ends with the
// weekly customer-service notice. Messages go through the interaction service.
void CargarConfiguracion(TGlobalC& g, TMotorContable& ac, TMotorCompras& gi);

// The company, user, period and connections a change of company replaces, kept to put back when
// the change does not end in a login.
class TEstadoEmpresa {
public:
    explicit TEstadoEmpresa(const TGlobalC& g);
    // Points the connections back where they were (opened when they were open) and puts the
    // state back; the company counts as open.
    void Restaurar(TGlobalC& g) const;

private:
    struct Conexion {
        QString ubicacion;
        bool abierta = false;
    };
    static Conexion leer(const db::Attachment& base);
    static void poner(db::Attachment& base, const Conexion& c);

    QString UsuarioId, UsuarioNombre, EmpresaId, EmpresaNombre, EmpresaNit, EmpresaCiudad, RutaEmpresa, Servidor,
        VersionTablas, AnoTrabajo, MesTrabajo, TipoBackup, OrigenCopia, DestinoCopia, UltPeriodoCrea, UltAnoCrea,
        PerActualiza, AnoActualiza, PerCerrado, AnoCerrado;
    int Sucursal = 1, AnoFiscal = 0;
    bool ContaConectada = false, CopiaAutomatica = false;
    Conexion Actual, Log, Contable, LogCont;
};
