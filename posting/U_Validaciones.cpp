#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_GlobalAC.h"

#include <optional>

namespace {

// The document's lines with their header and asset; the balance row of the posting month and
// working year where a check reads it; the other posted documents that carry the same asset.
const QString kLineas = QStringLiteral(" FROM DETRANSA D JOIN TRANSA T ON T.TRANSAID = D.TRANSAID "
                                       "JOIN MATERIAL M ON M.MATID = D.MATID ");
const QString kSaldo = QStringLiteral(" JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.MES = ? AND S.ANO = ? ");
const QString kOtros = QStringLiteral(" JOIN DETRANSA OD ON OD.MATID = D.MATID JOIN TRANSA O ON O.TRANSAID = "
                                      "OD.TRANSAID AND O.TRANSAID <> T.TRANSAID AND O.FECHASENTAD IS NOT NULL ");
const QString kDelDocumento = QStringLiteral(" WHERE D.TRANSAID = ? ");
// The exit kinds that dispose of an asset.
const QString kSalidasBaja = QStringLiteral("('BJ', 'HU', 'PE', 'TR', 'DO', 'RE', 'PV', 'TF', 'SB')");

// The first row of a check's statement (its first column the asset's code), or nothing, as the
// context's transaction sees the data.
std::optional<QVariantList> PrimeraFila(const TContextoAsiento& c, const QString& sql, const QVariantList& valores) {
    db::Statement q(c.estado.Datos().BDActual, QStringLiteral("SELECT FIRST 1 ") + sql);
    for (int i = 0; i < valores.size(); ++i)
        q.set(i, valores.at(i));
    q.execute(c.transaccion);
    std::optional<QVariantList> fila;
    if (q.next()) {
        QVariantList v;
        for (int i = 0; i < q.columnCount(); ++i)
            v << q.value(i);
        fila = v;
    }
    q.close();
    return fila;
}

QString Texto(const QVariant& v) {
    return v.toString().trimmed();
}

// A column of the document's header, read as the checks read.
QString Encabezado(const TContextoAsiento& c, const QString& transaid, const char* columna) {
    const auto fila =
        PrimeraFila(c, QString::fromLatin1(columna) + QStringLiteral(" FROM TRANSA WHERE TRANSAID = ?"), {transaid});
    return fila ? Texto(fila->at(0)) : QString();
}

// A refusal: the progress window closed, the message in an error box or the warnings file.
bool Rehusar(const TContextoAsiento& c, const QString& texto, bool mostrar) {
    interaction::Service& ui = interaction::service();
    ui.hideProgress();
    if (mostrar)
        ui.error(texto);
    else
        c.estado.EscribirAdvertencia(texto);
    return true;
}

// A check over the document's lines: the statement after SELECT, its values after the
// document's own markers, and the message made from the first offending row.
bool Verificar(const TContextoAsiento& c, const QString& sql, const QVariantList& valores, bool mostrar,
               const std::function<QString(const QVariantList&)>& mensaje) {
    const std::optional<QVariantList> fila = PrimeraFila(c, sql, valores);
    return fila && Rehusar(c, mensaje(*fila), mostrar);
}

QVariantList ValoresSaldo(const TContextoAsiento& c, const QString& transaid) {
    return {c.estado.PeriodoActual(), c.estado.AnoDeTrabajo(), transaid};
}

// Names the checks show.
QString NombreTipo(const QString& tipomov) {
    static const char* const nombres[][2] = {
        {"EN", "Entrada"},          {"SA", "Salida"},
        {"EX", "Exclusion"},        {"VD", "Valorizacion/Desvalorizacion"},
        {"TR", "Traslado"},         {"CG", "Reclasificacion"},
        {"RE", "Reintegro"},        {"CR", "Cambio de Responsable"},
        {"AV", "Avaluo"},           {"DE", "DETERIORO"},
        {"UB", "CAMBIO UBICACION"}, {"CE", "CAMBIO VIDA UTIL"},
    };
    for (const auto& n : nombres)
        if (tipomov.trimmed() == QLatin1String(n[0]))
            return QString::fromLatin1(n[1]);
    return {};
}

QString NombreSalida(const QString& tiposal) {
    static const char* const nombres[][2] = {{"HU", "Hurto"},         {"PE", "Perdida"},         {"TR", "Traslado"},
                                             {"DO", "Donacion"},      {"RE", "Responsabilidad"}, {"PV", "Venta"},
                                             {"TF", "Transferencia"}, {"SB", "Subvencion"}};
    for (const auto& n : nombres)
        if (tiposal.trimmed() == QLatin1String(n[0]))
            return QString::fromLatin1(n[1]);
    return QStringLiteral("Baja");
}

QString NombreTenencia(const QString& leasing) {
    const QString l = leasing.trimmed();
    if (l == u"EL" || l == u"L")
        return QStringLiteral("Entregado en Leasing");
    if (l == u"EC" || l == u"C")
        return QStringLiteral("Entregado en Comodato");
    if (l == u"RL")
        return QStringLiteral("Recibido Leasing");
    return QStringLiteral("Recibido Comodato");
}

QString NombreSalidaTenencia(const QString& tiposal) {
    const QString t = tiposal.trimmed();
    if (t == u"ES")
        return QStringLiteral("A Servicio");
    if (t == u"LS")
        return QStringLiteral("Leasing");
    return QStringLiteral("Comodato");
}

// The refusal of an asset that another posted document carries: the row gives the asset's code,
// the other document's kind and its number.
QString TextoMovimientoOtro(const QString& accion, const QVariantList& f, const QString& cola) {
    return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Material ") + Texto(f[0]) +
           QStringLiteral(" Tiene Movimiento de ") + NombreTipo(Texto(f[1])) + QStringLiteral(" Numero ") +
           Texto(f[2]) + cola;
}

// The other posted documents carrying an asset of this one, compared by date: the asset, the
// other document's kind and number.
bool MovimientoOtro(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar,
                    const QString& condicion, const QString& cola, const QVariantList& valores = {}) {
    return Verificar(c,
                     QStringLiteral("M.CODIGO, O.TIPOMOV, O.NUMERO") + kLineas + kOtros + kDelDocumento +
                         QStringLiteral("AND O.TIPOMOV <> 'AV' AND ") + condicion,
                     QVariantList{transaid} + valores, mostrar,
                     [&](const QVariantList& f) { return TextoMovimientoOtro(accion, f, cola); });
}

// A check on the balance row's attribute `condicion`, the message built around the asset's code.
bool EnSaldo(const TContextoAsiento& c, const QString& transaid, bool mostrar, const QString& condicion,
             const QString& antes, const QString& despues) {
    return Verificar(c,
                     QStringLiteral("M.CODIGO") + kLineas + kSaldo + kDelDocumento + QStringLiteral("AND ") + condicion,
                     ValoresSaldo(c, transaid), mostrar,
                     [&](const QVariantList& f) -> QString { return antes + Texto(f[0]) + despues; });
}

// A comparison of the balance row with a header value: a header without it is refused.
bool ConEncabezado(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar,
                   const char* columnaEncabezado, const char* columnaSaldo, const QString& falta,
                   const QString& despues) {
    const QString valor = Encabezado(c, transaid, columnaEncabezado);
    if (valor.isEmpty())
        return Rehusar(c,
                       QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Documento no tiene ") + falta,
                       mostrar);
    return Verificar(c,
                     QStringLiteral("M.CODIGO") + kLineas + kSaldo + kDelDocumento + QStringLiteral("AND S.") +
                         QLatin1String(columnaSaldo) + QStringLiteral(" <> ?"),
                     ValoresSaldo(c, transaid) << valor, mostrar, [&](const QVariantList& f) -> QString {
                         return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Material ") +
                                Texto(f[0]) + despues;
                     });
}

bool Omitida(const TContextoAsiento& c, const char* clave) {
    return c.estado.LeeVariable(QString::fromLatin1(clave)) == u"S";
}

bool FechaCreacion(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar) {
    const int ano = c.estado.AnoDeTrabajo();
    return Verificar(c,
                     QStringLiteral("M.CODIGO") + kLineas + kDelDocumento +
                         QStringLiteral("AND (M.ANOINI > ? OR (M.ANOINI = ? AND CAST(M.MESINI AS INTEGER) > ?))"),
                     {transaid, ano, ano, c.estado.PeriodoActual().toInt()}, mostrar,
                     [&](const QVariantList& f) -> QString {
                         return QStringLiteral("Advertencia al ") + accion +
                                QStringLiteral(", la Fecha de Creacion del Material: ") + Texto(f[0]) +
                                QStringLiteral(", es Superior al Periodo y Año Seleccionados");
                     });
}

bool EnAlmacen(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar) {
    return Verificar(c,
                     QStringLiteral("M.CODIGO") + kLineas + kDelDocumento +
                         QStringLiteral("AND M.DELSISTEMA = 'S' AND (T.TIPOMOV <> 'SA' OR T.TIPOSAL = 'ES')"),
                     {transaid}, mostrar, [&](const QVariantList& f) -> QString {
                         return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Material ") +
                                Texto(f[0]) + QStringLiteral(" se encuentra en almacen, no puede ser utilizado");
                     });
}

bool ConfirmacionSalida(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar) {
    return Verificar(c,
                     QStringLiteral("M.CODIGO") + kLineas + kDelDocumento +
                         QStringLiteral("AND COALESCE(M.CONFIRMABAJA, 'N') = 'S'"),
                     {transaid}, mostrar, [&](const QVariantList& f) -> QString {
                         return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Material ") +
                                Texto(f[0]) + QStringLiteral(" tiene confirmacion de salida, no puede ser utilizado");
                     });
}

// The other movement of the same date that counts: the automatic exclusion and exits of an entry
// are dated as their entry, and that entry does not count. Its one marker takes kEntradaNumero.
const QString kMismaFecha = QStringLiteral("O.FECHA = T.FECHA AND NOT (T.TIPOMOV = 'EX' AND O.TIPOMOV = 'EN' AND "
                                           "O.CODPREFIJO IS NOT DISTINCT FROM T.CODPREFIJO AND T.DETALLE = ? || "
                                           "TRIM(O.NUMERO)) AND NOT EXISTS (SELECT 1 FROM TRANSASELF F WHERE "
                                           "F.TRANSAID = T.TRANSAID AND F.TRANSAPADREID = O.TRANSAID)");
const QString kEntradaNumero = QStringLiteral("entrada número:");
const QString kPosterior = QStringLiteral(" Posterior a la Fecha ");
const QString kConMismaFecha = QStringLiteral(" Con la Misma Fecha ");

bool MovimientoPosterior(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar) {
    return MovimientoOtro(c, transaid, accion, mostrar, QStringLiteral("O.FECHA > T.FECHA"), kPosterior);
}

bool MovimientoMismaFecha(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar) {
    if (Omitida(c, "GASENMOVMISMAFECHA"))
        return false;
    return MovimientoOtro(c, transaid, accion, mostrar, kMismaFecha, kConMismaFecha, {kEntradaNumero});
}

// The later movements, then the same-date ones, in one read of the other documents of the assets:
// a later movement anywhere in the document is reported before a same-date one, as when the two
// checks run one after the other.
bool MovimientoPosteriorOMismaFecha(const TContextoAsiento& c, const QString& transaid, const QString& accion,
                                    bool mostrar) {
    if (Omitida(c, "GASENMOVMISMAFECHA"))
        return MovimientoPosterior(c, transaid, accion, mostrar);
    const std::optional<QVariantList> fila =
        PrimeraFila(c,
                    QStringLiteral("M.CODIGO, O.TIPOMOV, O.NUMERO, IIF(O.FECHA > T.FECHA, 0, 1)") + kLineas + kOtros +
                        kDelDocumento + QStringLiteral("AND O.TIPOMOV <> 'AV' AND (O.FECHA > T.FECHA OR (") +
                        kMismaFecha + QStringLiteral(")) ORDER BY 4, D.DETRANSAID, OD.DETRANSAID"),
                    {transaid, kEntradaNumero});
    if (!fila)
        return false;
    return Rehusar(c, TextoMovimientoOtro(accion, *fila, fila->at(3).toInt() == 0 ? kPosterior : kConMismaFecha),
                   mostrar);
}

bool CambioGrupoPeriodo(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar) {
    return Verificar(c,
                     QStringLiteral("M.CODIGO, O.TIPOSAL, O.NUMERO") + kLineas + kOtros + kDelDocumento +
                         QStringLiteral("AND O.TIPOMOV = 'CG' AND EXTRACT(YEAR FROM O.FECHA) = EXTRACT(YEAR FROM "
                                        "T.FECHA) AND EXTRACT(MONTH FROM O.FECHA) = EXTRACT(MONTH FROM T.FECHA)"),
                     {transaid}, mostrar, [&](const QVariantList& f) -> QString {
                         const QString tipo =
                             Texto(f[1]) == u"B" ? QStringLiteral("RECLASIFICACION PARA LA VENTA") : QString();
                         return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Material ") +
                                Texto(f[0]) + QStringLiteral(" Tiene Movimiento de ") + tipo +
                                QStringLiteral(" Numero ") + Texto(f[2]) + QStringLiteral(" En el mismo Periodo ");
                     });
}

bool SalidaAnterior(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar) {
    // Only a posted reactivation on or after the asset's last disposing exit lets it move again.
    return Verificar(
        c,
        QStringLiteral("M.CODIGO, O.TIPOSAL, O.NUMERO") + kLineas + kOtros + kDelDocumento +
            QStringLiteral("AND O.TIPOMOV = 'SA' AND O.TIPOSAL IN ") + kSalidasBaja +
            QStringLiteral(" AND O.FECHA <= T.FECHA AND NOT EXISTS (SELECT 1 FROM DETRANSA RD JOIN TRANSA R ON "
                           "R.TRANSAID = RD.TRANSAID WHERE RD.MATID = D.MATID AND R.TRANSAID <> T.TRANSAID AND "
                           "R.TIPOMOV = 'RB' AND R.FECHASENTAD IS NOT NULL AND R.FECHA >= (SELECT MAX(X.FECHA) FROM "
                           "DETRANSA XD JOIN TRANSA X ON X.TRANSAID = XD.TRANSAID WHERE XD.MATID = D.MATID AND "
                           "X.TRANSAID <> T.TRANSAID AND X.TIPOMOV = 'SA' AND X.TIPOSAL IN ") +
            kSalidasBaja + QStringLiteral("))"),
        {transaid}, mostrar, [&](const QVariantList& f) -> QString {
            return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Material ") + Texto(f[0]) +
                   QStringLiteral(" Tiene Movimiento de Salida Tipo ") + NombreSalida(Texto(f[1])) +
                   QStringLiteral(" Numero ") + Texto(f[2]) + QStringLiteral(" Anterior a la Fecha ");
        });
}

bool MovimientoHijos(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar) {
    return Verificar(c,
                     QStringLiteral("M.CODIGO, O.TIPOMOV, O.NUMERO") + kLineas + kOtros +
                         QStringLiteral("JOIN TRANSASELF H ON H.TRANSAID = O.TRANSAID AND H.TRANSAPADREID = "
                                        "T.TRANSAID") +
                         kDelDocumento,
                     {transaid}, mostrar, [&](const QVariantList& f) -> QString {
                         // The generated documents know the first seven kinds only.
                         const QString t = Texto(f[1]);
                         const bool conocido = t == u"EN" || t == u"SA" || t == u"EX" || t == u"VD" || t == u"TR" ||
                                               t == u"CG" || t == u"RE";
                         return QStringLiteral("Advertencia al ") + accion + QStringLiteral(" el Material ") +
                                Texto(f[0]) + QStringLiteral(" Tiene Movimiento de ") +
                                (conocido ? NombreTipo(t) : QStringLiteral("Reintegro")) + QStringLiteral(" Numero ") +
                                Texto(f[2]) + QStringLiteral(" ");
                     });
}

bool EntradaAnterior(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar) {
    return Verificar(c,
                     QStringLiteral("M.CODIGO") + kLineas + kDelDocumento +
                         QStringLiteral("AND NOT EXISTS (SELECT 1 FROM DETRANSA ED JOIN TRANSA E ON E.TRANSAID = "
                                        "ED.TRANSAID WHERE ED.MATID = D.MATID AND E.TRANSAID <> T.TRANSAID AND "
                                        "E.TIPOMOV = 'EN' AND E.FECHASENTAD IS NOT NULL AND E.FECHA <= T.FECHA)"),
                     {transaid}, mostrar, [&](const QVariantList& f) -> QString {
                         return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Material ") +
                                Texto(f[0]) + QStringLiteral(" No Tiene Movimiento de Entrada Anterior a la Fecha");
                     });
}

bool BienVenta(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar) {
    const QString material = QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Material ");
    if (EnSaldo(c, transaid, mostrar,
                QStringLiteral("COALESCE(T.TIPOSAL, '') <> 'PV' AND COALESCE(S.BIEN_VTA, 'N') = 'S'"), material,
                QStringLiteral(" es Bien para la Venta")))
        return true;
    if (Verificar(c,
                  QStringLiteral("SV.CODSERVI, SV.NOMSERVI") + kLineas +
                      QStringLiteral("LEFT JOIN SERVICIO SV ON SV.SERVICIOID = T.DESTINO") + kDelDocumento +
                      QStringLiteral("AND T.TIPOSAL = 'PV' AND COALESCE(SV.BODEGA, 'N') <> 'S'"),
                  {transaid}, mostrar, [&](const QVariantList& f) -> QString {
                      return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Servicio ") +
                             Texto(f[0]) + QStringLiteral(" - ") + Texto(f[1]) + QStringLiteral(" no es bodega");
                  }))
        return true;
    return EnSaldo(c, transaid, mostrar, QStringLiteral("T.TIPOSAL = 'PV' AND COALESCE(S.BIEN_VTA, 'N') <> 'S'"),
                   material, QStringLiteral(" NO es Bien para la Venta"));
}

bool OrigenBodega(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar) {
    return EnSaldo(
        c, transaid, mostrar,
        QStringLiteral("T.TIPOMOV = 'SA' AND T.TIPOSAL = 'ES' AND (COALESCE((SELECT A.BODEGA FROM SERVICIO A "
                       "WHERE A.SERVICIOID = S.SERVICIOID), 'N') <> 'S' OR COALESCE((SELECT B.BODEGA FROM "
                       "SERVICIO B WHERE B.SERVICIOID = T.DESTINO), 'N') = 'S')"),
        QStringLiteral("Advertencia al ") + accion + QStringLiteral(", verifique que el Material "),
        QStringLiteral(" se encuentre en el Servicio Origen Bodega y el destino sea diferente de bodega"));
}

bool EnBodega(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar) {
    return EnSaldo(c, transaid, mostrar,
                   QStringLiteral("T.TIPOMOV = 'RE' AND COALESCE((SELECT A.BODEGA FROM SERVICIO A WHERE A.SERVICIOID "
                                  "= S.SERVICIOID), 'N') = 'S'"),
                   QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el material "),
                   QStringLiteral(" se encuentra en el Servicio Bodega"));
}

bool ServicioOrigen(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar) {
    return ConEncabezado(c, transaid, accion, mostrar, "ORIGEN", "SERVICIOID",
                         QStringLiteral("Servicio Origen Seleccionado"),
                         QStringLiteral(" No se Encuentra en el Servicio Origen Seleccionado "));
}

bool Responsable(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar) {
    return ConEncabezado(c, transaid, accion, mostrar, "RECIBE", "RESPONSABLE",
                         QStringLiteral("Responsable Recibe Seleccionado"),
                         QStringLiteral(" No esta Asignado al Responsable Recibe Seleccionado "));
}

bool GrupoOrigen(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar) {
    return ConEncabezado(c, transaid, accion, mostrar, "ORIGENGC", "GCMATID",
                         QStringLiteral("Grupo Contable Origen Seleccionado"),
                         QStringLiteral(" No se Encuentra en el Grupo Contable Origen Seleccionado "));
}

bool FechaExclusion(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar) {
    return Verificar(c,
                     QStringLiteral("M.CODIGO, M.FECEXCLUSION") + kLineas + kDelDocumento +
                         QStringLiteral("AND M.FECEXCLUSION IS NOT NULL"),
                     {transaid}, mostrar, [&](const QVariantList& f) -> QString {
                         return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el material ") +
                                Texto(f[0]) + QStringLiteral(" tiene fecha de exclusion ") +
                                TLib::TextoFecha(f[1].toDateTime().date()) + QStringLiteral(" ");
                     });
}

bool RecibidoComodato(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar) {
    return EnSaldo(c, transaid, mostrar, QStringLiteral("S.LEASING = 'RC'"),
                   QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el material "),
                   QStringLiteral(" fue recibido en comodato"));
}

bool EntregadoComodato(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar) {
    return EnSaldo(c, transaid, mostrar, QStringLiteral("S.LEASING IN ('EC', 'C')"),
                   QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el material "),
                   QStringLiteral(" fue entregado en comodato"));
}

bool LeasingComodatoSalida(const TContextoAsiento& c, const QString& transaid, const QString& accion, bool mostrar) {
    return Verificar(c,
                     QStringLiteral("M.CODIGO, S.LEASING, T.TIPOSAL") + kLineas + kSaldo + kDelDocumento +
                         QStringLiteral("AND T.TIPOMOV = 'SA' AND ((T.TIPOSAL = 'ES' AND S.LEASING IN ('EL', 'EC', "
                                        "'L', 'C')) OR (T.TIPOSAL IN ('LS', 'CO') AND TRIM(COALESCE(S.LEASING, '')) "
                                        "<> ''))"),
                     ValoresSaldo(c, transaid), mostrar, [&](const QVariantList& f) -> QString {
                         return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", El Material ") +
                                Texto(f[0]) + QStringLiteral(" fue ") + NombreTenencia(Texto(f[1])) +
                                QStringLiteral(", no esta permitido hacerle salida a ") +
                                NombreSalidaTenencia(Texto(f[2])) + QStringLiteral(" ");
                     });
}

using TVerificacion = bool (*)(const TContextoAsiento&, const QString&, const QString&, bool);

// Runs the checks in order (a null one is skipped) with the action word.
bool Cadena(const TContextoAsiento& c, const QString& transaid, bool asentar,
            std::initializer_list<TVerificacion> asentando, std::initializer_list<TVerificacion> reversando) {
    const QString accion = asentar ? QStringLiteral("Asentar") : QStringLiteral("Reversar");
    for (TVerificacion v : asentar ? asentando : reversando)
        if (v && v(c, transaid, accion, true))
            return true;
    return false;
}

// The checks some chains skip: the delivered-in-loan check of the transfers between services
// and the changes of responsible (GASENTSCOMOD "S"), the confirmation check of the reversals of
// exits and appraisals recorded at the system's implementation.
TVerificacion EntregadoSalvoComodato(const TContextoAsiento& c) {
    return Omitida(c, "GASENTSCOMOD") ? nullptr : &EntregadoComodato;
}
TVerificacion ConfirmacionSalvoImplementacion(const TContextoAsiento& c, const QString& transaid) {
    const QString implementacion = Encabezado(c, transaid, "IMPLEMENTACION");
    return implementacion == u"S" ? nullptr : &ConfirmacionSalida;
}

} // namespace

namespace {

// A check run on its own, outside any posting: it reads in a transaction of its own on the
// company's database.
template <class TCheck> bool PorSiSola(TGlobalC& global, const TCheck& verificar) {
    db::Transaction transaccion(global.Datos().BDActual, global.Transaccion);
    return verificar(TContextoAsiento{global, transaccion});
}

} // namespace

bool TGLobalAC::VerificarFechaCreacion(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return FechaCreacion(c, transaid, accion, mostrar); });
}

bool TGLobalAC::VerificarEnAlmacen(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return EnAlmacen(c, transaid, accion, mostrar); });
}

bool TGLobalAC::VerificarConfirmacionSalida(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return ConfirmacionSalida(c, transaid, accion, mostrar); });
}

bool TGLobalAC::VerificarMovimientoPosterior(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return MovimientoPosterior(c, transaid, accion, mostrar); });
}

bool TGLobalAC::VerificarMovimientoMismaFecha(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return MovimientoMismaFecha(c, transaid, accion, mostrar); });
}

bool TGLobalAC::VerificarCambioGrupoPeriodo(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return CambioGrupoPeriodo(c, transaid, accion, mostrar); });
}

bool TGLobalAC::VerificarSalidaAnterior(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return SalidaAnterior(c, transaid, accion, mostrar); });
}

bool TGLobalAC::VerificarMovimientoHijos(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return MovimientoHijos(c, transaid, accion, mostrar); });
}

bool TGLobalAC::VerificarEntradaAnterior(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return EntradaAnterior(c, transaid, accion, mostrar); });
}

bool TGLobalAC::VerificarBienVenta(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return BienVenta(c, transaid, accion, mostrar); });
}

bool TGLobalAC::VerificarOrigenBodega(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return OrigenBodega(c, transaid, accion, mostrar); });
}

bool TGLobalAC::VerificarEnBodega(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return EnBodega(c, transaid, accion, mostrar); });
}

bool TGLobalAC::VerificarServicioOrigen(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return ServicioOrigen(c, transaid, accion, mostrar); });
}

bool TGLobalAC::VerificarResponsable(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return Responsable(c, transaid, accion, mostrar); });
}

bool TGLobalAC::VerificarGrupoOrigen(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return GrupoOrigen(c, transaid, accion, mostrar); });
}

bool TGLobalAC::VerificarFechaExclusion(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return FechaExclusion(c, transaid, accion, mostrar); });
}

bool TGLobalAC::VerificarRecibidoComodato(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return RecibidoComodato(c, transaid, accion, mostrar); });
}

bool TGLobalAC::VerificarEntregadoComodato(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return EntregadoComodato(c, transaid, accion, mostrar); });
}

bool TGLobalAC::VerificarLeasingComodatoSalida(const QString& transaid, const QString& accion, bool mostrar) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return LeasingComodatoSalida(c, transaid, accion, mostrar); });
}

bool TGLobalAC::ValidarEntrada(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return ValidarEntrada(c, t, asentar, interactivo); });
}

bool TGLobalAC::ValidarSalida(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return ValidarSalida(c, t, asentar, interactivo); });
}

bool TGLobalAC::ValidarAvaluo(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return ValidarAvaluo(c, t, asentar, interactivo); });
}

bool TGLobalAC::ValidarConfirmacionSalida(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return ValidarConfirmacionSalida(c, t, asentar, interactivo); });
}

bool TGLobalAC::ValidarReactivacionSalida(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return ValidarReactivacionSalida(c, t, asentar, interactivo); });
}

bool TGLobalAC::ValidarExclusion(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return ValidarExclusion(c, t, asentar, interactivo); });
}

bool TGLobalAC::ValidarTraslado(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return ValidarTraslado(c, t, asentar, interactivo); });
}

bool TGLobalAC::ValidarTrasladoBodegas(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return ValidarTrasladoBodegas(c, t, asentar, interactivo); });
}

bool TGLobalAC::ValidarCambioResponsable(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return ValidarCambioResponsable(c, t, asentar, interactivo); });
}

bool TGLobalAC::ValidarReclasificacion(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return ValidarReclasificacion(c, t, asentar, interactivo); });
}

bool TGLobalAC::ValidarAumentoDisminucion(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return ValidarAumentoDisminucion(c, t, asentar, interactivo); });
}

bool TGLobalAC::ValidarDeterioro(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return ValidarDeterioro(c, t, asentar, interactivo); });
}

bool TGLobalAC::ValidarCambioUbicacion(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return ValidarCambioUbicacion(c, t, asentar, interactivo); });
}

bool TGLobalAC::ValidarReintegro(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(), [&](const TContextoAsiento& c) { return ValidarReintegro(c, t, asentar, interactivo); });
}

bool TGLobalAC::ValidarCambioEstimacion(const QString& t, bool asentar, bool interactivo) const {
    return PorSiSola(Estado(),
                     [&](const TContextoAsiento& c) { return ValidarCambioEstimacion(c, t, asentar, interactivo); });
}

bool TGLobalAC::ValidarEntrada(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar, {&FechaCreacion, &MovimientoHijos}, {&MovimientoHijos});
}

bool TGLobalAC::ValidarSalida(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &EnAlmacen, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &SalidaAnterior,
                   &OrigenBodega, &LeasingComodatoSalida, &ConfirmacionSalida, &BienVenta},
                  {&MovimientoPosterior, asentar ? nullptr : ConfirmacionSalvoImplementacion(c, t)});
}

bool TGLobalAC::ValidarSalidaDelTipo(const TContextoAsiento& c, const QString& t, const QString& tipoSal, bool asentar,
                                     bool interactivo) const {
    if (!asentar)
        return ValidarSalida(c, t, asentar, interactivo);
    // TIPOSAL as the statements compare it: trailing blanks do not count.
    QString tipo = tipoSal;
    while (tipo.endsWith(u' '))
        tipo.chop(1);
    const bool servicio = tipo == u"ES";
    const bool tenencia = servicio || tipo == u"LS" || tipo == u"CO";
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &EnAlmacen, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &SalidaAnterior,
                   servicio ? &OrigenBodega : nullptr, tenencia ? &LeasingComodatoSalida : nullptr, &ConfirmacionSalida,
                   &BienVenta},
                  {});
}

bool TGLobalAC::ValidarAvaluo(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &EnAlmacen, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &ConfirmacionSalida},
                  {&MovimientoPosterior, asentar ? nullptr : ConfirmacionSalvoImplementacion(c, t)});
}

bool TGLobalAC::ValidarConfirmacionSalida(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &EnAlmacen, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &Responsable,
                   &ConfirmacionSalida, &RecibidoComodato},
                  {&MovimientoPosterior});
}

bool TGLobalAC::ValidarReactivacionSalida(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &EnAlmacen, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &ConfirmacionSalida,
                   &RecibidoComodato, &EntregadoComodato},
                  {&MovimientoPosterior, &ConfirmacionSalida});
}

bool TGLobalAC::ValidarExclusion(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &FechaExclusion, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &SalidaAnterior,
                   &ServicioOrigen, &RecibidoComodato, &EntregadoComodato, &BienVenta},
                  {&MovimientoPosterior});
}

bool TGLobalAC::ValidarTraslado(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &EnAlmacen, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &SalidaAnterior,
                   &ServicioOrigen, EntregadoSalvoComodato(c), &BienVenta},
                  {&MovimientoPosterior});
}

bool TGLobalAC::ValidarTrasladoBodegas(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &EnAlmacen, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &SalidaAnterior,
                   &ServicioOrigen, &EntregadoComodato, &BienVenta},
                  {&MovimientoPosterior});
}

bool TGLobalAC::ValidarCambioResponsable(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &EnAlmacen, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &SalidaAnterior,
                   EntregadoSalvoComodato(c)},
                  {&MovimientoPosterior});
}

bool TGLobalAC::ValidarReclasificacion(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &SalidaAnterior, &GrupoOrigen,
                   &EntregadoComodato, &CambioGrupoPeriodo},
                  {&MovimientoPosterior});
}

bool TGLobalAC::ValidarAumentoDisminucion(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &SalidaAnterior,
                   &EntregadoComodato, &FechaExclusion, &BienVenta},
                  {&MovimientoPosterior});
}

bool TGLobalAC::ValidarDeterioro(const TContextoAsiento& c, const QString& t, bool asentar, bool interactivo) const {
    // The same checks as an increase or decrease.
    return ValidarAumentoDisminucion(c, t, asentar, interactivo);
}

bool TGLobalAC::ValidarCambioUbicacion(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &SalidaAnterior,
                   &EntregadoComodato, &FechaExclusion},
                  {&MovimientoPosterior});
}

bool TGLobalAC::ValidarReintegro(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &EnAlmacen, &EnBodega, &MovimientoPosteriorOMismaFecha, &EntradaAnterior,
                   &SalidaAnterior, &BienVenta},
                  {&MovimientoPosterior});
}

bool TGLobalAC::ValidarCambioEstimacion(const TContextoAsiento& c, const QString& t, bool asentar, bool) const {
    return Cadena(c, t, asentar,
                  {&FechaCreacion, &EnAlmacen, &MovimientoPosteriorOMismaFecha, &EntradaAnterior, &SalidaAnterior,
                   &EntregadoComodato},
                  {&MovimientoPosterior});
}
