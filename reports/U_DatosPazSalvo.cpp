/*
 * Finds out whether a responsible still has assets assigned and prints either their list or a
 * clearance certificate. Responsable turns the tax number into a TERID, Abrir opens that person's
 * month rows in the shared dataset QGeneral, and Imprimir picks the layout from the number of open
 * rows. Imprimir therefore has to follow Abrir for the same person: it receives the tax number,
 * not the TERID, and does not compare the two.
 */
#include "reports/U_DatosPazSalvo.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "platform/interaction/Service.h"

#include <QDate>

namespace UDatosPazSalvo {

// An empty answer means the refusal was already shown. Callers should stop there, because
// Sentencia would convert an empty TERID to 0.
QString Responsable(TGlobalC& global, const QString& nit) {
    if (nit.trimmed().isEmpty()) {
        interaction::service().message(QStringLiteral("Debe asignar un NIT del Responsable"));
        return {};
    }
    const QString terId =
        global.BuscarCampo(nit, QStringLiteral("TERCEROS"), QStringLiteral("TERID"), QStringLiteral("NIT"));
    if (terId.isEmpty())
        interaction::service().message(QStringLiteral("El NIT del Responsable no existe"));
    return terId;
}

TSentencia Sentencia(TGlobalC& global, const QString& terId) {
    // Year and month become one comparable number: 2024 and period 3 give 202403, so February 2024
    // (202402) is out and January 2025 (202501) is in.
    const int desde = global.AnoTrabajo.toInt() * 100 + global.PeriodoActual().toInt();
    // Month '00' needs its own condition: for a later year it would pass the comparison, as 202500
    // is above 202403.
    return {QStringLiteral("SELECT m.CODIGO, m.DESMAT, s.MES, s.ANO FROM SALAJUSTES s INNER JOIN MATERIAL m ON"
                           " m.MATID = s.MATID WHERE s.RESPONSABLE = ? AND s.MES <> '00'"
                           " AND s.ANO * 100 + CAST(s.MES AS INTEGER) >= ? ORDER BY s.ANO, s.MES, m.CODIGO"),
            {terId.toInt(), desde}};
}

bool Abrir(TGlobalC& global, const QString& terId) {
    return AbrirReporte(global.Datos().QGeneral, Sentencia(global, terId), QString());
}

bool Imprimir(TGlobalC& global, const QString& nit, const TDestinoReporte& destino) {
    data::ClientDataSet& q = global.Datos().QGeneral;
    const QString archivo = q.recordCount() == 0 ? kLayoutCertificado : kLayoutBienes;
    // The third party's name, cities and section, read once.
    QString nombre, ciudad, ciudadExpedicion, dependencia;
    LeerFilas(global,
              {QStringLiteral("SELECT t.NOMBRE, t.CIUDADEXP, t.CIUDADREXP, sc.NOMSECCIONTER FROM TERCEROS t"
                              " LEFT JOIN SECCIONTER sc ON sc.SECCIONTERID = t.SECCIONTERID WHERE t.NIT = ?"),
               {nit}},
              [&](const QVariantList& v) {
                  // Once a name has been read, further rows with the same tax number are ignored.
                  // If no row is found, all four texts stay empty.
                  if (!nombre.isEmpty())
                      return;
                  nombre = v.at(0).toString();
                  ciudad = v.at(1).toString();
                  ciudadExpedicion = v.at(2).toString();
                  dependencia = v.at(3).toString();
              });
    // Read once, so that day, month and year belong to the same date even if printing passes
    // midnight.
    const QDate hoy = QDate::currentDate();
    TDatasetReporte filas(q);
    // Copies its values, so it does not depend on these locals after being moved into
    // VariablesComunes. Names match in any case, and nullopt marks a variable that is not one of
    // these.
    report::VariableHandler propias = [=](const QString& variable) -> std::optional<QVariant> {
        const QString n = variable.toLower();
        if (n == u"nombreresp")
            return nombre;
        if (n == u"nit")
            return nit;
        if (n == u"ciudad")
            return ciudad;
        if (n == u"ciudadrexp")
            return ciudadExpedicion;
        if (n == u"dependencia")
            return dependencia;
        if (n == u"vdia")
            return hoy.day();
        if (n == u"vmes")
            return TLib::NombreMes(hoy.month());
        if (n == u"vano")
            return hoy.year();
        return std::nullopt;
    };
    return ImprimirArchivoReporte(global,
                                  {.archivo = archivo,
                                   .nombre = QStringLiteral("Paz y Salvo por Responsable - ") + archivo,
                                   .faltante = QStringLiteral("No se encuentra el archivo "),
                                   .caja = TCajaFaltante::Advertencia},
                                  {{QStringLiteral("DataPazSalvo"), &filas}},
                                  VariablesComunes(global, {}, {.conAgrupacion = false}, filas, std::move(propias)),
                                  destino);
}

} // namespace UDatosPazSalvo
