#pragma once

#include "documents/U_Rechazo.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class TCambioArchivo;
class TGlobalC;
struct TDocumento;

namespace data {
class ClientDataSet;
}
namespace interaction {
class View;
}

// The steps the kinds' own record rules share: reading the open form's boxes, refusing a save with
// its message and focus, turning the codes typed into ids, and the asset's balance row of the
// working period.

// Whether the kind's form is open, and whether it shows one document (its list of headers hidden).
bool FormaAbierta(const TDocumento& d);
bool EnFicha(const TDocumento& d);

// The text of a box of the kind's form (of the form shown), as typed; empty while the form is
// closed.
QString TextoCaja(const TDocumento& d, const QString& caja);
QString TextoCaja(const interaction::View* vista, const QString& caja);
// Whether the form's check box of that name is ticked; false while the form is closed.
bool Marcada(const TDocumento& d, const QString& caja);

// The refusal of a save through the kind's form (RechazarEn of its view).
[[noreturn]] void Rechazar(const TDocumento& d, const QString& mensaje, const QString& caja);
[[noreturn]] void Rechazar(const TDocumento& d, const char* mensaje, const QString& caja);

// The id of the row whose `llave` is the code typed in the box (trimmed): a blank box is refused
// with `sinCodigo`, a code not found with `noExiste`.
QString IdDeCaja(const TGlobalC& global, const TDocumento& d, const QString& caja, const char* tabla,
                 const char* resultado, const char* llave, const char* sinCodigo, const char* noExiste);
QString IdDeCaja(const TGlobalC& global, interaction::View* vista, const QString& caja, const char* tabla,
                 const char* resultado, const char* llave, const char* sinCodigo, const char* noExiste);
// The same for a box that may stay blank: empty then; a code not found refused with `noExiste`.
QString IdOpcionalDeCaja(const TGlobalC& global, const TDocumento& d, const QString& caja, const char* tabla,
                         const char* resultado, const char* llave, const char* noExiste);
// A nullable id column set from a looked-up id (empty: null).
QVariant IdONulo(const QString& id);

// How a third-party box is read: with `opcional` a blank box gives an empty id; with
// `probarActivo` an inactive third party is refused after TGlobalC::TerceroActivo's own message
// only, the focus in the box when `enfocarInactivo`.
struct TModoTercero {
    bool opcional = false;
    bool probarActivo = true;
    bool enfocarInactivo = true;
};
// The third party whose NIT is typed in the box: blank refused with `sinCodigo`, unknown with
// "Tercero No existe!", inactive as the mode says.
QString TerceroDeCaja(const TGlobalC& global, const TDocumento& d, const QString& caja, const char* sinCodigo,
                      TModoTercero modo = {});
QString TerceroDeCaja(const TGlobalC& global, interaction::View* vista, const QString& caja, const char* sinCodigo,
                      TModoTercero modo = {});
// The service typed in the box ("Debe digitar el codigo del Servicio !", "Servicio No existe!").
QString ServicioDeCaja(const TGlobalC& global, const TDocumento& d, const QString& caja);
// UBICACIONID of the line from the location typed in `EditUbica` (as typed, not trimmed): null
// when the box is empty, refused with "La ubicación no existe!! " when no location has that code.
void UbicacionDeCaja(const TGlobalC& global, const TDocumento& d, data::ClientDataSet& ds);

// AREADID of the record from the area typed in the box when administrative areas are in use
// (blank refused with `sinCodigo`, unknown with "Area administrativa no existe documento"); cleared
// when they are not.
void AreaDeCaja(const TGlobalC& global, const TDocumento& d, data::ClientDataSet& ds, bool enUso, const QString& caja,
                const char* sinCodigo);

// The attachment of an entry or exit header, after its other checks: the shared folder must be
// configured ("Debe Configurar la Ruta de la Carpeta Compartida en Configuraciones Generales"),
// then the name is checked and the picked file copied in (TArchivoAdjunto) and ARCHIVO stored in
// upper case. The file work waits in the document's CambioArchivo for the save.
void PrepararArchivoDocumento(const TGlobalC& global, TDocumento& d, data::ClientDataSet& ds);

// Whether the asset is of the user's permitted groups; without a list every group is.
bool EnGruposPermitidos(const TGlobalC& global, const QString& matId);
// Whether the asset has been written off (its FEC_BAJA set).
bool DadoDeBaja(const TGlobalC& global, const QString& matId);

// The new record (a document's header, a novelty) stored with its number of the series `documento`
// and its prefix in one company transaction: the series' counter is locked before the row goes in,
// so two users saving in one series take their numbers one after the other, and the record carries
// the number taken. Once committed the attachment's file work is done, `guardado` called and the
// dataset placed on the new row; the number is returned. A refusal is shown, the typed number put
// back and the file work dropped: none then.
std::optional<QString> InsertarNumerado(const TGlobalC& global, data::ClientDataSet& ds, const QString& documento,
                                        TCambioArchivo& archivo, const std::function<void()>& guardado);

// The asset's SALAJUSTES row of the working period (PeriodoActual, working year).
struct TSaldoDelMes {
    bool existe = false;
    QString servicioId;
    QString gcmatId;
    QString enServicio;
    QString areadId;
    double valorComp = 0;
};
TSaldoDelMes SaldoDelMes(const TGlobalC& global, const QString& matId);

// Whether the service is a warehouse (BODEGA "S").
bool EsBodega(const TGlobalC& global, const QString& servicioId);
// Whether the warehouse checks of documents apply to the user: not ADMIN and GMANBODPERM "S".
bool ControlaBodegas(const TGlobalC& global);
// The user's permitted warehouses (TLib::BodegasPermitidas with the main warehouse GAF_SERBODEGA).
QStringList BodegasPermitidas(const TGlobalC& global);
// Whether a service of that code (as given) is one of the ids.
bool ServicioEnLista(const TGlobalC& global, const QString& codigo, const QStringList& ids);

// A line whose asset another line of the document already holds is refused: the postings of
// the kinds that call it would count the asset twice.
void RechazarRepetido(const TGlobalC& global, const TDocumento& d, data::ClientDataSet& ds, const QString& matId);

// The first column of a query by id for a calculated field; empty when the id is null or no row.
QString NombrePorId(const TGlobalC& global, const char* consulta, const QVariant& id);
// The code and name of the asset of id `matId` into the calculated fields `codigo` and `nombre`;
// they stay as they were for a null id, an unknown asset or a failed read (the line itself is
// shown).
void NombrarArticulo(const TGlobalC& global, data::ClientDataSet& ds, const QVariant& matId, const char* codigo,
                     const char* nombre);
