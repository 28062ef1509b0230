// The record rules shared by the purchase invoice and the purchase order.
#include "purchases/U_ReglasDocCompra.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/Errors.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

#include <QDate>

namespace {

// The view finds its controls by these names, so they must match the names the window gives its
// list and search box.
const QString kListaDocCompra = QStringLiteral("DBGdDatos");
const QString kBuscarDocCompra = QStringLiteral("EdBuscar");

} // namespace

// Without a view every box reads as empty, so the checks below treat it as a blank entry.
QString TVentanaDocCompra::Caja(const QString& caja) const {
    return Vista ? Vista->text(caja) : QString();
}

// Does not return normally: it shows the warning, moves the focus and throws Abort. The callers
// rely on this, since they go on to use the value just checked without a return or an else of
// their own.
void TVentanaDocCompra::Rechazar(const QString& mensaje, const QString& caja) const {
    interaction::service().warning(mensaje);
    if (Vista)
        Vista->focus(caja);
    throw data::Abort();
}

void TVentanaDocCompra::Llamar(const std::function<void()>& llamada) const {
    if (Vista && llamada)
        llamada();
}

// A window that supplies no ListaVisible counts as having its list hidden, so the focus goes to
// `otra`.
void TVentanaDocCompra::EnfocarLista(const QString& otra) const {
    if (Vista)
        Vista->focus(ListaVisible && ListaVisible() ? kListaDocCompra : otra);
}

// Two digits, padded with a zero: a date in March gives "03". An invalid date gives "00", because
// its month is 0.
QString MesDeFecha(const QDate& fecha) {
    return QStringLiteral("%1").arg(fecha.month(), 2, 10, QLatin1Char('0'));
}

QString TextoDe(const QVariant& v) {
    return v.toString().trimmed();
}

// Commas are dropped as thousands separators and the point is the decimal mark: "1,234.5" gives
// 1234.5, while "12,5" gives 125. Blank or non-numeric text gives nothing rather than 0, so a
// caller that wants blank to mean zero must substitute it first.
std::optional<double> NumeroTecleado(const QString& texto) {
    bool ok = false;
    const double v = QString(texto).remove(u',').trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Header and details sort their refusals in opposite ways: the header uses the fixed text for a
// Conflict alone and otherwise shows the error's own message.
void InstalarErroresCompra(data::ClientDataSet& cabecera, std::initializer_list<data::ClientDataSet*> detalles) {
    cabecera.on.onUpdateError = [](data::ClientDataSet&, data::UpdateError& e) {
        interaction::service().warning(e.refusal == data::Refusal::Conflict ? data::kDatosModificados.toString()
                                                                            : e.message);
    };
    // For a detail only the refusal Other shows its own message; the remaining kinds are all
    // reported as another user editing.
    for (data::ClientDataSet* detalle : detalles)
        detalle->on.onUpdateError = [](data::ClientDataSet&, data::UpdateError& e) {
            interaction::service().warning(e.refusal == data::Refusal::Other ? e.message
                                                                             : data::kOtroUsuarioEditando.toString());
        };
}

// Turns the two typed tax numbers into ids, the supplier first. Each id is written as soon as it
// passes, so when the second one is refused CLIENTE already holds its new value in the dataset.
void AsignarTercerosCompra(TGlobalC& global, const TVentanaDocCompra& ventana, data::ClientDataSet& ds,
                           const QString& proveedor, const QString& recibe) {
    const struct {
        const QString& caja;
        QStringView campo;
        const char* falta;
    } terceros[] = {{proveedor, u"CLIENTE", "Proveedor NO EXISTE!!!"}, {recibe, u"VENDEDOR", "Vendedor NO EXISTE!!!"}};
    for (const auto& t : terceros) {
        // BuscarCampo takes the value, the table, the column to return and then the column to
        // search; here NIT leads to TERID.
        const QString id = global.BuscarCampo(ventana.Caja(t.caja).trimmed(), QStringLiteral("TERCEROS"),
                                              QStringLiteral("TERID"), QStringLiteral("NIT"));
        if (id.isEmpty())
            ventana.Rechazar(QString::fromUtf8(t.falta), t.caja);
        // An inactive third party aborts without a message from this function, which is why
        // Rechazar is not used.
        if (!global.TerceroActivo(id.toInt())) {
            if (ventana.Vista)
                ventana.Vista->focus(t.caja);
            throw data::Abort();
        }
        ds.setValue(t.campo, id.toInt());
    }
}

// Works from the FORMAPAGO already in the dataset, so that field must be set before the call. "CO"
// needs an existing bank and stores its id; "CR" needs only a due date that is not null; other
// forms pass unchecked.
void AsignarPagoCompra(TGlobalC& global, const TVentanaDocCompra& ventana, data::ClientDataSet& ds,
                       const QString& banco, const QString& vence) {
    const QString forma = TextoDe(ds.value(u"FORMAPAGO"));
    if (forma == u"CO") {
        const QString id = global.BuscarCampo(ventana.Caja(banco).trimmed(), QStringLiteral("BANCO"),
                                              QStringLiteral("BCOID"), QStringLiteral("CODIGO"));
        if (id.isEmpty())
            ventana.Rechazar(QStringLiteral("Banco NO EXISTE!!!"), banco);
        ds.setValue(u"BCOID", id.toInt());
    } else if (forma == u"CR" && ds.value(u"FECVENCE").isNull()) {
        ventana.Rechazar(QStringLiteral("Debe asignar la Fecha de Vencimiento"), vence);
    }
}

// Copies the values out of the dataset, so it must be called before the edit that
// CambiosCabeceraCompra will later compare with.
TCabeceraGuardada GuardarCabeceraCompra(const data::ClientDataSet& ds) {
    return {.prefijo = ds.value(u"CODPREFIJO").toString(),
            .numero = ds.value(u"NUMERO").toString(),
            .formaPago = ds.value(u"FORMAPAGO").toString(),
            .cliente = ds.value(u"CLIENTE"),
            .vendedor = ds.value(u"VENDEDOR"),
            .factorConv = ds.value(u"FACTORCONV"),
            .fecha = ds.value(u"FECHA")};
}

// Builds one text per changed field by filling the caller's templates. With number 15 and prefix A
// changed to B, "{numero}: {antes}-{despues}" becomes "15: A-B". {numero} is the number before the
// edit, even when the number itself changed. An empty list means that none of the five compared
// fields changed; the saved date and conversion factor are not compared.
QStringList CambiosCabeceraCompra(TGlobalC& global, const TCabeceraGuardada& antes, const data::ClientDataSet& ds,
                                  const TTextosCambioCompra& textos) {
    const auto texto = [&antes](const char* forma, const QString& anterior, const QString& nuevo) {
        return QString::fromUtf8(forma)
            .replace(QStringLiteral("{numero}"), antes.numero)
            .replace(QStringLiteral("{antes}"), anterior)
            .replace(QStringLiteral("{despues}"), nuevo);
    };
    const auto nit = [&global](const QVariant& terId) {
        return global.BuscarCampo(terId.toString(), QStringLiteral("TERCEROS"), QStringLiteral("NIT"),
                                  QStringLiteral("TERID"));
    };
    QStringList cambios;
    const QString prefijo = ds.value(u"CODPREFIJO").toString(), numero = ds.value(u"NUMERO").toString();
    if (antes.prefijo != prefijo)
        cambios << texto(textos.prefijo, antes.prefijo, prefijo);
    if (antes.numero != numero)
        cambios << texto(textos.numero, antes.numero, numero);
    // The ids are compared, and the tax numbers are looked up only once a difference is found.
    if (antes.cliente != ds.value(u"CLIENTE"))
        cambios << texto(textos.proveedor, nit(antes.cliente), nit(ds.value(u"CLIENTE")));
    if (antes.vendedor != ds.value(u"VENDEDOR"))
        cambios << texto(textos.vendedor, nit(antes.vendedor), nit(ds.value(u"VENDEDOR")));
    if (antes.formaPago != ds.value(u"FORMAPAGO").toString())
        cambios << texto(textos.formaPago, antes.formaPago, ds.value(u"FORMAPAGO").toString());
    return cambios;
}

// The insert, the counter and the caller's extra work share one transaction, and the commit comes
// last, so the result is returned only for a committed header. Database errors are shown here and
// become Abort; an Abort thrown by `ademas` itself passes straight through, before the commit.
TInsertado InsertarCabeceraCompra(TGlobalC& global, data::ClientDataSet& ds, const QString& codComp,
                                  const QString& duplicado,
                                  const std::function<void(db::Transaction&, const TInsertado&)>& ademas) {
    try {
        db::Transaction t(global.Datos().BDActual, global.Transaccion);
        TInsertado insertado = InsertarDesdeDatasetEn(t, ds, 4);
        // The typed number is kept; the counter only moves forward to it.
        global.ElevaConsecutivo(t, codComp, ds.value(u"CODPREFIJO").toString(), ds.value(u"NUMERO").toString());
        if (ademas)
            ademas(t, insertado);
        t.commit();
        return insertado;
    } catch (const db::Error& e) {
        // The engine's text is also searched, in upper case, for errors not classified as unique
        // violations. A duplicate raised inside `ademas` gets the same message as a repeated
        // header.
        if (e.isUniqueViolation() || e.engineText().toUpper().contains(u"UNIQUE INDEX"))
            interaction::service().warning(duplicado);
        else
            interaction::service().error(e.message());
        throw data::Abort();
    }
}

void BorrarCabeceraCompra(TGlobalC& global, data::ClientDataSet& ds, const QString& pregunta, const QString& bitacora) {
    interaction::Service& ui = interaction::service();
    if (!ui.confirm(pregunta, interaction::Button::No))
        return;
    // Set only after the commit, so the log never records a deletion that failed.
    bool borrado = false;
    try {
        db::Transaction t(global.Datos().BDActual, global.Transaccion);
        db::Statement borrar(global.Datos().BDActual, QStringLiteral("DELETE FROM KARDEX WHERE KARDEXID = ?"));
        borrar.bind(ds.value(u"KARDEXID"));
        borrar.execute(t);
        t.commit();
        borrado = true;
    } catch (const db::Error& e) {
        ui.warning(QStringLiteral("Ocurrió la siguiente Advertencia al eliminar la factura: ") + e.message());
    }
    if (borrado)
        global.GrabarLog({}, bitacora);
    // Runs after a failed deletion too, so the list is read again in both cases; only a declined
    // question skips it.
    ds.refresh();
}

// Acts once while GrillaEnfocada stays set. The flag lives in the global object, and it is left
// unset when the list is hidden, so a later call can still do the work.
void EnfocarListaDocCompra(TGlobalC& global, const TVentanaDocCompra& ventana) {
    if (!ventana.Vista || global.GrillaEnfocada || !ventana.ListaVisible || !ventana.ListaVisible())
        return;
    ventana.Vista->focus(kBuscarDocCompra);
    ventana.Vista->focus(kListaDocCompra);
    global.GrillaEnfocada = true;
}

// Validates the typed article, stores its MATID and returns the trimmed code. TIPUND must already
// be in the dataset, because the factor check depends on it.
QString ArticuloLineaCompra(TGlobalC& global, const TVentanaDocCompra& ventana, data::ClientDataSet& ds,
                            const QString& articulo, const QString& unidad, bool inactivos) {
    const QString codigo = ventana.Caja(articulo).trimmed();
    if (codigo.isEmpty())
        ventana.Rechazar(QStringLiteral("Debe asignar el Código del Artículo"), articulo);
    db::Statement q(global.Datos().BDActual,
                    QStringLiteral("SELECT MATID, INACTIVO, FACTOR FROM MATERIALCOM WHERE CODIGO = ?"));
    q.bind(codigo);
    q.execute();
    if (!q.next())
        ventana.Rechazar(QStringLiteral("El Artículo No. ") + codigo + QStringLiteral(" no existe"), articulo);
    // The columns are copied out before the statement is closed; the checks below use only these
    // copies.
    const int matId = q.asInt(0);
    const bool inactivo = q.asString(1).trimmed() == u"S";
    const double factor = q.asDouble(2);
    q.close();
    // The caller decides through `inactivos` whether an inactive article is refused.
    if (inactivos && inactivo)
        ventana.Rechazar(QStringLiteral("Artículo Inactivo. No permite Movimientos "), articulo);
    ds.setValue(u"MATID", matId);
    // Only the larger unit "M" needs a factor. MATID has already been written when this refusal
    // aborts.
    if (TextoDe(ds.value(u"TIPUND")) == u"M" && factor == 0)
        ventana.Rechazar(QStringLiteral("El articulo no tiene factor para unidad mayor"), unidad);
    return codigo;
}

void RechazarTasaCompra(TGlobalC& global, const TVentanaDocCompra& ventana, const QString& caja, const char* tabla,
                        const char* columna, const QString& mensaje) {
    // A blank box is no tax: 0, and the message names the rate looked for.
    const QString tecleado = ventana.Caja(caja).trimmed();
    // Zero is looked up like any other rate, so a blank box is accepted only if the table has a
    // row with rate 0.
    const QString texto = tecleado.isEmpty() ? QStringLiteral("0") : tecleado;
    const std::optional<double> porcentaje = NumeroTecleado(texto);
    // The table and its column are the caller's constants; the rate is bound.
    if (!porcentaje ||
        global.Datos()
                .BDActual
                .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla) +
                            QStringLiteral(" WHERE ") + QString::fromLatin1(columna) + QStringLiteral(" = ?"),
                        {*porcentaje})
                .toInt() == 0)
        ventana.Rechazar(mensaje + texto, caja);
}

void ConfirmarBorradoLineaCompra(const TVentanaDocCompra& ventana, const QString& pregunta) {
    const bool borrar = interaction::service().confirm(pregunta, interaction::Button::No);
    // The focus is restored before the answer is examined, so it returns to its place whether the
    // deletion goes on or is aborted.
    ventana.Llamar(ventana.Enfocar);
    if (!borrar)
        throw data::Abort();
}

// "D" takes UNIDAD; any other TIPUND, blank included, takes UNIMAY. Only three characters are
// kept: "CAJA" becomes "CAJ".
void UnidadLineaCompra(data::ClientDataSet& ds) {
    const QString unidad =
        TextoDe(ds.value(u"TIPUND")) == u"D" ? ds.value(u"UNIDAD").toString() : ds.value(u"UNIMAY").toString();
    ds.setValue(u"Nomunidad", unidad.left(3));
}

// The factor is read by the code typed in the box, not by the line's MATID, so the box must still
// show this line's article.
void CalcularLineaDocCompra(TGlobalC& global, const TVentanaDocCompra& ventana, data::ClientDataSet& linea,
                            const QString& codComp, const QString& articulo) {
    const QString codigo = ventana.Caja(articulo).trimmed();
    const QVariant factor =
        global.Datos().BDActual.scalar(QStringLiteral("SELECT FACTOR FROM MATERIALCOM WHERE CODIGO = ?"), {codigo});
    CalcularLineaCompra(linea, codComp, factor.isNull() ? std::nullopt : std::optional<double>(factor.toDouble()));
}

// A database error is shown and becomes false instead of an Abort, so the caller must test the
// result. False can also be the calculation's own answer, with no message shown here.
bool RecalcularDocCompra(TGlobalC& global, const QVariant& kardexId, const QString& codComp, const TTasasCompra& tasas,
                         bool redondearUnidad) {
    try {
        return RecalcularTotalesCompra(global.Datos().BDActual, kardexId, codComp, tasas, redondearUnidad);
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return false;
    }
}
