/*
 * Checks and completes the records of impairments, changes of useful life and NIIF opening
 * balances, and reads the balance figures that impairments and residual lives rest on.
 * InstalarReglasEstimaciones picks the rules by the document's kind and hangs them on its
 * callbacks; a callback builds a TReglasEstimaciones for that one call, so rules share nothing
 * beyond the document, the row and the global. A rule takes the form's boxes or the dataset,
 * refuses through Rechazar or writes derived fields into the row. The free functions that compute
 * values need no document.
 */
#include "documents/U_ReglasEstimaciones.h"

#include "documents/U_Documento.h"
#include "documents/U_PasosDocumento.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"

// Works in two stages: the text in the box is tested first, then the value that reached the field.
// With 10 in the field and "12x" left in the box, the field alone would pass. An empty box goes on
// to the null test, which has its own message.
void TReglasEstimaciones::TDeterioroBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    const QString caja = QStringLiteral("DBPorcentaje");
    // A text that is not a number never reaches the field, which would keep the value before it:
    // the open form's box is what the user sees.
    const QString texto = TextoCaja(d, caja).remove(u',').trimmed();
    bool enCaja = false;
    texto.toDouble(&enCaja);
    if (!texto.isEmpty() && !enCaja)
        Rechazar(d, "Debe asignar un porcentaje valido.", caja);
    const QVariant porcentaje = ds.value(u"PORCDETE");
    if (porcentaje.isNull())
        Rechazar(d, "Debe asignar un porcentaje", caja);
    bool numero = false;
    const double valor = porcentaje.toDouble(&numero);
    // Both ends are allowed: 1 and 100 pass, 0.5 and 100.5 are refused.
    if (!numero || valor < 1 || valor > 100)
        Rechazar(d, "Debe asignar un porcentaje valido.", caja);
}

void TReglasEstimaciones::TSaldosIniNIIFBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    ds.setValue(u"ORIGEN", ServicioDeCaja(m_global, d, QStringLiteral("Edservicio")).toInt());
    ds.setValue(
        u"RECIBE",
        TerceroDeCaja(m_global, d, QStringLiteral("Edrecibido"), "Debe digitar el código del que realiza !").toInt());
}

void TReglasEstimaciones::TDDeterioroBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString&) const {
    // A value of nothing or below would post no impairment, or a reversed one.
    const QVariant valor = ds.value(u"VALDETE");
    if (valor.isNull() || valor.toDouble() <= 0)
        Rechazar(d, "El valor a deteriorar debe ser mayor que cero.", d.CajaArticulo);
}

// The text is read with a point as decimal sign and, unlike the percentage, keeps its commas:
// "12.5" gives 12.5, while "1,200" does not parse and is refused, as an empty box is.
double TReglasEstimaciones::VidaNueva(const TDocumento& d, const QString& caja) const {
    bool numero = false;
    const double vida = TextoCaja(d, caja).trimmed().toDouble(&numero);
    if (!numero || vida <= 0)
        Rechazar(d, "La vida útil debe ser un número mayor que cero.", caja);
    return vida;
}

// The newest row wins by year, then by month. Working in period 03 of 2024, a row of 2024/02 is
// taken before one of 2023/12, and 2024/05 is skipped. Without such a row the result is null. The
// table's name is joined into the SQL because a marker cannot stand for a name, so it must come
// from fixed text, as it does in the calls here.
QVariant TReglasEstimaciones::VidaAnterior(const QString& tabla, const QString& matId) const {
    // Rows of months after the working one, and of later years, are not yet in force.
    db::Statement q(m_global.Datos().BDActual,
                    QStringLiteral("SELECT FIRST 1 VUTIL FROM ") + tabla +
                        QStringLiteral(" WHERE MATID = ? AND MES <> '00' AND (ANO < ? OR (ANO = ? AND MES <= ?)) "
                                       "ORDER BY ANO DESC, MES DESC"));
    const int ano = m_global.AnoDeTrabajo();
    q.bind(matId.toInt(), ano, ano, m_global.PeriodoActual());
    q.execute();
    const QVariant vida = q.next() ? q.value(0) : QVariant();
    q.close();
    return vida;
}

// Stores the new life beside the one in force in the working period. The written-off test comes
// last, so an invalid life is reported before a written-off asset.
void TReglasEstimaciones::TDCambioEstimaBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const {
    ds.setValue(u"MATID", matId.toInt());
    ds.setValue(u"VUTIL", VidaNueva(d, QStringLiteral("EdVUtil")));
    ds.setValue(u"VUTILANT", VidaAnterior(QStringLiteral("SALAJUSTES"), matId));
    // For other company types the second box is not read, so it may be empty, and the two NICSP
    // fields are left as they are.
    if (m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")).trimmed() == u"E") {
        ds.setValue(u"VUTILNICSP", VidaNueva(d, QStringLiteral("EdVUtilNicsp")));
        ds.setValue(u"VUTILNICSPANT", VidaAnterior(QStringLiteral("SALAJUSTESNIIF"), matId));
    }
    if (DadoDeBaja(m_global, matId))
        Rechazar(d, "El Artículoha sido dado de Baja.", d.CajaArticulo);
}

void TReglasEstimaciones::TDSaldosIniNIIFBeforePost(TDocumento&, data::ClientDataSet& ds, const QString& matId) const {
    ds.setValue(u"MATID", matId.toInt());
    for (const char* campo : {"AUMENTO", "DISMINUCION", "DEPRECIACIONNIIF"})
        if (ds.value(QString::fromLatin1(campo)).isNull())
            ds.setValue(QString::fromLatin1(campo), 0.0);
    ds.setValue(u"COSTOU", 0.0);
}

void TReglasEstimaciones::TSaldosIniNIIFCalcFields(data::ClientDataSet& ds) const {
    if (ds.value(u"TRANSAID").isNull())
        return;
    ds.setValue(u"nomorigen",
                NombrePorId(m_global, "SELECT NOMSERVI FROM SERVICIO WHERE SERVICIOID = ?", ds.value(u"ORIGEN")));
}

// The select list must keep the order of the members of TValoresDeterioro, which is filled by
// position. Three columns come without COALESCE, so the reader below turns their nulls into 0.
std::optional<TValoresDeterioro> ValoresDeterioro(const TGlobalC& global, const QString& matId) {
    db::Statement q(global.Datos().BDActual,
                    QStringLiteral("SELECT s.VALORCOMP, COALESCE(s.SAAUMENTO, 0) + COALESCE(s.AUMENTO, 0), "
                                   "COALESCE(s.SADISMINUCION, 0) + COALESCE(s.DISMINUCION, 0), "
                                   "COALESCE(s.SADEPRECIACION, 0) + COALESCE(s.DEPRECIACION, 0), "
                                   "COALESCE(s.SADETERIORO, 0) + COALESCE(s.DETERIORO, 0), s.AJUSTEXINF, s.AJUSTEADEP "
                                   "FROM SALAJUSTES s JOIN MATERIAL m ON m.MATID = s.MATID WHERE s.MATID = ? AND "
                                   "s.MES = ? AND s.ANO = ?"));
    q.bind(matId.toInt(), global.PeriodoActual(), global.AnoDeTrabajo());
    q.execute();
    if (!q.next())
        return std::nullopt;
    const auto v = [&q](int i) { return q.isNull(i) ? 0.0 : q.asDouble(i); };
    TValoresDeterioro r{v(0), v(1), v(2), v(3), v(4), v(5), v(6)};
    q.close();
    return r;
}

// Unlike VidaAnterior it sets no limit on the period: rows after the working month and rows of
// month 00 compete too. If the newest row has a null life, older rows are not tried.
QVariant VidaMasReciente(const TGlobalC& global, const QString& tabla, const QString& matId) {
    db::Statement q(global.Datos().BDActual, QStringLiteral("SELECT FIRST 1 VUTIL FROM ") + tabla +
                                                 QStringLiteral(" WHERE MATID = ? ORDER BY ANO DESC, MES DESC"));
    q.bind(matId.toInt());
    q.execute();
    const QVariant vida = q.next() ? q.value(0) : QVariant();
    q.close();
    return vida;
}

// Divides what is left of the base by the depreciation of one unit of life. A life of 60 over 1200
// gives a share of 20; with 300 accumulated, 900 / 20 leaves 45. A zero life or base would lead to
// a division by zero, hence the first test.
double VidaResidual(double vida, double base, double acumulada) {
    if (vida == 0 || base == 0)
        return 0;
    if (acumulada == 0)
        return TLib::Redondear(QStringLiteral("2"), vida);
    const double cuota = base / vida;
    return TLib::Redondear(QStringLiteral("2"), (base - acumulada) / cuota);
}

// Two rows may be involved: the life, adjustments and depreciation come from the month
// PeriodoActual gives, the purchase value from MesTrabajo. With 13 selected, the first are read
// from the row of 12 and the second from that of 13.
QString VidaResidualTexto(const TGlobalC& global, const QString& matId) {
    try {
        db::Attachment& base = global.Datos().BDActual;
        db::Statement q(base, QStringLiteral("SELECT VUTIL, COALESCE(SAAJUSTEXINF, 0) + COALESCE(AJUSTEXINF, 0) + "
                                             "COALESCE(SAAUMENTO, 0) + COALESCE(AUMENTO, 0) - COALESCE(SADISMINUCION, "
                                             "0) - COALESCE(DISMINUCION, 0) - COALESCE(SADETERIORO, 0) - "
                                             "COALESCE(DETERIORO, 0), COALESCE(SADEPRECIACION, 0) + "
                                             "COALESCE(DEPRECIACION, 0) FROM SALAJUSTES WHERE MATID = ? AND MES = ? "
                                             "AND ANO = ?"));
        q.bind(matId.toInt(), global.PeriodoActual(), global.AnoDeTrabajo());
        q.execute();
        if (!q.next())
            return QStringLiteral("0");
        const double vida = q.isNull(0) ? 0.0 : q.asDouble(0);
        const double ajustes = q.asDouble(1);
        const double acumulada = q.asDouble(2);
        q.close();
        // The purchase value of the working month exactly as selected ("00" and "13" included).
        const double compra =
            base.scalar(QStringLiteral("SELECT VALORCOMP FROM SALAJUSTES WHERE MATID = ? AND MES = ? AND ANO = ?"),
                        {matId.toInt(), global.MesTrabajo, global.AnoDeTrabajo()})
                .toDouble();
        if (vida == 0 || compra + ajustes == 0)
            return QStringLiteral("0");
        return TLib::FormatoNumero(QStringLiteral("###,###,##0.00"), VidaResidual(vida, compra + ajustes, acumulada));
    } catch (const std::exception&) {
        // To the caller a failed query looks the same as a missing row.
        return QStringLiteral("0");
    }
}

// The callbacks keep references to global and d, so both must outlive them. A kind without a case
// here leaves the document's callbacks untouched.
void InstalarReglasEstimaciones(const TGlobalC& global, TDocumento& d) {
    using Linea = void (TReglasEstimaciones::*)(TDocumento&, data::ClientDataSet&, const QString&) const;
    const auto linea = [&global, &d](Linea regla) {
        d.ChequeosLinea = [&global, &d, regla](data::ClientDataSet& ds, const QString& matId) {
            (TReglasEstimaciones(global).*regla)(d, ds, matId);
        };
    };
    switch (d.Tipo.tipo) {
    case TTipoMov::DE:
        d.ChequeosIniciales = [&global, &d](data::ClientDataSet& ds) {
            TReglasEstimaciones(global).TDeterioroBeforePost(d, ds);
        };
        linea(&TReglasEstimaciones::TDDeterioroBeforePost);
        break;
    case TTipoMov::CE:
        linea(&TReglasEstimaciones::TDCambioEstimaBeforePost);
        break;
    case TTipoMov::SN:
        d.ChequeosCabecera = [&global, &d](data::ClientDataSet& ds) {
            TReglasEstimaciones(global).TSaldosIniNIIFBeforePost(d, ds);
        };
        linea(&TReglasEstimaciones::TDSaldosIniNIIFBeforePost);
        d.CalculosCabecera = [&global](data::ClientDataSet& ds) {
            TReglasEstimaciones(global).TSaldosIniNIIFCalcFields(ds);
        };
        break;
    default:
        break;
    }
}
