#pragma once

#include "platform/db/Attachment.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFile;
class TGlobalC;

namespace db {
class Transaction;
}

// The rebuild of the open company's database into a fresh one, which the optimisation then puts
// in its place: the temporary database ACTTEMPO.GDB of the data folder made new, the customer's
// script run on it, and every table of the program tables file (with the customer's own tables)
// copied into it row by row, in the file's order, parents first. The company database is only
// read. What could not be copied whole is written to the error log errores.log of the console's
// work folder and marks the run, so that the caller never takes a partial copy for a whole one.
class TReconstruccion {
public:
    // Makes the temporary database at the attachment's location and leaves it open.
    using Creador = std::function<void(db::Attachment& temporal)>;
    // Without a maker the database is made from the company structure built into the program,
    // as the template BIENOR.gdb would give it.
    explicit TReconstruccion(TGlobalC& global, Creador crear = {});
    ~TReconstruccion();
    TReconstruccion(const TReconstruccion&) = delete;
    TReconstruccion& operator=(const TReconstruccion&) = delete;

    // One entry of the program tables file: a table and its integer key column (may be empty).
    struct TTabla {
        QString tabla;
        QString llave;
    };
    // What the program tables file says: its structure version (when it has the line), the table
    // count of "TABLAS=" and the entries in their order.
    struct TArchivoTablas {
        std::optional<QString> version;
        int cantidad = 0;
        std::vector<TTabla> tablas;
    };
    static TArchivoTablas LeerTablas(const QStringList& lineas);
    // The customer's table list: "anchor:table[,key]" entries, blank lines and "*" comments
    // skipped; at most 50 characters are taken after the ":" and 30 after the ",".
    struct TTablaCliente {
        QString ancla;
        TTabla tabla;
    };
    static std::vector<TTablaCliente> LeerTablasCliente(const QStringList& lineas);
    // The order of the copy: each customer table right before its anchor (compared in upper
    // case), in the list's order; those whose anchor is not a program table after the last one.
    static std::vector<TTabla> OrdenCopia(const std::vector<TTabla>& programa,
                                          const std::vector<TTablaCliente>& cliente);

    // ACTTEMPO.GDB of the data folder, and how it is reached: through the server the company
    // is reached through, or by the embedded engine.
    QString ArchivoTemporal() const;
    QString UbicacionTemporal() const;
    db::Attachment& Temporal() noexcept { return m_temporal; }
    // Deletes the temporary database and makes it new, connected with the installation's
    // credentials; the table counter starts again. False after "No se puede conectar a " + its
    // location.
    bool ConectarTemporal();
    void DesconectarTemporal() noexcept;

    // The error log of the console's work folder (GRUTAUSUADMIN, "C:\tempo" when empty),
    // rewritten with its heading; the run's error mark is cleared. False when it cannot be
    // written, after the platform's message.
    QString ArchivoErrores() const;
    bool AbrirErrores(const QString& encabezado);
    void EscribirErrores(const QString& linea);
    void CerrarErrores() noexcept;
    bool HayErrores() const noexcept { return m_hayErrores; }
    void LimpiarErrores() noexcept { m_hayErrores = false; }

    // The customer's script Especificos/SCRIPTBIENOR.txt on the temporary database, with the
    // tax-number index only when asked. True when there is none or it was read to its end.
    static QString ScriptCliente(const TGlobalC& global);
    bool EjecutarScriptCliente(bool validarNit);

    // The rebuild after the temporary database is connected: the error log rewritten, the
    // customer's script, then the tables copied. False, after its message, when something stopped
    // it (the script refused, the tables file missing or older than the company); otherwise the
    // temporary database is closed and HayErrores tells whether every row made it.
    bool Reconstruir(bool validarNit);

    // Copies one table of the company into the temporary database. Within a rebuild the company
    // is read in one snapshot; alone, in a snapshot of its own.
    void Corr_Str(const QString& tabla, const QString& llave);
    // The generator of the key (key + "_GEN") of the temporary database set to the company's
    // highest key; its failures are passed over.
    void ActGenerator(const QString& tabla, const QString& llave);

    // The table count the progress shows ("TABLAS=" of the tables file).
    void AsignarCantidad(int cantidad) noexcept { m_cantidad = cantidad; }

private:
    bool CopiarTablas(const std::vector<TTabla>& orden);
    void VaciarPlantilla(const std::vector<TTabla>& orden);
    void AnotarFila(const QString& tabla, const QString& llave, const QVariant& valorLlave, const QString& error);

    TGlobalC& m_global;
    Creador m_crear;
    db::Attachment m_temporal;
    std::unique_ptr<QFile> m_errores;
    std::unique_ptr<db::Transaction> m_lectura;
    bool m_hayErrores = false;
    int m_numero = 0;
    int m_cantidad = 0;
};
