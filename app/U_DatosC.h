#pragma once

#include "app/U_Permitidos.h"
#include "app/U_ReglasCatalogo.h"
#include "app/U_VentanaEmpresas.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/db/Attachment.h"
#include "platform/db/Credentials.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class TContextoReglas;

namespace db {
class Transaction;
}
namespace interaction {
class View;
}

// Connections data module: every database connection of the main program and the console.
// Connections start closed; the part that owns each one points it and opens it.
class TDatosC {
public:
    TDatosC();
    TDatosC(const TDatosC&) = delete;
    TDatosC& operator=(const TDatosC&) = delete;

    db::Attachment BDAdmin;    // administration database (companies)
    db::Attachment BDActual;   // the open company database
    db::Attachment BDLog;      // its log database
    db::Attachment BDContable; // accounting database of the working year
    db::Attachment BDLogCont;  // its log database
    db::Attachment BDAnterior; // a second database re-pointed by each feature before use
    // The sibling product's database (settings GAF_SERVIDORZARN and GAF_RUTAZARN), which receives
    // the vouchers and treasury documents of purchases and is the source of the master-data
    // import: located again at each use (ConectarZarn of U_Contable), so BDContable stays on the
    // accounting database of the working year.
    db::Attachment BDZarn;

    // The companies of the administration database (EMPRESAS, the whole table); its current row
    // is the company that company opening uses. Its rules are installed with the state module.
    data::ClientDataSet TEmpresas{BDAdmin};
    UEmpresas::TVentanaEmpresas VentanaEmpresas;

    // The default rows of the selection list.
    data::ClientDataSet QSeleccion{BDActual};
    // The document counters of the numbering window: every field but CONSECUTIVO read-only.
    data::ClientDataSet TConsecutivo{BDActual};
    // Declares its fields and installs its rules: counters are neither added nor deleted (silently
    // refused); a change another user made first is refused with its message; a stored change
    // writes its audit row through the context.
    void InstalarReglasConsecutivo(TContextoReglas& contexto);
    // Every counter: opened on the whole table, or read again when already open.
    void AbrirConsecutivos();
    // The asset groups and warehouses permitted to a user, edited in the console's windows, which
    // fill in their window's part before opening them.
    data::ClientDataSet TGrupMatPermitidos{BDActual};
    data::ClientDataSet TServiciosPermitidos{BDActual};
    TVentanaPermitidos VentanaGrupMatPermitidos;
    TVentanaPermitidos VentanaServiciosPermitidos;
    // Installs the permission datasets' rules; they write their audit rows through the context.
    void InstalarReglasPermitidos(TContextoReglas& contexto);
    TReglasPermitidos* ReglasGrupMatPermitidos() const noexcept { return m_reglasGrupMat.get(); }
    TReglasPermitidos* ReglasServiciosPermitidos() const noexcept { return m_reglasServicios.get(); }

    // The sayings of the company database. Their rules need no right and write no audit row; they
    // move the focus in the window given as VistaPiensa ("EdAutor", "EdDescripcion").
    data::ClientDataSet TPiensa{BDActual};
    data::DataSource DPiensa{&TPiensa};
    interaction::View* VistaPiensa = nullptr;
    void InstalarReglasPiensa();
    // Every saying, ordered by its code.
    void AbrirPiensa();
    // --- Chart of accounts, positions and the classification catalogues of third parties ---
    // Shared datasets edited only through their catalogue windows, with their data sources.
    data::ClientDataSet TPlancuentas{BDActual};
    data::DataSource DPlancuentas{&TPlancuentas};
    data::ClientDataSet TCargo{BDActual};
    data::DataSource DCargo{&TCargo};
    data::ClientDataSet TCiudane{BDActual};
    data::DataSource DCiudane{&TCiudane};
    data::ClientDataSet TZonas{BDActual};
    data::DataSource DZonas{&TZonas};
    data::ClientDataSet TSeccionTer{BDActual};
    data::DataSource DSeccionTer{&TSeccionTer};
    data::ClientDataSet TGrupoInt{BDActual};
    data::DataSource DGrupoInt{&TGrupoInt};
    data::ClientDataSet TClasifica{BDActual};
    data::DataSource DClasifica{&TClasifica};
    // Their record rules are the catalogues' own, installed on them from catalogs/.
    // --- end of the catalogues of accounts, positions and third-party classifications ---
    // Cost centres, administrative areas and document prefixes, edited through their catalogue
    // windows, which install their record rules in ReglasInstaladas.
    data::ClientDataSet TCentros{BDActual};
    data::DataSource DCentros{&TCentros};
    data::ClientDataSet TAread{BDActual};
    data::DataSource DAread{&TAread};
    data::ClientDataSet TPrefijo{BDActual};
    data::DataSource DPrefijo{&TPrefijo};
    // The third parties (TERCEROS), with their data source; their record rules are installed on
    // them from catalogs/.
    data::ClientDataSet TTerceros{BDActual};
    data::DataSource DTerceros{&TTerceros};
    // The rows of the last report and an auxiliary reading some reports keep beside them, on the
    // company database: each report resets them and gives them its own statement; they stay open
    // after the report.
    data::ClientDataSet QGeneral{BDActual};
    data::ClientDataSet QInforme{BDActual};
    // A reading of the accounting database of the working year, shared by its users: each one
    // resets it and gives it its own statement.
    data::ClientDataSet QContable1{BDContable};
    data::DataSource DContable1{&QContable1};
    // The rows of the custom events' table editor, shown through DFsEditarTabla: one dataset serves
    // every call, and a call with the same statement keeps its rows and position. Nothing posted or
    // deleted here is written back: the events and the editor's rules do the writing.
    data::ClientDataSet FsEditarTabla{BDActual};
    data::DataSource DFsEditarTabla{&FsEditarTabla};

    // The work areas of the custom events, shared by every script while the program runs and kept
    // open between events: 1 to 5 forward-only queries that also run statements changing data, 6
    // to 10 client datasets whose rows and changes stay in memory (nothing is written back); the
    // FsAnt twins on the second connection.
    data::Query FsConsulta1{BDActual}, FsConsulta2{BDActual}, FsConsulta3{BDActual}, FsConsulta4{BDActual},
        FsConsulta5{BDActual};
    data::ClientDataSet FsTabla1{BDActual}, FsTabla2{BDActual}, FsTabla3{BDActual}, FsTabla4{BDActual},
        FsTabla5{BDActual};
    data::Query FsAntConsulta1{BDAnterior}, FsAntConsulta2{BDAnterior}, FsAntConsulta3{BDAnterior},
        FsAntConsulta4{BDAnterior}, FsAntConsulta5{BDAnterior};
    data::ClientDataSet FsAntTabla1{BDAnterior}, FsAntTabla2{BDAnterior}, FsAntTabla3{BDAnterior},
        FsAntTabla4{BDAnterior}, FsAntTabla5{BDAnterior};
    // The query of area 1 to 5 and the dataset of area 6 to 10, of the company database or of the
    // second one; null for any other number.
    data::Query* ConsultaArea(int area, bool segunda) noexcept;
    data::ClientDataSet* TablaArea(int area, bool segunda) noexcept;
    // While a caller's transaction on the company database is given, the statements of areas 1 to
    // 5 run in it; the previous one is returned. Closing the areas whose rows were read in a
    // transaction lets go of them before it ends.
    db::Transaction* UsarTransaccionAreas(db::Transaction* transaccion) noexcept;
    void CerrarAreasDe(const db::Transaction* transaccion) noexcept;

    // The parent account of a chart-of-accounts code: the text before the first "."; the first
    // character of a two-character code; otherwise the code without its last two characters
    // (CtaMayor) or its last one (CtaMayor1).
    static QString CtaMayor(const QString& cuenta);
    static QString CtaMayor1(const QString& cuenta);
    // Recomputes the debit and credit totals (and their NIIF twins) of a voucher of the accounting
    // database from its lines and stores them; true when both pairs balance once rounded to two
    // decimals. Companies of type "P" also get the differences and the print prefix.
    bool ActualizarDBCRCont(const QString& movId);
    bool ActualizarDBCRCont(db::Transaction& transaccion, const QString& movId);

    // The installation's connection settings: the file CLAVEBD.inf of the installation folder,
    // or the defaults when it is missing.
    static db::Credentials CredencialesInstalacion(const QString& carpetaInstalacion);
    static QString ArchivoCredenciales(const QString& carpetaInstalacion);
    // Gives every connection the same user and password.
    void AsignarCredenciales(const db::Credentials& credenciales);
    const db::Credentials& Credenciales() const noexcept { return m_credenciales; }

    // The record rules catalogue windows install on the datasets above; kept as long as they.
    TReglasInstaladas ReglasInstaladas;

private:
    db::Transaction* m_transaccionAreas = nullptr;
    db::Credentials m_credenciales;
    std::unique_ptr<TReglasPermitidos> m_reglasGrupMat, m_reglasServicios;
};
