/*
 * Builds the 05A-AGR CSV in memory and then puts it in place of the target file in one step.
 * Generar checks the year and folder, turns the last created period into an optional statement,
 * has Escribir run it into a buffer and hands the finished bytes to the file replacement.
 * Sentencia, Escribir and Linea are tied by position: the order of the selected columns is the
 * order in which Escribir fills a TLinea. Database and file failures are caught only in Generar,
 * so the other functions let them pass.
 */
#include "reports/U_DatosInforme05AAGR.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Rutas.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/files/ReplaceFile.h"
#include "platform/interaction/Service.h"
#include "platform/text/Win1252.h"

#include <QBuffer>
#include <QFileInfo>

#include <stdexcept>

namespace UDatosInforme05AAGR {

// The fields are unquoted, so a comma or line break left in the description would shift the
// columns or split the line. For example, a "SA" line of 5 March 2023 worth 1500.5, with
// description "Silla, roja" and account "16650101", gives "2023/03/05,BAJA,1500.5,Silla
// roja,166501".
QString Linea(const TLinea& l) {
    QString detalle = l.desmat;
    detalle.remove(u',');
    detalle.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' ');
    // The kinds are compared exactly, so padding must be trimmed by the caller; a kind other than
    // these two leaves the field empty.
    const QString concepto = l.tipomov == u"EN"   ? QStringLiteral("ADQUISICION")
                             : l.tipomov == u"SA" ? QStringLiteral("BAJA")
                                                  : QString();
    return l.fecha.toString(QStringLiteral("yyyy/MM/dd")) + u',' + concepto + u',' + QString::number(l.valor, 'g', 15) +
           u',' + detalle.trimmed() + u',' + l.cuenta.left(6).trimmed();
}

// The values follow the question marks in the text: year and month in the balance join, then the
// start date. The inner joins drop a line whose asset has no balance row in that period, or whose
// group has no inventory account in the chart.
TSentencia Sentencia(const QDate& desde, const QString& ano, const QString& mes) {
    return {QStringLiteral("SELECT t.FECHA, t.TIPOMOV, d.COSTOU, m.DESMAT, pc.CODIGO FROM TRANSA t"
                           " INNER JOIN DETRANSA d ON d.TRANSAID = t.TRANSAID"
                           " INNER JOIN MATERIAL m ON m.MATID = d.MATID"
                           " INNER JOIN SALAJUSTES s ON s.MATID = m.MATID AND s.ANO = ? AND s.MES = ?"
                           " INNER JOIN GCMAT g ON g.GCMATID = s.GCMATID"
                           " INNER JOIN PLANCUENTAS pc ON pc.PUCID = g.CTA_INV"
                           " WHERE (t.TIPOMOV = 'EN' OR (t.TIPOMOV = 'SA' AND t.TIPOSAL = 'BJ')) AND t.FECHA >= ?"
                           " ORDER BY t.FECHA, t.TRANSAID, d.DETRANSAID"),
            {ano.toInt(), mes, QDateTime(desde, QTime(0, 0))}};
}

void Escribir(db::Attachment& base, const std::optional<TSentencia>& sentencia, QIODevice& destino) {
    QByteArray bloque(kEncabezado);
    bloque += "\r\n";
    if (!sentencia) {
        destino.write(bloque);
        return;
    }
    db::Transaction tr(base, db::Isolation::ReadCommitted, true);
    db::Statement q(base, sentencia->texto);
    for (int i = 0; i < sentencia->valores.size(); ++i)
        q.set(i, sentencia->valores.at(i));
    // An error here or while fetching leaves `destino` with whatever was already flushed, so the
    // caller should not pass the final file directly.
    q.execute(tr);
    while (q.next()) {
        // Positions 0 to 4 are the select list of Sentencia. The kind is trimmed for the exact
        // comparison in Linea, and a null cost becomes 0.
        bloque += text::toWin1252(Linea({.fecha = q.asDateTime(0).date(),
                                         .tipomov = q.asString(1).trimmed(),
                                         .valor = q.isNull(2) ? 0 : q.asDouble(2),
                                         .desmat = q.asString(3),
                                         .cuenta = q.asString(4)}));
        bloque += "\r\n";
        // Lines collect in the block and go out once it passes 1 MiB; what remains is written
        // after the loop.
        if (bloque.size() > (1 << 20)) {
            destino.write(bloque);
            bloque.clear();
        }
    }
    tr.commit();
    destino.write(bloque);
}

TCampo Generar(TGlobalC& global, const QString& ano, const QString& carpeta) {
    interaction::Service& ui = interaction::service();
    if (ano.trimmed().isEmpty()) {
        ui.message(QStringLiteral("Debe Diligenciar el año fiscal."));
        return TCampo::Ano;
    }
    if (carpeta.trimmed().isEmpty()) {
        ui.message(QStringLiteral("Debe Diligenciar la ruta de archivos ha generar."));
        return TCampo::Carpeta;
    }
    QDate desde;
    try {
        // Year "2023" becomes "01/01/2023", the lower bound of the document dates; text that makes
        // no valid date sends the user back to the year.
        desde = TLib::FechaDeTexto(QStringLiteral("01/01/") + ano.trimmed());
    } catch (const std::invalid_argument&) {
        ui.warning(QStringLiteral("Formato de Fecha No Valido"));
        return TCampo::Ano;
    }
    const QString anoPeriodo = global.LeeVariable(QStringLiteral("GAF_ULTANOCREA")).trimmed();
    const QString mesPeriodo = global.LeeVariable(QStringLiteral("GAF_ULTPERIODOCREA")).trimmed();
    // Without the last created period no balance row names an account: the file holds the header.
    std::optional<TSentencia> sentencia;
    if (!anoPeriodo.isEmpty() && !mesPeriodo.isEmpty())
        sentencia = Sentencia(desde, anoPeriodo, mesPeriodo);
    const QString nombre = TRutas::Unir(global.Rutas.Ruta(carpeta.trimmed()), kArchivo);
    // The folder is checked before the query runs, so a wrong path is reported without reading the
    // database.
    if (!QFileInfo(QFileInfo(nombre).absolutePath()).isDir()) {
        ui.message(QStringLiteral("No se pudo Crear el Archivo:") + nombre);
        return TCampo::Carpeta;
    }
    // Read whole, then put in the file's place: a failure leaves an earlier file as it was.
    QBuffer texto;
    texto.open(QIODevice::WriteOnly);
    try {
        Escribir(global.Datos().BDActual, sentencia, texto);
    } catch (const db::Error& e) {
        ui.error(e.message());
        return TCampo::Ano;
    }
    // A separate try block, because a write failure sends the user back to the folder, while a
    // database error goes back to the year.
    try {
        files::writeReplacing(nombre, texto.data());
    } catch (const files::Error&) {
        ui.message(QStringLiteral("No se pudo Crear el Archivo:") + nombre);
        return TCampo::Carpeta;
    }
    ui.message(QStringLiteral("El Archivo: ") + nombre + QStringLiteral(" se generó exitosamente"));
    return TCampo::Ninguno;
}

} // namespace UDatosInforme05AAGR
