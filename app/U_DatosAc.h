#pragma once

#include "app/U_ReglasCatalogo.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"

#include <QStringList>

class TDatosC;

namespace db {
class Attachment;
}

// Asset data module: the datasets of the asset catalogues and documents, each with its data
// source, all on the open company database. The windows that use a dataset set its statement and
// open it; the catalogues' record rules are installed in ReglasInstaladas by their windows.
class TDatosAc {
public:
    explicit TDatosAc(TDatosC& datos);
    TDatosAc(const TDatosAc&) = delete;
    TDatosAc& operator=(const TDatosAc&) = delete;

private:
    void DeclararMaterial();
    void DeclararInvFisico();
    void DeclararMantenimiento();
    void DeclararGastos();
    static void DeclararSaldos(data::ClientDataSet& dataset, const char* costo);

    db::Attachment& m_bdActual;

public:
    // Services (SERVICIO), with the responsible's name `Responsable` calculated for each row, and
    // their groups (GRUPOSER).
    data::ClientDataSet TServicio{m_bdActual};
    data::DataSource DServicio{&TServicio};
    data::ClientDataSet TGrupoSer{m_bdActual};
    data::DataSource DGrupoSer{&TGrupoSer};
    // Functional units, locations and asset groups.
    data::ClientDataSet TUnidadF{m_bdActual};
    data::DataSource DUnidadF{&TUnidadF};
    data::ClientDataSet TUbicacion{m_bdActual};
    data::DataSource DUbicacion{&TUbicacion};
    data::ClientDataSet TGrupmat{m_bdActual};
    data::DataSource Dgrupmat{&TGrupmat};
    // Equipment types and policy types.
    data::ClientDataSet TTipoEquipo{m_bdActual};
    data::DataSource DTipoEquipo{&TTipoEquipo};
    data::ClientDataSet TTipoPoliza{m_bdActual};
    data::DataSource DTipoPoliza{&TTipoPoliza};
    // The code lists of the life sheets.
    data::ClientDataSet TCalibre{m_bdActual};
    data::DataSource DCalibre{&TCalibre};
    data::ClientDataSet TModeloArm{m_bdActual};
    data::DataSource DModeloArm{&TModeloArm};
    data::ClientDataSet TMarcaArm{m_bdActual};
    data::DataSource DMarcaArm{&TMarcaArm};
    data::ClientDataSet TClaseArm{m_bdActual};
    data::DataSource DClaseArm{&TClaseArm};
    data::ClientDataSet TMarcaVeh{m_bdActual};
    data::DataSource DMarcaVeh{&TMarcaVeh};
    data::ClientDataSet TClaseVeh{m_bdActual};
    data::DataSource DClaseVeh{&TClaseVeh};
    data::ClientDataSet TColor{m_bdActual};
    data::DataSource DColor{&TColor};
    data::ClientDataSet TMarcaRT{m_bdActual};
    data::DataSource DMarcaRT{&TMarcaRT};
    data::ClientDataSet TTipoPuerto{m_bdActual};
    data::DataSource DTipoPuerto{&TTipoPuerto};
    // Inflation-adjustment factors (PAAG), with the month's name `nommes` calculated for each row.
    data::ClientDataSet TPaag{m_bdActual};
    data::DataSource DPaag{&TPaag};
    // Accounting groups (GCMAT): every column but CTA_OTR_IN and CTA_INV_RECIBECOCR, which only
    // the copy of a group and the structure tools touch.
    data::ClientDataSet TGcmat{m_bdActual};
    data::DataSource DGcmat{&TGcmat};
    // Depreciation accounts of a group by functional unit (CTAXCC), with the unit's code `codcentro`
    // and name `centro` and the account's code `cuentadepre` calculated for each row.
    data::ClientDataSet TCtaxcc{m_bdActual};
    data::DataSource DCtaxcc{&TCtaxcc};

    // --- Purchase catalogues; their record rules are installed from purchases/ ---
    // Concept groups (GRUPOCONCEPTO) and concepts (CONCEPTO).
    data::ClientDataSet TGrupoCon{m_bdActual};
    data::DataSource DGrupoCon{&TGrupoCon};
    data::ClientDataSet TConcepto{m_bdActual};
    data::DataSource DConcepto{&TConcepto};
    // Banks and cash boxes (BANCO).
    data::ClientDataSet TBanco{m_bdActual};
    data::DataSource DBanco{&TBanco};
    // Payment forms (FORMAPAGO), with the kind's name `nomtipo` calculated for each row, and their
    // dated exchange rates (DEFPTASA), which follow the current payment form.
    data::ClientDataSet TFormaPago{m_bdActual};
    data::DataSource DFormaPago{&TFormaPago};
    data::ClientDataSet TDeFPTasa{m_bdActual};
    data::DataSource DDeFPTasa{&TDeFPTasa};
    // Article lines (LINEAMAT); VAT rates (TIPOIVA), whose list joins the code of the deductible-VAT
    // account as CTAIVADES; consumption-tax rates (TIPOICO); ICA rates (TIPOICA2), whose list joins
    // the code of the purchase account as CUENTA; and purchase articles (MATERIALCOM), whose list
    // joins the code and name of the article's asset group as CODGRUPO and NOMGRUPO. Their columns
    // are those of the statements their rules open them on; the joined ones are never written.
    data::ClientDataSet TLineaMat{m_bdActual};
    data::DataSource DLineaMat{&TLineaMat};
    data::ClientDataSet TTIva{m_bdActual};
    data::DataSource DTIva{&TTIva};
    data::ClientDataSet TTIco{m_bdActual};
    data::DataSource DTIco{&TTIco};
    data::ClientDataSet TTIca{m_bdActual};
    data::DataSource DTICa{&TTIca};
    data::ClientDataSet TMaterialCom{m_bdActual};
    data::DataSource DMaterialCom{&TMaterialCom};
    // --- end of the purchase catalogues ---

    // Assets (MATERIAL): its columns, then the derived columns the asset statement of the register
    // gives for the working month (nomservi, componente, estadoadm, nomproveedor, and the hidden
    // amounts of the month's row of each book), and the calculated net values valorneto and
    // valornetoniif.
    data::ClientDataSet TMaterial{m_bdActual};
    data::DataSource DMaterial{&TMaterial};
    // The asset's balance rows of a month, read only, each with its month totals tajusxinf, taum,
    // tdismin, tajuadep, tdeprec and tdeterioro.
    data::ClientDataSet QSalajustes{m_bdActual};
    data::DataSource DSalajustes{&QSalajustes};
    data::ClientDataSet QSalajustesNIIF{m_bdActual};
    data::DataSource DSalajustesNIIF{&QSalajustesNIIF};

    // The record rules catalogue windows install on the datasets above; kept as long as they.
    TReglasInstaladas ReglasInstaladas;

    // --- Pictures and documents of an asset (IMAGEN), with `Descrip`, the first 100 characters of
    // OBSERVA, calculated for each row; their record rules are installed from register/ ---
    data::ClientDataSet TImagen{m_bdActual};
    data::DataSource DImagen{&TImagen};
    // The files of one asset in the order they were attached.
    void AbrirImagenes(const QVariant& matId);
    // Re-reads the dataset as the single row of that id.
    void selectImagen(const QVariant& imagenId);
    // --- end of the pictures and documents ---

    // --- Computer life sheet: the items of HOJAVIDA of an asset as one row (MATID, CODIGO, DESMAT
    // of MATERIAL and a calculated field "C" + code for each attribute of CodigosHojaVidaPC, which
    // its record rules (register/) fill from the items and rewrite the items from on post; the rows
    // are never written back) ---
    data::ClientDataSet THojaVidaPC{m_bdActual};
    data::DataSource DHojaVidaPC{&THojaVidaPC};
    // --- end of the computer life sheet ---

    // --- Mail templates (PLANTILLA); their record rules are TPlantilla's (U_Plantilla) ---
    data::ClientDataSet TPlantilla{m_bdActual};
    data::DataSource DPlantilla{&TPlantilla};
    // --- end of the mail templates ---

    // --- Physical counts: the headers (FISICO) with the service's code `Codservi` and the
    // responsible's name `Nomrespon` of their statement's joins, whose statement the count window
    // sets and which are written by statements of their own; and the lines of the current count
    // (DEFISICO, over the table), with the asset's code `codarticulo` and name `nomarticulo` and
    // the condition's name `nomestado` calculated for each line. Their record rules are installed
    // from operations/ ---
    data::ClientDataSet TInvFisico{m_bdActual};
    data::DataSource DInvFisico{&TInvFisico};
    data::ClientDataSet TDInvFisico{m_bdActual};
    data::DataSource DDInvFisico{&TDInvFisico};
    // --- end of the physical counts ---

    // --- Maintenance documents (MANTENIMIENTO, DEMANTENIMIENTO): the programme headers ("PR") and
    // the execution headers ("EJ"), whose statements their forms set, and the lines of the current
    // header of each (over the table), with the asset's code `codmat` and name `desmat` calculated
    // while the form shows one document. Their record rules are installed from operations/ ---
    data::ClientDataSet TProgMnto{m_bdActual};
    data::DataSource DProgMnto{&TProgMnto};
    data::ClientDataSet TDprogMnto{m_bdActual};
    data::DataSource DDProgMnto{&TDprogMnto};
    data::ClientDataSet TEjecMnto{m_bdActual};
    data::DataSource DEjecMnto{&TEjecMnto};
    data::ClientDataSet TDejecMnto{m_bdActual};
    data::DataSource DDEjecMnto{&TDejecMnto};
    // --- end of the maintenance documents ---

    // --- Expense provisions (GASTOS) with the third party's name `nombre` calculated for each row;
    // their schedule (DEGASTOS) and their assets (DEGASTOSMAT, with the asset's `codigo` and
    // `desmat` calculated), both following the current provision. Their record rules are installed
    // from purchases/ ---
    data::ClientDataSet TGastos{m_bdActual};
    data::DataSource DGastos{&TGastos};
    data::ClientDataSet TDeGastos{m_bdActual};
    data::DataSource DDeGastos{&TDeGastos};
    data::ClientDataSet TDeGastosMat{m_bdActual};
    data::DataSource DDeGastosMat{&TDeGastosMat};
    // --- end of the expense provisions ---
};

// The hidden amounts of the asset statement: for the month's row of a book (prefix "L_" for the
// local books, "N_" for the second ones) its cost and each movement and accumulated column.
QStringList ColumnasSaldoMaterial();
inline const QString kPrefijoLocal = QStringLiteral("L_");
inline const QString kPrefijoNiif = QStringLiteral("N_");

// The seventy attribute codes of the computer life sheet in ascending order: sections 01 to 12 and
// 14 to 16 of four attributes ("0101" ... "1604"), section 13 of ten ("1301" ... "1310").
const QStringList& CodigosHojaVidaPC();

// --- Mail templates: their catalogue's rules (the system row "00" is never deleted) ---
TConfigCatalogo ConfigPlantilla();
