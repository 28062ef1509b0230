// The adjustment of the assets whose net value of the month fell below zero, with its voucher.
#include "posting/U_ArticulosNegativos.h"
#include "posting/U_PasosValor.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_Comprobante.h"
#include "posting/U_GlobalAC.h"

#include <QDate>
#include <QStringList>

#include <cmath>
#include <map>

namespace {

// The depreciation columns of a group, in the order of TArticuloNegativo::cuentas.
const char* const kColumnas[6] = {"CTA_DEPEDB", "CTA_DEPECR", "CTA_DEPLDB", "CTA_DEPLCR", "CTA_DEPCDB", "CTA_DEPCCR"};

// Ninguno has two uses: in kRevisiones it marks a check that concerns every asset, while bloque
// returns it for a tenure code it does not know.
enum class TBloqueNeg { Propio, Leasing, Comodato, Ninguno };

// Sorts an asset's LEASING code into the block whose pair of account columns Comprobantedep uses.
// An empty code counts as own, like N; EL goes with L and EC with C. The comparison is exact, so a
// lower-case or padded code gives Ninguno, a block that no entry of kLados carries.
TBloqueNeg bloque(const QString& leasing) {
    if (leasing.isEmpty() || leasing == u"N")
        return TBloqueNeg::Propio;
    if (leasing == u"L" || leasing == u"EL")
        return TBloqueNeg::Leasing;
    if (leasing == u"C" || leasing == u"EC")
        return TBloqueNeg::Comodato;
    return TBloqueNeg::Ninguno;
}

// A failure of the voucher after its checks, with the text that follows ":No Insertado: ".
struct TFalloNeg {
    QString texto;
};

// The lines of a block: the debit goes on the credit account of the depreciation and the credit on
// its debit account, each with its warnings line when the account is missing in the accounting
// chart, and the failure text.
struct TLadoNeg {
    TBloqueNeg bloque;
    bool debito;
    int columna; // index into TArticuloNegativo::cuentas
    const char* lineaFalta;
    const char* falloFalta;
};

// Comprobantedep walks this table in order, so a block's debit lines are written before its credit
// lines. The column indexes are crossed on purpose: for Leasing the debit takes index 3,
// CTA_DEPLCR, and the credit index 2, CTA_DEPLDB.
const TLadoNeg kLados[] = {
    {TBloqueNeg::Propio, true, 1, "No Existe la Cuenta de Depreciacion Credito en la Base de Datos Contable ",
     "No Existe la Cuenta de Depreciacion Credito en la Base de Datos Contable "},
    {TBloqueNeg::Propio, false, 0, " No Existe la Cuenta de Depreciacion Debito en la Base de Datos Contable ",
     " No Existe la Cuenta de Depreciacion Debito en la Base de Datos Contable "},
    {TBloqueNeg::Leasing, true, 3, "No Existe la Cuenta de Depreciacion Credito Leasing en la Base de Datos Contable ",
     " No Existe la Cuenta de Depreciacion Credito Leasing en la Base de Datos Contable "},
    {TBloqueNeg::Leasing, false, 2, " No Existe la Cuenta de Depreciacion Debito Leasing en la Base de Datos Contable ",
     " No Existe la Cuenta de Depreciacion Debito Leasing en la Base de Datos Contable "},
    {TBloqueNeg::Comodato, true, 5,
     "No Existe la Cuenta de Depreciacion Credito Comodato en la Base de Datos Contable ",
     " No Existe la Cuenta de Depreciacion Credito Comodato en la Base de Datos Contable"},
    {TBloqueNeg::Comodato, false, 4,
     "No Existe la Cuenta de Depreciacion Debito Comodato en la Base de Datos Contable ",
     "No Existe la Cuenta de Depreciacion Debito Comodato en la Base de Datos Contable "},
};

// The account check of the groups: the column, whether it concerns only a tenure block, its line.
struct TRevisionNeg {
    int columna;
    TBloqueNeg soloBloque;
    const char* linea;
};

// Indexes 0 and 1 are required whatever the tenure of the asset; the other four only when a
// selected asset of the group falls in that block.
const TRevisionNeg kRevisiones[] = {
    {0, TBloqueNeg::Ninguno, "No Existe la Cuenta de Depreciacion Debito para el Grupo Contable "},
    {1, TBloqueNeg::Ninguno, "No Existe la Cuenta de Depreciacion Credito para el Grupo Contable "},
    {2, TBloqueNeg::Leasing, "No Existe la Cuenta de Depreciacion Debito Leasing  para el Grupo Contable "},
    {3, TBloqueNeg::Leasing, "No Existe la Cuenta de Depreciacion Credito Leasing para el Grupo Contable "},
    {4, TBloqueNeg::Comodato, "No Existe la Cuenta de Depreciacion Debito Comodato para el Grupo Contable "},
    {5, TBloqueNeg::Comodato, "No Existe la Cuenta de Depreciacion Credito Comodato para el Grupo Contable "},
};

} // namespace

TArticulosNegativos::TArticulosNegativos(TGlobalC& global, const TGLobalAC& motor) : m_global(global), m_motor(motor) {}

// Reads the assets whose net value in the working month is negative, in code order. The
// placeholders are positional, so a new condition must add its value at the same position as its
// question mark. The net value goes into costo and is therefore below zero for each asset
// returned; Comprobantedep and Aceptar count on that sign.
std::vector<TArticuloNegativo> TArticulosNegativos::Seleccion(db::Transaction& tr,
                                                              const TFiltroNegativos& filtro) const {
    // Each term has its COALESCE because a single NULL would make the whole sum NULL and the row
    // would fail the test below zero. The same text serves as output column and as condition, so
    // the two cannot differ.
    const QString neto =
        QStringLiteral("(COALESCE(S.VALORCOMP, 0) + COALESCE(S.SAAUMENTO, 0) + COALESCE(S.SAAJUSTEXINF, 0) + "
                       "COALESCE(S.AJUSTEXINF, 0) + COALESCE(S.AUMENTO, 0) - COALESCE(S.SADISMINUCION, 0) - "
                       "COALESCE(S.DISMINUCION, 0) - COALESCE(S.SADEPRECIACION, 0) - COALESCE(S.DEPRECIACION, 0) - "
                       "COALESCE(M.BAJA_VAL, 0) - COALESCE(S.SAAJUSTEADEP, 0) - COALESCE(S.AJUSTEADEP, 0))");
    QString sql = QStringLiteral("SELECT M.MATID, M.CODIGO, G.CODIGO, G.DESCRIP, P.CODIGO, P.NOMBRE, ") + neto +
                  QStringLiteral(", S.LEASING");
    // The accounts come from subqueries, so an asset whose group lacks one is still returned, with
    // that account empty, and Comprobantedep can warn of it.
    for (int i = 0; i < 6; ++i)
        sql += QStringLiteral(", (SELECT C.CODIGO FROM PLANCUENTAS C WHERE C.PUCID = G.") +
               QLatin1String(kColumnas[i]) + u')';
    // An asset qualifies once its starting month is reached: year 2024 and month 3 give 202403,
    // compared with the working month in the same form. A blank MESINI becomes 0 instead of
    // breaking the cast. When no service has the warehouse code the comparison uses -1, and IS
    // DISTINCT FROM also keeps rows without a service.
    sql += QStringLiteral(
               " FROM MATERIAL M JOIN SALAJUSTES S ON S.MATID = M.MATID AND S.ANO = ? AND S.MES = ? "
               "JOIN GCMAT G ON G.GCMATID = S.GCMATID LEFT JOIN PLANCUENTAS P ON P.PUCID = G.CTA_INV "
               "WHERE M.CODIGO <> '00' AND M.EXISTENCIA > 0 AND M.FEC_BAJA IS NULL "
               "AND COALESCE(M.ANOINI, 0) * 100 + CAST(COALESCE(NULLIF(TRIM(M.MESINI), ''), '0') AS INTEGER) <= ? "
               "AND S.ENSERVICIO = 'S' AND S.SERVICIOID IS DISTINCT FROM "
               "COALESCE((SELECT FIRST 1 V.SERVICIOID FROM SERVICIO V WHERE V.CODSERVI = ?), -1) AND ") +
           neto + QStringLiteral(" < 0");
    const int ano = m_global.AnoDeTrabajo();
    QVariantList valores{ano, m_global.MesTrabajo, ano * 100 + m_global.MesTrabajo.toInt(),
                         m_global.LeeVariable(QStringLiteral("GAF_SERBODEGA"))};
    // Each filled filter adds its condition with its value bound.
    const auto condicion = [&](const QString& valor, const char* comparacion) {
        if (valor.trimmed().isEmpty())
            return;
        sql += QStringLiteral(" AND ") + QLatin1String(comparacion);
        valores << valor.trimmed().toUpper();
    };
    condicion(filtro.articuloIni, "M.CODIGO >= ?");
    condicion(filtro.articuloFin, "M.CODIGO <= ?");
    // Either account bound also drops the assets whose group has no inventory account, since
    // P.CODIGO is then NULL and the comparison fails.
    condicion(filtro.cuentaIni, "P.CODIGO >= ?");
    condicion(filtro.cuentaFin, "P.CODIGO <= ?");
    if (filtro.tipo == u"Bien Mueble")
        condicion(QStringLiteral("M"), "M.TIPOBIEN = ?");
    else if (filtro.tipo == u"Bien Inmueble")
        condicion(QStringLiteral("I"), "M.TIPOBIEN = ?");
    sql += QStringLiteral(" ORDER BY M.CODIGO");
    db::Statement q(m_global.Datos().BDActual, sql);
    for (int i = 0; i < valores.size(); ++i)
        q.set(i, valores[i]);
    q.execute(tr);
    std::vector<TArticuloNegativo> activos;
    while (q.next()) {
        TArticuloNegativo a;
        a.matId = q.asInt(0);
        a.codigo = TextoColumna(q, 1);
        a.grupo = TextoColumna(q, 2);
        a.grupoNombre = TextoColumna(q, 3);
        a.cuenta = TextoColumna(q, 4);
        a.cuentaNombre = TextoColumna(q, 5);
        a.costo = q.asDouble(6);
        a.leasing = TextoColumna(q, 7);
        // Columns 8 to 13 are the subqueries in the order of kColumnas, the same order that kLados
        // and kRevisiones index.
        for (int i = 0; i < 6; ++i)
            a.cuentas[i] = TextoColumna(q, 8 + i);
        activos.push_back(a);
    }
    return activos;
}

// Writes the CC voucher of the selection inside the caller's transaction and returns whether it
// ended without warnings. It does not commit, since Aceptar still has to update the assets under
// the same transaction; when writing fails or an account is missing, it rolls back itself.
bool TArticulosNegativos::Comprobantedep(db::Transaction& tr, const QString& prefijo, const QString& numero,
                                         const std::vector<TArticuloNegativo>& seleccion, const QString& mes) const {
    db::Attachment& conta = m_global.Datos().BDContable;
    const auto advertir = [&](const QString& linea) {
        m_global.EscribirAdvertencia(linea);
        m_global.HayAdvertencias = true;
    };
    const auto terminar = [&] {
        m_global.TerminarAdvertencias(QStringLiteral("Se Produjeron Advertencias al Asentar o Reversar el Comprobante "
                                                     "de Depreciación. \nCorrijalos e Intententelo de Nuevo"));
        return !m_global.HayAdvertencias;
    };
    const auto cuenta = [&](const QString& sql, const QVariantList& valores) {
        db::Statement q(conta, sql);
        for (int i = 0; i < valores.size(); ++i)
            q.set(i, valores[i]);
        q.execute(tr);
        const int n = q.next() ? q.asInt(0) : 0;
        q.close();
        return n;
    };
    // This check and the next come before anything is written, so they end with their warning
    // alone and need no rollback.
    if (cuenta(QStringLiteral("SELECT COUNT(*) FROM MOVI WHERE CODCOMP = 'CC' AND CODPREFIJO = ? AND NUMERO = ?"),
               {prefijo, numero}) > 0) {
        advertir(QStringLiteral("El Comprobante de Contabilidad ") + QStringLiteral("CC") + prefijo + numero +
                 QStringLiteral(" Ya Existe "));
        return terminar();
    }
    if (cuenta(QStringLiteral("SELECT COUNT(*) FROM PREFIJO WHERE CODPREFIJO = ?"), {prefijo}) == 0) {
        advertir(QStringLiteral("El prefijo de Contabilidad ") + prefijo + QStringLiteral(" No Existe "));
        return terminar();
    }
    const int ano = m_global.AnoDeTrabajo();
    const QDate primero(ano, m_global.PeriodoActual().toInt(), 1);
    const QString obs = QStringLiteral("Depreciacion desde Dozaviv Izuvi Numero ") + numero;
    TComprobante comprobante(
        m_global, tr, TDefComprobante{.codComp = QStringLiteral("CC"), .textoFijo = {}, .reglasTercero = {}}, true);
    // The inner try turns a database error into a TFalloNeg, so that it shares one exit, with its
    // rollback and report, with the failures thrown here.
    try {
        try {
            // The voucher is dated the last day of the calendar month: from 1 February 2024, a
            // month on is 1 March and a day back is 29 February.
            comprobante.AbrirSinDocumento({.prefijo = prefijo,
                                           .numero = numero,
                                           .mes = mes,
                                           .obs = obs,
                                           .periodo = mes,
                                           .tercero = QStringLiteral("1"),
                                           .moduloOrigen = {},
                                           .fecha = QDateTime(primero.addMonths(1).addDays(-1), QTime(0, 0)),
                                           .importado = QStringLiteral("S")});
            // The groups of the selected assets lacking an account of their tenure.
            std::map<std::pair<QString, int>, bool> revisados;
            // Missing accounts are noted without throwing, so one run lists them all; the rollback
            // after the loops then discards the voucher. revisados limits this to one line per
            // group and column: three assets of a group without its debit account give one
            // warning.
            for (const TArticuloNegativo& a : seleccion)
                for (const TRevisionNeg& r : kRevisiones) {
                    const bool aplica = r.soloBloque == TBloqueNeg::Ninguno || r.soloBloque == bloque(a.leasing);
                    if (aplica && a.cuentas[r.columna].isEmpty() && !revisados[{a.grupo, r.columna}]) {
                        revisados[{a.grupo, r.columna}] = true;
                        advertir(QString::fromUtf8(r.linea) + a.grupo);
                    }
                }
            for (const TLadoNeg& lado : kLados) {
                // Amounts are added per account first, so each side gets one line per account, in
                // ascending code. An asset lacking the account is left out, having been warned of
                // above.
                std::map<QString, double> porCuenta;
                for (const TArticuloNegativo& a : seleccion)
                    if (bloque(a.leasing) == lado.bloque && !a.cuentas[lado.columna].isEmpty())
                        porCuenta[a.cuentas[lado.columna]] += a.costo;
                for (const auto& [codigo, suma] : porCuenta) {
                    const QString pucId = comprobante.PucIdContable(codigo);
                    if (pucId.isEmpty()) {
                        advertir(QString::fromUtf8(lado.lineaFalta) + codigo);
                        throw TFalloNeg{QString::fromUtf8(lado.falloFalta) + codigo};
                    }
                    // costo is negative, so the sum is too: its absolute value is posted and
                    // lado.debito decides the side. Amounts of -30 and -20 on one account give a
                    // line of 50.
                    comprobante.Linea(pucId, std::abs(suma), lado.debito, QStringLiteral("1"), obs,
                                      QStringLiteral("1"));
                }
            }
            comprobante.Totalizar();
            // An empty selection ends here as a failure, so Aceptar stops before any update or
            // commit.
            if (comprobante.NumeroLineas() == 0)
                throw TFalloNeg{QStringLiteral(" No Se  Depreciacion Ningún Articulo Este Mes ")};
        } catch (const db::Error& e) {
            throw TFalloNeg{e.message()};
        }
    } catch (const TFalloNeg& f) {
        tr.rollback();
        advertir(QStringLiteral("Comprobante de Depreciación ") + QStringLiteral("CC") + prefijo + numero +
                 QStringLiteral("\n\r:No Insertado: ") + f.texto);
        return terminar();
    }
    if (m_global.HayAdvertencias)
        tr.rollback();
    return terminar();
}

// Runs selection, voucher and asset updates in one transaction over the company and accounting
// databases, so that a single commit stores the voucher with the corrected depreciation. The
// result only names the field to return to when the prefix or number is blank; Ninguno covers
// every other outcome, success included.
TArticulosNegativos::TFoco TArticulosNegativos::Aceptar(const QString& prefijo, const QString& numero,
                                                        const TFiltroNegativos& filtro) {
    interaction::Service& ui = interaction::service();
    if (prefijo.trimmed().isEmpty()) {
        ui.warning(QStringLiteral("Debe configurar el Prefijo del Comprobante!!"));
        return TFoco::Prefijo;
    }
    if (numero.trimmed().isEmpty()) {
        ui.warning(QStringLiteral("Debe configurar el Número del Comprobante!!"));
        return TFoco::Numero;
    }
    if (m_motor.CondicionesComprobanteDepreciacion() != TGLobalAC::TCondicionComprobante::Lista)
        return TFoco::Ninguno;
    try {
        db::Transaction tr(m_global.Datos().BDActual, m_global.Datos().BDContable, m_global.Transaccion2);
        const std::vector<TArticuloNegativo> seleccion = Seleccion(tr, filtro);
        if (!Comprobantedep(tr, prefijo.trimmed(), numero.trimmed(), seleccion, m_global.MesTrabajo))
            return TFoco::Ninguno;
        try {
            const int ano = m_global.AnoDeTrabajo();
            const QDate primero(ano, m_global.PeriodoActual().toInt(), 1);
            db::Attachment& base = m_global.Datos().BDActual;
            // The IS NULL test keeps a date already held; only an asset without one takes the
            // first day of the month.
            db::Statement marca(base, QStringLiteral("UPDATE MATERIAL SET FEC_DEPRE = ? WHERE MATID = ? AND "
                                                     "FEC_DEPRE IS NULL"));
            // Adding the negative net value brings it to zero: a cost of 100 with depreciation of
            // 130 gives -30, and the depreciation falls to 100.
            db::Statement depreciacion(base,
                                       QStringLiteral("UPDATE SALAJUSTES SET DEPRECIACION = COALESCE(DEPRECIACION, "
                                                      "0) + ? WHERE MATID = ? AND ANO = ? AND MES = ?"));
            for (const TArticuloNegativo& a : seleccion) {
                marca.bind(primero, a.matId);
                marca.execute(tr);
                depreciacion.bind(a.costo, a.matId, ano, m_global.MesTrabajo);
                depreciacion.execute(tr);
            }
            tr.commit();
        } catch (const db::Error& e) {
            tr.rollback();
            // Comprobantedep has already ended its warnings through terminar, so they are opened
            // again to report this error.
            if (m_global.AbrirAdvertencias()) {
                m_global.EscribirAdvertencia(e.message());
                m_global.HayAdvertencias = true;
                m_global.TerminarAdvertencias(QStringLiteral("Se Produjeron Advertencias al Asentar o Reversar el "
                                                             "Comprobante de Depreciación. \nCorrijalos e Intententelo "
                                                             "de Nuevo"));
            }
            return TFoco::Ninguno;
        }
    } catch (const db::Error& e) {
        // Errors from opening the transaction, from Seleccion and from the two counts of
        // Comprobantedep arrive here, as none of them has a nearer handler.
        m_global.CerrarAdvertencias();
        ui.error(e.message());
        return TFoco::Ninguno;
    }
    ui.information(QStringLiteral("Proceso Terminado con Exito"));
    return TFoco::Ninguno;
}

// Shows the given window and returns the trimmed "codigo" value of its result, empty when the
// result has none. The shared CodigoSeleccionado is cleared before and after, so no earlier choice
// is present when the window opens and none remains for later code.
QString TArticulosNegativos::Elegir(const QString& ventana) const {
    m_global.CodigoSeleccionado.clear();
    const interaction::ModalResult r = interaction::service().showModal(ventana, {});
    const QString codigo = r.values.value(QStringLiteral("codigo")).toString().trimmed();
    m_global.CodigoSeleccionado.clear();
    return codigo;
}
