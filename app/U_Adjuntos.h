#pragma once

#include "app/U_Rutas.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

class TGlobalC;

namespace db {
class Transaction;
}

// The attachments folder: the one folder, named by the company setting GNOMCARPIMAGNOV and shared
// by every user and possibly by several companies, where the copies of the files attached to
// assets, entries, exits and novelties live. Every name joined to it must be a bare file name (no
// folder separator, no "..", no drive ":"), and the path it resolves to must stay inside the
// folder, so a name read from a row or typed by a user never reaches another place; a copy into
// the folder never replaces a file that stands there.
class TAdjuntos {
public:
    static inline const QString Ajuste = QStringLiteral("GNOMCARPIMAGNOV");

    // `ajuste`: the setting's value as written, the Windows way; empty when it is not set.
    TAdjuntos(const TRutas& rutas, const QString& ajuste);
    // The folder of the open company's setting.
    explicit TAdjuntos(const TGlobalC& global);

    // Whether the setting names a folder.
    bool Configurada() const noexcept { return !m_carpeta.isEmpty(); }
    // The folder, ending in "/"; empty when the setting is empty.
    const QString& Carpeta() const noexcept { return m_carpeta; }

    // A name that is a file's own name and nothing more.
    static bool NombreSimple(const QString& nombre);
    // The path of the file of that name in the folder; empty when the name is not bare, the folder
    // is not set or the path would lead out of the folder.
    QString Ruta(const QString& nombre) const;
    // Whether a file of that name stands in the folder, whatever the case of its letters.
    bool Existe(const QString& nombre) const;

    enum class Copia { Hecha, Existente, Fallida };
    // Copies the file into the folder under the name, unless a file of that name (in any case)
    // stands there already: that one is kept as it is. Fallida for a name that is not bare or a
    // file that cannot be read or written; nothing is left behind then.
    Copia CopiarSinReemplazar(const QString& origen, const QString& nombre) const;
    // Removes a copy of the folder; false when there was none to remove.
    bool Eliminar(const QString& nombre) const;
    // The bytes of the copy; a TFalloAdjunto with the reason when it cannot be read.
    QByteArray Leer(const QString& nombre) const;
    // Copies the copy out to `destino`, which it replaces once the copy is whole. False when it
    // failed; `destino` is then as it was.
    bool CopiarFuera(const QString& nombre, const QString& destino) const;

    // A folder of the running program's own for the files it opens with other programs, made on
    // first use and removed with what it holds when the program ends.
    static QString CarpetaTemporal();

private:
    QString m_carpeta;
};

// A file of the attachments folder that could not be read; the text is the reason.
class TFalloAdjunto : public std::runtime_error {
public:
    explicit TFalloAdjunto(const QString& texto) : std::runtime_error(texto.toStdString()), m_texto(texto) {}
    const QString& Texto() const noexcept { return m_texto; }

private:
    QString m_texto;
};

// A number of a document's numbering taken for a new attachment, with its copy in the folder.
// Made inside the transaction that stores the attachment's row: the counter row is locked and the
// number taken through TGlobalC::GrabaConsecutivo (never below the proposal drawn when the file was
// chosen); a number whose file stands in the folder, or whose name a stored row holds (an asset's
// picture, a document's or a novelty's attachment, in any case), is passed over, and so is one
// whose file appears while the copy is made. Throws TFalloAdjunto when the file cannot be copied.
// The copy is removed when the reservation ends unless Conservar() was called once the
// transaction committed, so a failed save leaves the folder, the table and the counter as they
// were.
class TReservaAdjunto {
public:
    TReservaAdjunto(db::Transaction& transaccion, const TGlobalC& global, const TAdjuntos& carpeta,
                    const QString& documento, const QString& prefijo, const QString& propuesta,
                    const QString& extension, const QString& origen);
    ~TReservaAdjunto();
    TReservaAdjunto(const TReservaAdjunto&) = delete;
    TReservaAdjunto& operator=(const TReservaAdjunto&) = delete;

    const QString& Numero() const noexcept { return m_numero; }
    // The copy's name: the number followed by the extension.
    const QString& Nombre() const noexcept { return m_nombre; }
    void Conservar() noexcept { m_conservar = true; }

    // Whether a stored row names an attachment so, without regard to case: an asset's picture, a
    // document's or a novelty's attachment, a maintenance execution's image.
    static bool NombreUsado(db::Transaction& transaccion, const QString& nombre);
    // The same leaving out the document of that TRANSAID, the novelty of that NOVEDADID and the
    // maintenance document of that MANTENIMIENTOID (null for none), the rows that may keep their
    // own name.
    static bool NombreUsado(db::Transaction& transaccion, const QString& nombre, const QVariant& salvoDocumento,
                            const QVariant& salvoNovedad, const QVariant& salvoMantenimiento = QVariant());

private:
    const TAdjuntos m_carpeta;
    QString m_numero, m_nombre;
    bool m_conservar = false;
};
