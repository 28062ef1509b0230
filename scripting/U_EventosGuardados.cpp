/*
 * Reads, writes, deletes and exports the rows of SCRIPTS. The methods keep no state between calls
 * beyond the database reference, and the writing ones ask Existe first to choose between adding,
 * changing and refusing. A new event needs GuardarConcepto before GuardarTexto, since only the
 * former adds a row. The export reads all rows into memory first and writes the file afterwards.
 */
#include "scripting/U_EventosGuardados.h"

#include "app/U_Rutas.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/text/Win1252.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>
#include <utility>
#include <vector>

bool TEventosGuardados::Existe(const QString& nombre) const {
    db::Statement q(m_empresa, QStringLiteral("SELECT COUNT(*) FROM SCRIPTS WHERE NOMSCRIPT = ?"));
    q.bind(nombre);
    q.execute();
    const bool hay = q.next() && q.value(0).toLongLong() > 0;
    q.close();
    return hay;
}

std::optional<QString> TEventosGuardados::Texto(const QString& nombre) const {
    db::Statement q(m_empresa, QStringLiteral("SELECT CONSCRIPT FROM SCRIPTS WHERE NOMSCRIPT = ?"));
    q.bind(nombre);
    q.execute();
    if (!q.next())
        return std::nullopt;
    // A row with an empty text still gives a value; only a missing row gives nullopt, so callers
    // can tell the two apart.
    QString texto = q.asString(0);
    q.close();
    return texto;
}

void TEventosGuardados::Borrar(const QString& nombre) const {
    m_empresa.execute(QStringLiteral("DELETE FROM SCRIPTS WHERE NOMSCRIPT = ?"), {nombre});
}

void TEventosGuardados::GuardarConcepto(const QString& nombre, const QString& concepto) const {
    // The insert leaves CONSCRIPT out, so a new row has no text until GuardarTexto fills it.
    if (Existe(nombre))
        m_empresa.execute(QStringLiteral("UPDATE SCRIPTS SET NOMSCRIPT = ?, CONCEPTO = ? WHERE NOMSCRIPT = ?"),
                          {nombre, concepto, nombre});
    else
        m_empresa.execute(QStringLiteral("INSERT INTO SCRIPTS (NOMSCRIPT, CONCEPTO) VALUES (?, ?)"),
                          {nombre, concepto});
}

bool TEventosGuardados::GuardarTexto(const QString& nombre, const QString& texto) const {
    // The update would pass silently when it matches no row; this test is what lets the editor's
    // Guardar fall back to the save dialog.
    if (!Existe(nombre))
        return false;
    m_empresa.execute(QStringLiteral("UPDATE SCRIPTS SET CONSCRIPT = ? WHERE NOMSCRIPT = ?"), {texto, nombre});
    return true;
}

QString TEventosGuardados::ArchivoCopia(const QString& rutaEmpresa, const QDateTime& momento) {
    QString nombre = rutaEmpresa.trimmed();
    // Takes what follows the last separator of either kind. With no separator both searches give
    // -1, and mid(0) keeps the whole name. "D:\Datos\Norte.gdb" becomes "Norte.gdb" here and
    // "Norte" after the chop.
    nombre = nombre.mid(std::max(nombre.lastIndexOf(u'\\'), nombre.lastIndexOf(u'/')) + 1);
    if (nombre.endsWith(QLatin1String(".GDB"), Qt::CaseInsensitive))
        nombre.chop(4);
    // The time stops at the minute (14:07 gives "1407"), so a second export within the same minute
    // has the same name and replaces the first.
    return QStringLiteral("c:\\Eventos-") + nombre + u'-' + momento.toString(QStringLiteral("yyyyMMdd")) + u'-' +
           momento.toString(QStringLiteral("HHmm")) + QStringLiteral(".txt");
}

QString TEventosGuardados::CopiaSeguridad(const TRutas& rutas, const QString& rutaEmpresa,
                                          const QDateTime& momento) const {
    std::vector<std::pair<QString, QString>> eventos;
    {
        // The block ends the statement and then the transaction before the file is touched, so
        // neither stays open during the writing. Holding the rows also gives the progress window
        // its total.
        db::Transaction tr(m_empresa);
        db::Statement q(m_empresa, QStringLiteral("SELECT NOMSCRIPT, CONSCRIPT FROM SCRIPTS"));
        q.execute(tr);
        while (q.next())
            eventos.emplace_back(q.asString(0), q.asString(1));
    }
    const QString ruta = rutas.Ruta(ArchivoCopia(rutaEmpresa, momento));
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(
            QStringLiteral("No se pudo crear el archivo %1: %2").arg(ruta, archivo.errorString()).toStdString());
    // The pair has to come first in the pattern: with "\r" ahead of it, "A\r\nB" would split into
    // three pieces and gain an empty line.
    static const QRegularExpression finDeLinea(QStringLiteral("\r\n|\r|\n"));
    const auto linea = [&archivo](const QString& texto) {
        archivo.write(text::toWin1252(texto));
        archivo.write("\r\n");
    };
    interaction::ProgressRun progreso(QStringLiteral("Copia de Eventos Personalizados"), QString(),
                                      static_cast<int>(eventos.size()));
    for (const auto& [nombre, texto] : eventos) {
        progreso.setItem(nombre);
        linea(QStringLiteral("**************** Evento ") + nombre + QStringLiteral(" ****************"));
        linea(QStringLiteral(" "));
        // Splitting an empty text gives one empty piece, which would add a line to the export.
        if (!texto.isEmpty())
            for (const QString& l : texto.split(finDeLinea))
                linea(l);
        linea(QString());
        progreso.step();
    }
    // QFile buffers its writes. Flushing here pushes out the rest while a failure can still be
    // thrown; the destructor would close the file without reporting one.
    if (!archivo.flush())
        throw std::runtime_error(
            QStringLiteral("No se pudo escribir el archivo %1: %2").arg(ruta, archivo.errorString()).toStdString());
    return ruta;
}
