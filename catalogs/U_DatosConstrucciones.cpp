/*
 * Reads the constructions in progress into the shared dataset QContable1 and serves the report,
 * the selection list and the account lookup. The three Abrir functions differ only in the
 * condition and values they give to Leer, which reaches the database, replaces the previous query
 * and reports errors. Imprimir and ElegirLiquidada open their rows through them first. As the
 * dataset is shared, each reading replaces the rows of the one before.
 */
#include "catalogs/U_DatosConstrucciones.h"

#include "app/U_Contable.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Reporte.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"

#include <QDateTime>

namespace UDatosConstrucciones {

namespace {

// The account's code is returned as CUENTA, which keeps it apart from the construction's own
// CODIGO. The parts of the statement are joined as they are, so each condition must begin with a
// space.
const QString kSelect =
    QStringLiteral(" SELECT c.*,p.codigo cuenta FROM construcciones c INNER JOIN plancuentas p ON (c.pucid=p.pucid)");
const QString kOrden = QStringLiteral(" ORDER BY codigo");

bool Leer(TGlobalC& global, const QString& condicion, const QVariantList& valores) {
    if (!AlcanzarContable(global))
        return false;
    data::ClientDataSet& q = global.Datos().QContable1;
    try {
        // The dataset may still hold another query, so it is closed and its fields are dropped
        // before the new text is set; the values travel as parameters and not inside the text.
        q.close();
        q.clearFields();
        q.setCommandText(kSelect + condicion + kOrden, valores);
        q.setReadOnly(true);
        q.open();
    } catch (const db::Error& e) {
        // Closing here leaves no half-opened dataset behind for the forms that check isActive.
        q.close();
        interaction::service().error(e.message());
        return false;
    }
    return true;
}

QDateTime Dia(const QDate& fecha) {
    return QDateTime(fecha, QTime(0, 0));
}

} // namespace

bool Abrir(TGlobalC& global) {
    return Leer(global, QString(), {});
}

bool AbrirLiquidadas(TGlobalC& global) {
    return Leer(global, QStringLiteral(" WHERE c.fec_liqui IS NOT NULL"), {});
}

bool AbrirRango(TGlobalC& global, const QDate& desde, const QDate& hasta, const QString& codigo) {
    QString condicion = QStringLiteral(" WHERE c.fecha >= ? AND c.fecha < ?");
    // The upper bound is midnight of the following day and is excluded. With 01/03/2024 to
    // 31/03/2024 the rows run from 1 March 00:00 to before 1 April 00:00, so one dated 31 March at
    // 15:00 is included.
    QVariantList valores{Dia(desde), Dia(hasta.addDays(1))};
    if (!codigo.isEmpty()) {
        condicion += QStringLiteral(" AND c.codigo = ?");
        valores << codigo;
    }
    return Leer(global, condicion, valores);
}

namespace {
QDate Fecha(const QString& texto) {
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}
// Separators and underscores do not count as typed text: "__/__/____" is empty, while "3_/__/____"
// leaves "3" and is treated as a badly formed date.
bool Vacia(const QString& texto) {
    QString digitos = texto;
    digitos.remove(u'/').remove(u'_');
    return digitos.trimmed().isEmpty();
}
} // namespace

// The empty check precedes the validity check for each date, because an empty text is also invalid
// and would get the wrong message. 31/02/2024 is refused as invalid, and two equal dates are
// accepted. An empty answer means that no box is at fault: it is also given when the database
// cannot be reached or the reading fails.
QString Imprimir(TGlobalC& global, const QString& desde, const QString& hasta, const QString& codigo) {
    if (!AlcanzarContable(global))
        return {};
    const auto rehusar = [](const char* mensaje, const char* caja) {
        interaction::service().message(QString::fromUtf8(mensaje));
        return QString::fromLatin1(caja);
    };
    const QDate inicial = Fecha(desde), final_ = Fecha(hasta);
    if (Vacia(desde))
        return rehusar("Debe asignar una Fecha Desde", "edFecInicial");
    if (!inicial.isValid())
        return rehusar("Formato de Fecha Desde no válido", "edFecInicial");
    if (Vacia(hasta))
        return rehusar("Debe asignar una Fecha Hasta", "edFecFinal");
    if (!final_.isValid())
        return rehusar("Formato de Fecha Hasta no válido", "edFecFinal");
    if (inicial > final_)
        return rehusar("Debe asignar una Fecha Final superior a la Inicial", "edFecFinal");
    if (!AbrirRango(global, inicial, final_, codigo.trimmed()))
        return {};
    const QString rango = desde + QStringLiteral(" - ") + hasta;
    MostrarReporte(global, QStringLiteral("RepAF_Construcciones.fr3"),
                   {{QStringLiteral("data"), &global.Datos().QContable1}},
                   [&global, rango](const QString& nombre) -> std::optional<QVariant> {
                       // Names are compared in lower case, so the report may spell them in either
                       // case. For a name not listed here nullopt says that there is no value,
                       // which differs from an empty one.
                       const QString n = nombre.toLower();
                       if (n == u"vnomemp")
                           return global.EmpresaNombre;
                       if (n == u"vnitemp")
                           return global.EmpresaNit;
                       if (n == u"vrango")
                           return rango;
                       return std::nullopt;
                   });
    return {};
}

QString ElegirLiquidada(TGlobalC& global) {
    if (!AbrirLiquidadas(global))
        return {};
    // The fields, titles and widths are matched by position: CODIGO, "Código" and 70 belong
    // together, so a column is added or removed in all three lists.
    global.MostrarSeleccion7(global.Datos().QContable1, QStringLiteral("Construcciones en Curso"),
                             {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"), QStringLiteral("CODPREFIJO"),
                              QStringLiteral("CUENTA"), QStringLiteral("FEC_LIQUI")},
                             {QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("Prefijo"),
                              QStringLiteral("Cuenta"), QStringLiteral("Fecha de Liquidacion")},
                             {70, 200, 65, 70, 70});
    return global.CodigoSeleccionado;
}

TCuenta Cuenta(TGlobalC& global, const QVariant& pucid) {
    // A missing id returns two empty texts without asking the database; otherwise the code and the
    // name cost one lookup each.
    if (pucid.isNull() || pucid.toString().isEmpty())
        return {};
    const QString id = pucid.toString();
    const auto campo = [&](const char* columna) {
        return global.BuscarCampoContable(id, QStringLiteral("PLANCUENTAS"), QString::fromLatin1(columna),
                                          QStringLiteral("PUCID"));
    };
    return {campo("CODIGO"), campo("NOMBRE")};
}

} // namespace UDatosConstrucciones
