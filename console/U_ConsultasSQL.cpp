/*
 * Runs the statements of the SQL window, exports their rows and remembers their texts. Ejecutar
 * closes the previous result and then chooses by EsConsulta: a query stays open on the dataset,
 * while another statement runs in its own transaction that ends with the user's answer. Exportar
 * reads the rows a query left open. THistorial is a fixed array with a count and a position, moved
 * without touching the database.
 */
#include "console/U_ConsultasSQL.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Query.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/text/Win1252.h"

#include <QFile>

namespace UConsultasSQL {

// The count stops at 49, which keeps the index inside the array: the 50th statement goes to slot
// 49 and later ones overwrite it.
void THistorial::Agregar(const QString& texto) {
    m_textos[static_cast<std::size_t>(m_cuenta)] = texto;
    if (m_cuenta < Capacidad - 1)
        ++m_cuenta;
    m_posicion = m_cuenta;
}

// The position starts one past the last statement: after two runs it is 2, and the calls return
// slots 1 and 0, then slot 0 again with anterior false.
THistorial::TPaso THistorial::Anterior() {
    if (m_posicion == 0)
        return {.texto = m_textos[0], .anterior = false};
    --m_posicion;
    return {.texto = m_textos[static_cast<std::size_t>(m_posicion)], .anterior = true};
}

THistorial::TPaso THistorial::Siguiente() {
    // With two statements and the position at 0, the first call moves to slot 1; the next finds 1
    // + 1 not below 2, leaves the position there and returns an empty text.
    if (m_posicion + 1 < m_cuenta) {
        ++m_posicion;
        return {.texto = m_textos[static_cast<std::size_t>(m_posicion)], .anterior = true};
    }
    return {.texto = QString(), .anterior = true};
}

// Three letters decide: " select 1" gives "SEL", while a text opening with WITH or with a comment
// takes the transaction path of Ejecutar.
bool EsConsulta(const QString& texto) {
    return texto.trimmed().left(3).toUpper() == QLatin1String("SEL");
}

void Cerrar(data::ClientDataSet& filas, data::Query& orden) {
    filas.close();
    filas.setCommandText(QString());
    filas.setReadOnly(false);
    orden.close();
}

bool Ejecutar(data::ClientDataSet& filas, data::Query& orden, const QString& texto) {
    const QString sql = texto.trimmed();
    // Done before the choice, so a failure cannot leave the rows of the previous query on view.
    Cerrar(filas, orden);
    if (EsConsulta(sql)) {
        filas.setReadOnly(true);
        filas.setCommandText(sql);
        try {
            filas.open();
        } catch (...) {
            filas.close();
            throw;
        }
        return true;
    }
    // Any other statement runs in a transaction of its own, kept only when the user confirms it
    // with the count of the rows it changed before him.
    db::Transaction transaccion(orden.attachment());
    db::Statement sentencia(orden.attachment(), sql);
    sentencia.execute(transaccion);
    // Read before the statement is closed; the changes stay uncommitted while the question is
    // open.
    const qint64 cambiados = sentencia.affectedRows();
    sentencia.close();
    if (interaction::service().confirm(PreguntaCambios(cambiados), interaction::Button::No))
        transaccion.commit();
    else
        transaccion.rollback();
    return false;
}

QString PreguntaCambios(qint64 registros) {
    return QStringLiteral("La sentencia cambia ") + QString::number(registros) +
           (registros == 1 ? QStringLiteral(" registro") : QStringLiteral(" registros")) +
           QStringLiteral(".\n¿Desea guardar los cambios en la base de datos?");
}

bool Exportar(const data::ClientDataSet& filas, const QString& archivo) {
    interaction::Service& ui = interaction::service();
    QFile salida(archivo);
    // Truncate empties an existing file at once, before a row is written.
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ui.error(QStringLiteral("No se puede Crear el Archivo de Salida ") + archivo);
        return false;
    }
    {
        // The block destroys the progress run before one of the messages below appears.
        interaction::ProgressRun progreso(QStringLiteral("Exportando Resultado a Archivo plano"),
                                          QStringLiteral("Un momento por favor..."), filas.recordCount());
        for (int fila = 0; fila < filas.recordCount(); ++fila) {
            progreso.step();
            QString linea;
            // The last value gets its tab too: 7 and Ana become 7, tab, Ana, tab and the line end.
            for (int campo = 0; campo < filas.fieldCount(); ++campo)
                linea += filas.stringAt(fila, campo) + u'\t';
            linea += QStringLiteral("\r\n");
            const QByteArray bytes = text::toWin1252(linea);
            // A short or failed write ends the loop; the file's error is examined after it.
            if (salida.write(bytes) != bytes.size())
                break;
        }
    }
    // A full disk or a lost device shows at the write or only at the flush: either is told, never
    // the success.
    const bool escrito = salida.error() == QFileDevice::NoError && salida.flush();
    // The outcome is held in escrito beforehand because closing can reset the file's error, and
    // the error is read again because the close may fail itself.
    salida.close();
    if (!escrito || salida.error() != QFileDevice::NoError) {
        ui.error(QStringLiteral("No se pudo escribir el Archivo de Salida ") + archivo);
        return false;
    }
    ui.information(QStringLiteral("Archivo generado con Exito"));
    return true;
}

} // namespace UConsultasSQL
