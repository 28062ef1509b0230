#include "documents/U_ReglasEstimaciones.h"

#include "documents/U_Documento.h"
#include "documents/U_PasosDocumento.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"

void TReglasEstimaciones::TDeterioroBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    const QString caja = QStringLiteral("DBPorcentaje");
    const QVariant porcentaje = ds.value(u"PORCDETE");
    if (porcentaje.isNull())
        Rechazar(d, "Debe asignar un porcentaje", caja);
    bool numero = false;
    const double valor = porcentaje.toDouble(&numero);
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

double TReglasEstimaciones::VidaNueva(const TDocumento& d, const QString& caja) const {
    bool numero = false;
    const double vida = TextoCaja(d, caja).trimmed().toDouble(&numero);
    if (!numero || vida <= 0)
        Rechazar(d, "La vida útil debe ser un número mayor que cero.", caja);
    return vida;
}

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

void TReglasEstimaciones::TDCambioEstimaBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const {
    ds.setValue(u"MATID", matId.toInt());
    ds.setValue(u"VUTIL", VidaNueva(d, QStringLiteral("EdVUtil")));
    ds.setValue(u"VUTILANT", VidaAnterior(QStringLiteral("SALAJUSTES"), matId));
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
