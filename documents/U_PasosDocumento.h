#pragma once

#include <QString>
#include <QVariant>

class TGlobalC;
struct TDocumento;

// Small steps the kinds' record rules share: refusing a save, reading the form's boxes and
// turning the codes typed there into ids.

// The refusal of a save: its warning, the focus in the box at fault, the post stopped (data::Abort).
[[noreturn]] void RechazarDocumento(const TDocumento& d, const QString& mensaje, const QString& caja);
// The focus given to a box of the form, while it is open.
void EnfocarCaja(const TDocumento& d, const QString& caja);
// Whether the kind's form is open, and whether it shows one document (its list of headers hidden).
bool FormaAbierta(const TDocumento& d);
bool EnFicha(const TDocumento& d);
// The text typed in a box of the form, blanks around it removed; empty while the form is closed.
QString CodigoCaja(const TDocumento& d, const QString& caja);

// The id of the third party whose NIT is typed in `caja`: blank refused with `sinCodigo`, unknown
// with "Tercero No existe!", and, when `probarActivo`, an inactive one with TGlobalC::TerceroActivo's
// own message only; the focus in the box.
QString TerceroDeCaja(const TGlobalC& global, const TDocumento& d, const QString& caja, const QString& sinCodigo,
                      bool probarActivo);
// The id of the service whose CODSERVI is the code given, typed in `caja`: blank refused with
// `sinCodigo`, unknown with `noExiste`.
QString ServicioDeCodigo(const TGlobalC& global, const TDocumento& d, const QString& codigo, const QString& caja,
                         const QString& sinCodigo, const QString& noExiste);
// A column of a row found by its key (TGlobalC::BuscarCampo); empty for a null key.
QString CampoDe(const TGlobalC& global, const QVariant& llave, const QString& tabla, const QString& columna,
                const QString& columnaLlave);
// A nullable id column set from a looked-up id (empty: null).
QVariant IdONulo(const QString& id);
