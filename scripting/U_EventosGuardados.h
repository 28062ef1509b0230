#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class TRutas;

namespace db {
class Attachment;
} // namespace db

// The custom events stored in SCRIPTS of the company database as the event editor and its
// dialogs read and write them: by the exact name (names are stored in capitals), every value
// bound.
class TEventosGuardados {
public:
    explicit TEventosGuardados(db::Attachment& empresa) : m_empresa(empresa) {}

    bool Existe(const QString& nombre) const;
    // The event's text; nothing when no row has that name.
    std::optional<QString> Texto(const QString& nombre) const;
    void Borrar(const QString& nombre) const;
    // The row of the name with its description, added when missing, the description changed when
    // present.
    void GuardarConcepto(const QString& nombre, const QString& concepto) const;
    // Stores the text in the row of the name; false when no row has it.
    bool GuardarTexto(const QString& nombre, const QString& texto) const;

    // The export of every event as the Windows path: "c:\Eventos-", the company database's file
    // name without its folder and a final ".GDB" (in any case), "-", the date as yyyymmdd, "-",
    // the time as HHmm and ".txt".
    static QString ArchivoCopia(const QString& rutaEmpresa, const QDateTime& momento);
    // Writes every event, in the database's order, into that file (created anew, in the Windows
    // code page with CR LF line ends): a banner line naming it, a line of one blank, its lines and
    // an empty line, with the progress window going from 0 to the number of events. The path on
    // this machine is returned; a file that cannot be written raises std::runtime_error.
    QString CopiaSeguridad(const TRutas& rutas, const QString& rutaEmpresa, const QDateTime& momento) const;

private:
    db::Attachment& m_empresa;
};
