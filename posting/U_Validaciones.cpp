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

// The first row of a check's statement (its first column the asset's code), or nothing; inside a
// posting, as its transaction sees the data.
std::optional<QVariantList> PrimeraFila(const QString& sql, const QVariantList& valores) {
    db::Statement q(GlobalC->Datos().BDActual, QStringLiteral("SELECT FIRST 1 ") + sql);
    for (int i = 0; i < valores.size(); ++i)
        q.set(i, valores.at(i));
    if (db::Transaction* tr = TTransaccionAsiento::Abierta())
        q.execute(*tr);
    else
        q.execute();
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
QString Encabezado(const QString& transaid, const char* columna) {
    const auto fila =
        PrimeraFila(QString::fromLatin1(columna) + QStringLiteral(" FROM TRANSA WHERE TRANSAID = ?"), {transaid});
    return fila ? Texto(fila->at(0)) : QString();
}

// A refusal: the progress window closed, the message in an error box or the warnings file.
bool Rehusar(const QString& texto, bool mostrar) {
    interaction::Service& ui = interaction::service();
    ui.hideProgress();
    if (mostrar)
        ui.error(texto);
    else
        GlobalC->EscribirAdvertencia(texto);
    return true;
}

// A check over the document's lines: the statement after SELECT, its values after the
// document's own markers, and the message made from the first offending row.
bool Verificar(const QString& sql, const QVariantList& valores, bool mostrar,
               const std::function<QString(const QVariantList&)>& mensaje) {
    const std::optional<QVariantList> fila = PrimeraFila(sql, valores);
    return fila && Rehusar(mensaje(*fila), mostrar);
}

QVariantList ValoresSaldo(const QString& transaid) {
    return {GlobalC->PeriodoActual(), GlobalC->AnoTrabajo.toInt(), transaid};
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

// The other posted documents carrying an asset of this one, compared by date: the asset, the
// other document's kind and number.
bool MovimientoOtro(const QString& transaid, const QString& accion, bool mostrar, const QString& condicion,
                    const QString& cola, const QVariantList& valores = {}) {
    return Verificar(QStringLiteral("M.CODIGO, O.TIPOMOV, O.NUMERO") + kLineas + kOtros + kDelDocumento +
                         QStringLiteral("AND O.TIPOMOV <> 'AV' AND ") + condicion,
                     QVariantList{transaid} + valores, mostrar, [&](const QVariantList& f) -> QString {
                         return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Material ") +
                                Texto(f[0]) + QStringLiteral(" Tiene Movimiento de ") + NombreTipo(Texto(f[1])) +
                                QStringLiteral(" Numero ") + Texto(f[2]) + cola;
                     });
}

// A check on the balance row's attribute `condicion`, the message built around the asset's code.
bool EnSaldo(const QString& transaid, bool mostrar, const QString& condicion, const QString& antes,
             const QString& despues) {
    return Verificar(QStringLiteral("M.CODIGO") + kLineas + kSaldo + kDelDocumento + QStringLiteral("AND ") + condicion,
                     ValoresSaldo(transaid), mostrar,
                     [&](const QVariantList& f) -> QString { return antes + Texto(f[0]) + despues; });
}

// A comparison of the balance row with a header value: a header without it is refused.
bool ConEncabezado(const QString& transaid, const QString& accion, bool mostrar, const char* columnaEncabezado,
                   const char* columnaSaldo, const QString& falta, const QString& despues) {
    const QString valor = Encabezado(transaid, columnaEncabezado);
    if (valor.isEmpty())
        return Rehusar(QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Documento no tiene ") + falta,
                       mostrar);
    return Verificar(QStringLiteral("M.CODIGO") + kLineas + kSaldo + kDelDocumento + QStringLiteral("AND S.") +
                         QLatin1String(columnaSaldo) + QStringLiteral(" <> ?"),
                     ValoresSaldo(transaid) << valor, mostrar, [&](const QVariantList& f) -> QString {
                         return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Material ") +
                                Texto(f[0]) + despues;
                     });
}

bool Omitida(const char* clave) {
    return GlobalC->LeeVariable(QString::fromLatin1(clave)) == u"S";
}

} // namespace

bool TGLobalAC::VerificarFechaCreacion(const QString& transaid, const QString& accion, bool mostrar) const {
    const int ano = GlobalC->AnoTrabajo.toInt();
    return Verificar(QStringLiteral("M.CODIGO") + kLineas + kDelDocumento +
                         QStringLiteral("AND (M.ANOINI > ? OR (M.ANOINI = ? AND CAST(M.MESINI AS INTEGER) > ?))"),
                     {transaid, ano, ano, GlobalC->PeriodoActual().toInt()}, mostrar,
                     [&](const QVariantList& f) -> QString {
                         return QStringLiteral("Advertencia al ") + accion +
                                QStringLiteral(", la Fecha de Creacion del Material: ") + Texto(f[0]) +
                                QStringLiteral(", es Superior al Periodo y Año Seleccionados");
                     });
}

bool TGLobalAC::VerificarEnAlmacen(const QString& transaid, const QString& accion, bool mostrar) const {
    return Verificar(QStringLiteral("M.CODIGO") + kLineas + kDelDocumento +
                         QStringLiteral("AND M.DELSISTEMA = 'S' AND (T.TIPOMOV <> 'SA' OR T.TIPOSAL = 'ES')"),
                     {transaid}, mostrar, [&](const QVariantList& f) -> QString {
                         return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Material ") +
                                Texto(f[0]) + QStringLiteral(" se encuentra en almacen, no puede ser utilizado");
                     });
}

bool TGLobalAC::VerificarConfirmacionSalida(const QString& transaid, const QString& accion, bool mostrar) const {
    return Verificar(QStringLiteral("M.CODIGO") + kLineas + kDelDocumento +
                         QStringLiteral("AND COALESCE(M.CONFIRMABAJA, 'N') = 'S'"),
                     {transaid}, mostrar, [&](const QVariantList& f) -> QString {
                         return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Material ") +
                                Texto(f[0]) + QStringLiteral(" tiene confirmacion de salida, no puede ser utilizado");
                     });
}

bool TGLobalAC::VerificarMovimientoPosterior(const QString& transaid, const QString& accion, bool mostrar) const {
    return MovimientoOtro(transaid, accion, mostrar, QStringLiteral("O.FECHA > T.FECHA"),
                          QStringLiteral(" Posterior a la Fecha "));
}

bool TGLobalAC::VerificarMovimientoMismaFecha(const QString& transaid, const QString& accion, bool mostrar) const {
    if (Omitida("GASENMOVMISMAFECHA"))
        return false;
    // The automatic exclusion and exits of an entry are dated as their entry: that entry does not count.
    return MovimientoOtro(transaid, accion, mostrar,
                          QStringLiteral("O.FECHA = T.FECHA AND NOT (T.TIPOMOV = 'EX' AND O.TIPOMOV = 'EN' AND "
                                         "O.CODPREFIJO IS NOT DISTINCT FROM T.CODPREFIJO AND T.DETALLE = ? || "
                                         "TRIM(O.NUMERO)) AND NOT EXISTS (SELECT 1 FROM TRANSASELF F WHERE "
                                         "F.TRANSAID = T.TRANSAID AND F.TRANSAPADREID = O.TRANSAID)"),
                          QStringLiteral(" Con la Misma Fecha "), {QStringLiteral("entrada número:")});
}

bool TGLobalAC::VerificarCambioGrupoPeriodo(const QString& transaid, const QString& accion, bool mostrar) const {
    return Verificar(QStringLiteral("M.CODIGO, O.TIPOSAL, O.NUMERO") + kLineas + kOtros + kDelDocumento +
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

bool TGLobalAC::VerificarSalidaAnterior(const QString& transaid, const QString& accion, bool mostrar) const {
    // Only a posted reactivation on or after the asset's last disposing exit lets it move again.
    return Verificar(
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

bool TGLobalAC::VerificarMovimientoHijos(const QString& transaid, const QString& accion, bool mostrar) const {
    return Verificar(QStringLiteral("M.CODIGO, O.TIPOMOV, O.NUMERO") + kLineas + kOtros +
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

bool TGLobalAC::VerificarEntradaAnterior(const QString& transaid, const QString& accion, bool mostrar) const {
    return Verificar(QStringLiteral("M.CODIGO") + kLineas + kDelDocumento +
                         QStringLiteral("AND NOT EXISTS (SELECT 1 FROM DETRANSA ED JOIN TRANSA E ON E.TRANSAID = "
                                        "ED.TRANSAID WHERE ED.MATID = D.MATID AND E.TRANSAID <> T.TRANSAID AND "
                                        "E.TIPOMOV = 'EN' AND E.FECHASENTAD IS NOT NULL AND E.FECHA <= T.FECHA)"),
                     {transaid}, mostrar, [&](const QVariantList& f) -> QString {
                         return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Material ") +
                                Texto(f[0]) + QStringLiteral(" No Tiene Movimiento de Entrada Anterior a la Fecha");
                     });
}

bool TGLobalAC::VerificarBienVenta(const QString& transaid, const QString& accion, bool mostrar) const {
    const QString material = QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Material ");
    if (EnSaldo(transaid, mostrar,
                QStringLiteral("COALESCE(T.TIPOSAL, '') <> 'PV' AND COALESCE(S.BIEN_VTA, 'N') = 'S'"), material,
                QStringLiteral(" es Bien para la Venta")))
        return true;
    if (Verificar(QStringLiteral("SV.CODSERVI, SV.NOMSERVI") + kLineas +
                      QStringLiteral("LEFT JOIN SERVICIO SV ON SV.SERVICIOID = T.DESTINO") + kDelDocumento +
                      QStringLiteral("AND T.TIPOSAL = 'PV' AND COALESCE(SV.BODEGA, 'N') <> 'S'"),
                  {transaid}, mostrar, [&](const QVariantList& f) -> QString {
                      return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el Servicio ") +
                             Texto(f[0]) + QStringLiteral(" - ") + Texto(f[1]) + QStringLiteral(" no es bodega");
                  }))
        return true;
    return EnSaldo(transaid, mostrar, QStringLiteral("T.TIPOSAL = 'PV' AND COALESCE(S.BIEN_VTA, 'N') <> 'S'"), material,
                   QStringLiteral(" NO es Bien para la Venta"));
}

bool TGLobalAC::VerificarOrigenBodega(const QString& transaid, const QString& accion, bool mostrar) const {
    return EnSaldo(
        transaid, mostrar,
        QStringLiteral("T.TIPOMOV = 'SA' AND T.TIPOSAL = 'ES' AND (COALESCE((SELECT A.BODEGA FROM SERVICIO A "
                       "WHERE A.SERVICIOID = S.SERVICIOID), 'N') <> 'S' OR COALESCE((SELECT B.BODEGA FROM "
                       "SERVICIO B WHERE B.SERVICIOID = T.DESTINO), 'N') = 'S')"),
        QStringLiteral("Advertencia al ") + accion + QStringLiteral(", verifique que el Material "),
        QStringLiteral(" se encuentre en el Servicio Origen Bodega y el destino sea diferente de bodega"));
}

bool TGLobalAC::VerificarEnBodega(const QString& transaid, const QString& accion, bool mostrar) const {
    return EnSaldo(transaid, mostrar,
                   QStringLiteral("T.TIPOMOV = 'RE' AND COALESCE((SELECT A.BODEGA FROM SERVICIO A WHERE A.SERVICIOID "
                                  "= S.SERVICIOID), 'N') = 'S'"),
                   QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el material "),
                   QStringLiteral(" se encuentra en el Servicio Bodega"));
}

bool TGLobalAC::VerificarServicioOrigen(const QString& transaid, const QString& accion, bool mostrar) const {
    return ConEncabezado(transaid, accion, mostrar, "ORIGEN", "SERVICIOID",
                         QStringLiteral("Servicio Origen Seleccionado"),
                         QStringLiteral(" No se Encuentra en el Servicio Origen Seleccionado "));
}

bool TGLobalAC::VerificarResponsable(const QString& transaid, const QString& accion, bool mostrar) const {
    return ConEncabezado(transaid, accion, mostrar, "RECIBE", "RESPONSABLE",
                         QStringLiteral("Responsable Recibe Seleccionado"),
                         QStringLiteral(" No esta Asignado al Responsable Recibe Seleccionado "));
}

bool TGLobalAC::VerificarGrupoOrigen(const QString& transaid, const QString& accion, bool mostrar) const {
    return ConEncabezado(transaid, accion, mostrar, "ORIGENGC", "GCMATID",
                         QStringLiteral("Grupo Contable Origen Seleccionado"),
                         QStringLiteral(" No se Encuentra en el Grupo Contable Origen Seleccionado "));
}

bool TGLobalAC::VerificarFechaExclusion(const QString& transaid, const QString& accion, bool mostrar) const {
    return Verificar(QStringLiteral("M.CODIGO, M.FECEXCLUSION") + kLineas + kDelDocumento +
                         QStringLiteral("AND M.FECEXCLUSION IS NOT NULL"),
                     {transaid}, mostrar, [&](const QVariantList& f) -> QString {
                         return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el material ") +
                                Texto(f[0]) + QStringLiteral(" tiene fecha de exclusion ") +
                                TLib::TextoFecha(f[1].toDateTime().date()) + QStringLiteral(" ");
                     });
}

bool TGLobalAC::VerificarRecibidoComodato(const QString& transaid, const QString& accion, bool mostrar) const {
    return EnSaldo(transaid, mostrar, QStringLiteral("S.LEASING = 'RC'"),
                   QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el material "),
                   QStringLiteral(" fue recibido en comodato"));
}

bool TGLobalAC::VerificarEntregadoComodato(const QString& transaid, const QString& accion, bool mostrar) const {
    return EnSaldo(transaid, mostrar, QStringLiteral("S.LEASING IN ('EC', 'C')"),
                   QStringLiteral("Advertencia al ") + accion + QStringLiteral(", el material "),
                   QStringLiteral(" fue entregado en comodato"));
}

bool TGLobalAC::VerificarLeasingComodatoSalida(const QString& transaid, const QString& accion, bool mostrar) const {
    return Verificar(QStringLiteral("M.CODIGO, S.LEASING, T.TIPOSAL") + kLineas + kSaldo + kDelDocumento +
                         QStringLiteral("AND T.TIPOMOV = 'SA' AND ((T.TIPOSAL = 'ES' AND S.LEASING IN ('EL', 'EC', "
                                        "'L', 'C')) OR (T.TIPOSAL IN ('LS', 'CO') AND TRIM(COALESCE(S.LEASING, '')) "
                                        "<> ''))"),
                     ValoresSaldo(transaid), mostrar, [&](const QVariantList& f) -> QString {
                         return QStringLiteral("Advertencia al ") + accion + QStringLiteral(", El Material ") +
                                Texto(f[0]) + QStringLiteral(" fue ") + NombreTenencia(Texto(f[1])) +
                                QStringLiteral(", no esta permitido hacerle salida a ") +
                                NombreSalidaTenencia(Texto(f[2])) + QStringLiteral(" ");
                     });
}

bool TGLobalAC::Cadena(const QString& transaid, bool asentar, std::initializer_list<TVerificacion> asentando,
                       std::initializer_list<TVerificacion> reversando) const {
    const QString accion = asentar ? QStringLiteral("Asentar") : QStringLiteral("Reversar");
    for (TVerificacion v : asentar ? asentando : reversando)
        if (v && (this->*v)(transaid, accion, true))
            return true;
    return false;
}

namespace {
using A = TGLobalAC;
// The checks some chains skip: the delivered-in-loan check of the transfers between services
// and the changes of responsible (GASENTSCOMOD "S"), the confirmation check of the reversals of
// exits and appraisals recorded at the system's implementation.
auto EntregadoSalvoComodato() {
    return Omitida("GASENTSCOMOD") ? nullptr : &A::VerificarEntregadoComodato;
}
auto ConfirmacionSalvoImplementacion(const QString& transaid) {
    const QString implementacion = Encabezado(transaid, "IMPLEMENTACION");
    return implementacion == u"S" ? nullptr : &A::VerificarConfirmacionSalida;
}
} // namespace

bool TGLobalAC::ValidarEntrada(const QString& t, bool asentar, bool) const {
    return Cadena(t, asentar, {&A::VerificarFechaCreacion, &A::VerificarMovimientoHijos},
                  {&A::VerificarMovimientoHijos});
}

bool TGLobalAC::ValidarSalida(const QString& t, bool asentar, bool) const {
    return Cadena(t, asentar,
                  {&A::VerificarFechaCreacion, &A::VerificarEnAlmacen, &A::VerificarMovimientoPosterior,
                   &A::VerificarMovimientoMismaFecha, &A::VerificarEntradaAnterior, &A::VerificarSalidaAnterior,
                   &A::VerificarOrigenBodega, &A::VerificarLeasingComodatoSalida, &A::VerificarConfirmacionSalida,
                   &A::VerificarBienVenta},
                  {&A::VerificarMovimientoPosterior, asentar ? nullptr : ConfirmacionSalvoImplementacion(t)});
}

bool TGLobalAC::ValidarAvaluo(const QString& t, bool asentar, bool) const {
    return Cadena(t, asentar,
                  {&A::VerificarFechaCreacion, &A::VerificarEnAlmacen, &A::VerificarMovimientoPosterior,
                   &A::VerificarMovimientoMismaFecha, &A::VerificarEntradaAnterior, &A::VerificarConfirmacionSalida},
                  {&A::VerificarMovimientoPosterior, asentar ? nullptr : ConfirmacionSalvoImplementacion(t)});
}

bool TGLobalAC::ValidarConfirmacionSalida(const QString& t, bool asentar, bool) const {
    return Cadena(t, asentar,
                  {&A::VerificarFechaCreacion, &A::VerificarEnAlmacen, &A::VerificarMovimientoPosterior,
                   &A::VerificarMovimientoMismaFecha, &A::VerificarEntradaAnterior, &A::VerificarResponsable,
                   &A::VerificarConfirmacionSalida, &A::VerificarRecibidoComodato},
                  {&A::VerificarMovimientoPosterior});
}

bool TGLobalAC::ValidarReactivacionSalida(const QString& t, bool asentar, bool) const {
    return Cadena(t, asentar,
                  {&A::VerificarFechaCreacion, &A::VerificarEnAlmacen, &A::VerificarMovimientoPosterior,
                   &A::VerificarMovimientoMismaFecha, &A::VerificarEntradaAnterior, &A::VerificarConfirmacionSalida,
                   &A::VerificarRecibidoComodato, &A::VerificarEntregadoComodato},
                  {&A::VerificarMovimientoPosterior, &A::VerificarConfirmacionSalida});
}

bool TGLobalAC::ValidarExclusion(const QString& t, bool asentar, bool) const {
    return Cadena(t, asentar,
                  {&A::VerificarFechaCreacion, &A::VerificarFechaExclusion, &A::VerificarMovimientoPosterior,
                   &A::VerificarMovimientoMismaFecha, &A::VerificarEntradaAnterior, &A::VerificarSalidaAnterior,
                   &A::VerificarServicioOrigen, &A::VerificarRecibidoComodato, &A::VerificarEntregadoComodato,
                   &A::VerificarBienVenta},
                  {&A::VerificarMovimientoPosterior});
}

bool TGLobalAC::ValidarTraslado(const QString& t, bool asentar, bool) const {
    return Cadena(t, asentar,
                  {&A::VerificarFechaCreacion, &A::VerificarEnAlmacen, &A::VerificarMovimientoPosterior,
                   &A::VerificarMovimientoMismaFecha, &A::VerificarEntradaAnterior, &A::VerificarSalidaAnterior,
                   &A::VerificarServicioOrigen, EntregadoSalvoComodato(), &A::VerificarBienVenta},
                  {&A::VerificarMovimientoPosterior});
}

bool TGLobalAC::ValidarTrasladoBodegas(const QString& t, bool asentar, bool) const {
    return Cadena(t, asentar,
                  {&A::VerificarFechaCreacion, &A::VerificarEnAlmacen, &A::VerificarMovimientoPosterior,
                   &A::VerificarMovimientoMismaFecha, &A::VerificarEntradaAnterior, &A::VerificarSalidaAnterior,
                   &A::VerificarServicioOrigen, &A::VerificarEntregadoComodato, &A::VerificarBienVenta},
                  {&A::VerificarMovimientoPosterior});
}

bool TGLobalAC::ValidarCambioResponsable(const QString& t, bool asentar, bool) const {
    return Cadena(t, asentar,
                  {&A::VerificarFechaCreacion, &A::VerificarEnAlmacen, &A::VerificarMovimientoPosterior,
                   &A::VerificarMovimientoMismaFecha, &A::VerificarEntradaAnterior, &A::VerificarSalidaAnterior,
                   EntregadoSalvoComodato()},
                  {&A::VerificarMovimientoPosterior});
}

bool TGLobalAC::ValidarReclasificacion(const QString& t, bool asentar, bool) const {
    return Cadena(t, asentar,
                  {&A::VerificarFechaCreacion, &A::VerificarMovimientoPosterior, &A::VerificarMovimientoMismaFecha,
                   &A::VerificarEntradaAnterior, &A::VerificarSalidaAnterior, &A::VerificarGrupoOrigen,
                   &A::VerificarEntregadoComodato, &A::VerificarCambioGrupoPeriodo},
                  {&A::VerificarMovimientoPosterior});
}

bool TGLobalAC::ValidarAumentoDisminucion(const QString& t, bool asentar, bool) const {
    return Cadena(t, asentar,
                  {&A::VerificarFechaCreacion, &A::VerificarMovimientoPosterior, &A::VerificarMovimientoMismaFecha,
                   &A::VerificarEntradaAnterior, &A::VerificarSalidaAnterior, &A::VerificarEntregadoComodato,
                   &A::VerificarFechaExclusion, &A::VerificarBienVenta},
                  {&A::VerificarMovimientoPosterior});
}

bool TGLobalAC::ValidarDeterioro(const QString& t, bool asentar, bool interactivo) const {
    // The same checks as an increase or decrease.
    return ValidarAumentoDisminucion(t, asentar, interactivo);
}

bool TGLobalAC::ValidarCambioUbicacion(const QString& t, bool asentar, bool) const {
    return Cadena(t, asentar,
                  {&A::VerificarFechaCreacion, &A::VerificarMovimientoPosterior, &A::VerificarMovimientoMismaFecha,
                   &A::VerificarEntradaAnterior, &A::VerificarSalidaAnterior, &A::VerificarEntregadoComodato,
                   &A::VerificarFechaExclusion},
                  {&A::VerificarMovimientoPosterior});
}

bool TGLobalAC::ValidarReintegro(const QString& t, bool asentar, bool) const {
    return Cadena(t, asentar,
                  {&A::VerificarFechaCreacion, &A::VerificarEnAlmacen, &A::VerificarEnBodega,
                   &A::VerificarMovimientoPosterior, &A::VerificarMovimientoMismaFecha, &A::VerificarEntradaAnterior,
                   &A::VerificarSalidaAnterior, &A::VerificarBienVenta},
                  {&A::VerificarMovimientoPosterior});
}

bool TGLobalAC::ValidarCambioEstimacion(const QString& t, bool asentar, bool) const {
    return Cadena(t, asentar,
                  {&A::VerificarFechaCreacion, &A::VerificarEnAlmacen, &A::VerificarMovimientoPosterior,
                   &A::VerificarMovimientoMismaFecha, &A::VerificarEntradaAnterior, &A::VerificarSalidaAnterior,
                   &A::VerificarEntregadoComodato},
                  {&A::VerificarMovimientoPosterior});
}
