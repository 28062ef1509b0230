#pragma once

#include "app/U_Empresas.h"
#include "app/U_Permitidos.h"
#include "app/U_ReglasCatalogo.h"
#include "app/U_ReglasPlancuentas.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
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

// ===== Third parties: what the third-party window gives the rules of TTerceros =====
struct TCajaTercero;
// Its boxes and pages (the code boxes are not bound to the record), the refill of the code boxes
// from the current row, and the return of the focus to the window.
struct TVentanaTerceros {
    interaction::View* Vista = nullptr;
    std::function<void()> Act_TerLookup;
    std::function<void()> Enfocar;
};
// ===== end of third parties =====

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
    // Installs their record rules once; they write their audit rows through the context.
    void InstalarReglasCatalogos(TContextoReglas& contexto);
    TReglasPlancuentas& ReglasPlancuentas() const { return *m_reglasPlancuentas; }
    TReglasCatalogo& ReglasCargo() const { return *m_reglasCargo; }
    TReglasCatalogo& ReglasCiudane() const { return *m_reglasCiudane; }
    TReglasCatalogo& ReglasZonas() const { return *m_reglasZonas; }
    TReglasCatalogo& ReglasSeccionTer() const { return *m_reglasSeccionTer; }
    TReglasCatalogo& ReglasGrupoInt() const { return *m_reglasGrupoInt; }
    TReglasCatalogo& ReglasClasifica() const { return *m_reglasClasifica; }
    // --- end of the catalogues of accounts, positions and third-party classifications ---
    // Cost centres, administrative areas and document prefixes, edited through their catalogue
    // windows, which install their record rules in ReglasInstaladas.
    data::ClientDataSet TCentros{BDActual};
    data::DataSource DCentros{&TCentros};
    data::ClientDataSet TAread{BDActual};
    data::DataSource DAread{&TAread};
    data::ClientDataSet TPrefijo{BDActual};
    data::DataSource DPrefijo{&TPrefijo};
    // ===== Third parties (TERCEROS): the shared dataset, its data source and its record rules =====
    // (U_DatosCTerceros.cpp). The rules read the boxes of the window through VentanaTerceros.
    data::ClientDataSet TTerceros{BDActual};
    data::DataSource DTerceros{&TTerceros};
    TVentanaTerceros VentanaTerceros;
    // Declares the dataset's fields and binds its events; audit rows and settings go through the
    // context.
    void InstalarReglasTerceros(TContextoReglas& contexto);
    // The rows the third-party window starts with: the third party whose id is 1.
    void AbrirTercerosInicial();
    // The reopenings a picker of third parties asks for, ordered by NIT: the employees (TIPOT
    // "E"), the third parties of any other type or of none, or all of them.
    enum class TTercerosOfrecidos { Empleados, Otros, Todos };
    void AbrirTerceros(TTercerosOfrecidos ofrecidos);
    // The search of the third-party window: the rows whose column (NIT, NITTRI or NOMBRE) begins
    // with the text ('%' matches any run of characters, "*" alone every row), ordered by it. False
    // when none does: the rows shown before come back.
    bool BuscarTerceros(const QString& columna, const QString& texto);
    // Before a navigator action of the third-party window: the system row "00" is not deleted,
    // and inserts, edits and deletes need their rights. Throws data::Abort after the message.
    void TTercerosAntesDeAccion(TReglasCatalogo::Accion accion) const;
    // Whether the current third party is the system's own "00", whose code is not edited.
    bool TerceroSistema() const;
    void TTercerosNewRecord(data::ClientDataSet& ds);
    void TTercerosCalcFields(data::ClientDataSet& ds);
    void TTercerosBeforePost(data::ClientDataSet& ds);
    void TTercerosAfterPost(data::ClientDataSet& ds);
    void TTercerosBeforeDelete(data::ClientDataSet& ds);
    void TTercerosAfterDelete(data::ClientDataSet& ds);
    void TTercerosUpdateError(data::ClientDataSet& ds, data::UpdateError& e);
    // The name of a kind of identification document ("C" CEDULA, "N" NIT, "T" TARJETA,
    // "E" EXTRANJERIA; empty for any other) and the kind of a name.
    static QString TipoDocumento(const QString& tipo);
    static QString TipoDocumentoDe(const QString& nombre);

private:
    void ReabrirTerceros(const QString& consulta, const QVariantList& parametros = {});

    TContextoReglas* m_contextoTerceros = nullptr;
    QString m_nitBorrado;
    // Refuses the save: the message, the page turned and the cursor put in the box.
    [[noreturn]] void RechazarTercero(const QString& mensaje, const QString& caja, const QString& pagina = {},
                                      bool informacion = false);
    // The id of the code typed in a box; refused with the box's message when no row holds it.
    QVariant IdTercero(const TCajaTercero& caja);
    bool TerceroConInventario(const QVariant& terId);

public:
    // ===== end of third parties =====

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
    db::Credentials m_credenciales;
    std::unique_ptr<TReglasPermitidos> m_reglasGrupMat, m_reglasServicios;
    // Rules of the catalogues of accounts, positions and third-party classifications.
    std::unique_ptr<TReglasPlancuentas> m_reglasPlancuentas;
    std::unique_ptr<TReglasCatalogo> m_reglasCargo, m_reglasCiudane, m_reglasZonas, m_reglasSeccionTer,
        m_reglasGrupoInt, m_reglasClasifica;
};
