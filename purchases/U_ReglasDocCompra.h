#pragma once

#include "purchases/U_CamposCompra.h"
#include "purchases/U_TotalesCompra.h"

#include "app/U_Escrituras.h"
#include "platform/data/ClientDataSet.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QDate;
class TGlobalC;

namespace db {
class Transaction;
}
namespace interaction {
class View;
}

// The record rules that the purchase invoice and the purchase order share: both are KARDEX headers
// with DEKARDEX lines of purchase articles, entered in windows of the same boxes.

// What the open window of a purchase document gives its record rules: its boxes (through the view),
// whether its list of headers shows, its captions refreshed and the return of the focus to it.
// Nothing of it is called while the window is closed (no view).
struct TVentanaDocCompra {
    interaction::View* Vista = nullptr;
    std::function<bool()> ListaVisible;
    // Header captions and line captions.
    std::function<void()> ActualizaLookup;
    std::function<void()> ActualizaLookupDe;
    std::function<void()> Enfocar;

    // The text of a box; empty while the window is closed.
    QString Caja(const QString& caja) const;
    // The refusal: its warning, the focus on the box and the silent abort.
    [[noreturn]] void Rechazar(const QString& mensaje, const QString& caja) const;
    // A refill of the open window; nothing while it is closed.
    void Llamar(const std::function<void()>& llamada) const;
    // The focus on the list of headers while it shows, else on `otra`.
    void EnfocarLista(const QString& otra) const;
};

// The fields every purchase header declares: the header's own, first (the four after the id find a
// new header again); the supplier's, read from the statement; the calculated totals.
inline constexpr TCampoCompra kCamposCabeceraCompra[] = {
    {.nombre = "KARDEXID"},   {.nombre = "SUCID"},     {.nombre = "CODCOMP"},    {.nombre = "NUMERO"},
    {.nombre = "CODPREFIJO"}, {.nombre = "FECHA"},     {.nombre = "FECASENTAD"}, {.nombre = "OBSERV"},
    {.nombre = "PERIODO"},    {.nombre = "CENID"},     {.nombre = "AREADID"},    {.nombre = "CLIENTE"},
    {.nombre = "VENDEDOR"},   {.nombre = "FORMAPAGO"}, {.nombre = "BCOID"},      {.nombre = "PLAZODIAS"},
    {.nombre = "TIPODOC"},    {.nombre = "DOCUMENTO"}, {.nombre = "FECVENCE"},
};
inline constexpr TCampoCompra kCamposProveedorCompra[] = {
    {.nombre = "NIT"}, {.nombre = "Nombre"}, {.nombre = "REGSIMPLIF"}};
// A calculated amount of the header.
constexpr TCampoCompra MontoCalculadoCompra(const char* nombre) {
    return {.nombre = nombre,
            .formato = kFormatoMontoCompra,
            .papel = data::FieldRole::Calculated,
            .tipo = data::FieldKind::Float};
}
inline constexpr TCampoCompra kCamposTotalesCompra[] = {MontoCalculadoCompra("VRTOTAL"),
                                                        MontoCalculadoCompra("VRDCTOS"),
                                                        MontoCalculadoCompra("NETOIVA"), MontoCalculadoCompra("NETO")};
// The article's fields of a line, read from the statement, and its unit's and bar code's.
inline constexpr TCampoCompra kCamposArticuloCompra[] = {
    {.nombre = "codarticulo"},
    {.nombre = "Nomarticulo"},
    {.nombre = "UNIDAD"},
    {.nombre = "UNIMAY"},
    {.nombre = "Nomunidad", .papel = data::FieldRole::Calculated, .tipo = data::FieldKind::Text, .tamano = 3},
    {.nombre = "codbarra", .papel = data::FieldRole::Calculated, .tipo = data::FieldKind::Text, .tamano = 15},
};

// The month of a date in two digits.
QString MesDeFecha(const QDate& fecha);
// A value as trimmed text.
QString TextoDe(const QVariant& v);
// A typed amount with its thousands separators removed; nothing when it is not a number.
std::optional<double> NumeroTecleado(const QString& texto);

// The header's errors of saving: another user's change as "the data were modified", any other with
// its text; a detail row changed or deleted first by another user with the other-user message.
void InstalarErroresCompra(data::ClientDataSet& cabecera, std::initializer_list<data::ClientDataSet*> detalles);

// The supplier (box `proveedor`, CLIENTE) and the receiver (box `recibe`, VENDEDOR) by their tax
// numbers: a number no third party has refused, an inactive one refused after its own message.
void AsignarTercerosCompra(TGlobalC& global, const TVentanaDocCompra& ventana, data::ClientDataSet& ds,
                           const QString& proveedor, const QString& recibe);
// The payment: cash takes the bank of box `banco` (refused when no bank has that code), credit
// needs its due date (box `vence`).
void AsignarPagoCompra(TGlobalC& global, const TVentanaDocCompra& ventana, data::ClientDataSet& ds,
                       const QString& banco, const QString& vence);

// The header as it was when its edit began, for the change audit.
struct TCabeceraGuardada {
    QString prefijo, numero, formaPago;
    QVariant cliente, vendedor, factorConv, fecha;
};
// Before a header's edit, the first one after its insert included: the header as it is now.
TCabeceraGuardada GuardarCabeceraCompra(const data::ClientDataSet& ds);
// The wording of a header's change audit: "{numero}" stands for the number before the edit,
// "{antes}" and "{despues}" for the value before and after it.
struct TTextosCambioCompra {
    const char *prefijo, *numero, *proveedor, *vendedor, *formaPago;
};
// The audit rows of the changes of prefix, number, supplier and receiver (by their tax numbers)
// and payment form of the header since `antes`.
QStringList CambiosCabeceraCompra(TGlobalC& global, const TCabeceraGuardada& antes, const data::ClientDataSet& ds,
                                  const TTextosCambioCompra& textos);

// A new header stored by its rule in one transaction with the counter of its kind and prefix moved
// forward to its number and what `ademas` writes; a number already stored is told with `duplicado`,
// any other refusal of the database with its text, and both end in the silent abort.
TInsertado InsertarCabeceraCompra(TGlobalC& global, data::ClientDataSet& ds, const QString& codComp,
                                  const QString& duplicado,
                                  const std::function<void(db::Transaction&, const TInsertado&)>& ademas = {});
// The delete of the current header once the user confirms `pregunta`: the header with its
// companions in one transaction, the audit row `bitacora` once it is stored, a refusal of the
// database as a warning, and the list re-read.
void BorrarCabeceraCompra(TGlobalC& global, data::ClientDataSet& ds, const QString& pregunta, const QString& bitacora);
// The list of headers takes the focus at the first scroll after the window was made or resized.
void EnfocarListaDocCompra(TGlobalC& global, const TVentanaDocCompra& ventana);

// The article of a line typed in box `articulo`: an empty box, a code no article has, an inactive
// article (when `inactivos` refuses them) and the wholesale unit (box `unidad`) of an article
// without its factor are refused; MATID takes the article's. The code typed is answered.
QString ArticuloLineaCompra(TGlobalC& global, const TVentanaDocCompra& ventana, data::ClientDataSet& ds,
                            const QString& articulo, const QString& unidad, bool inactivos);
// A rate typed in box `caja` that is not a number or that no row of the rate table has in its
// column is refused with `mensaje` + the text typed; a blank box is read as 0.
void RechazarTasaCompra(TGlobalC& global, const TVentanaDocCompra& ventana, const QString& caja, const char* tabla,
                        const char* columna, const QString& mensaje);
// The delete of a line needs the user's yes to `pregunta`; the focus goes back to the window.
void ConfirmarBorradoLineaCompra(const TVentanaDocCompra& ventana, const QString& pregunta);
// The line's unit caption: the retail or the wholesale unit, three characters.
void UnidadLineaCompra(data::ClientDataSet& ds);
// The line chain of the line being edited, with the factor of the article in box `articulo`.
void CalcularLineaDocCompra(TGlobalC& global, const TVentanaDocCompra& ventana, data::ClientDataSet& linea,
                            const QString& codComp, const QString& articulo);
// The totals of the stored document recomputed and stored; false, after the database's error, when
// they could not be.
bool RecalcularDocCompra(TGlobalC& global, const QVariant& kardexId, const QString& codComp, const TTasasCompra& tasas,
                         bool redondearUnidad);
