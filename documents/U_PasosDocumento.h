#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class TGlobalC;
struct TDocumento;

namespace data {
class ClientDataSet;
}

// The steps the kinds' own record rules share: reading the open form's boxes, refusing a save with
// its message and focus, turning the codes typed into ids, and the asset's balance row of the
// working period.

// The text of a box of the kind's form; empty while the form is closed.
QString TextoCaja(const TDocumento& d, const QString& caja);
// Whether the form's check box of that name is ticked; false while the form is closed.
bool Marcada(const TDocumento& d, const QString& caja);

// The refusal of a save: its warning, the focus in the box at fault, the post stopped.
[[noreturn]] void Rechazar(TDocumento& d, const QString& mensaje, const QString& caja);
[[noreturn]] void Rechazar(TDocumento& d, const char* mensaje, const QString& caja);

// The id of the row whose `llave` is the code typed in the box (trimmed): a blank box is refused
// with `sinCodigo`, a code not found with `noExiste`.
QString IdDeCaja(const TGlobalC& global, TDocumento& d, const QString& caja, const char* tabla, const char* resultado,
                 const char* llave, const char* sinCodigo, const char* noExiste);
// The third party whose NIT is typed in the box: blank refused with `sinCodigo`, unknown with
// "Tercero No existe!", inactive after TerceroActivo's own message. With `opcional` a blank box
// gives an empty id.
QString TerceroDeCaja(const TGlobalC& global, TDocumento& d, const QString& caja, const char* sinCodigo,
                      bool opcional = false);
// The service typed in the box ("Debe digitar el codigo del Servicio !", "Servicio No existe!").
QString ServicioDeCaja(const TGlobalC& global, TDocumento& d, const QString& caja);
// UBICACIONID of the line from the location typed in `EditUbica` (as typed): null when the box is
// empty, refused with "La ubicación no existe!! " when no location has that code.
void UbicacionDeCaja(const TGlobalC& global, TDocumento& d, data::ClientDataSet& ds);

// The asset's SALAJUSTES row of the working period (PeriodoActual, working year).
struct TSaldoMes {
    bool existe = false;
    QString servicioId;
    QString gcmatId;
    QString enServicio;
    QString areadId;
    double valorComp = 0;
};
TSaldoMes SaldoDelMes(const TGlobalC& global, const QString& matId);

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
void RechazarRepetido(const TGlobalC& global, TDocumento& d, data::ClientDataSet& ds, const QString& matId);

// The first column of a query by id for a calculated field; empty when the id is null or no row.
QString NombrePorId(const TGlobalC& global, const char* consulta, const QVariant& id);
