#pragma once

#include "app/U_Adjuntos.h"
#include "platform/interaction/Programs.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class TGlobalC;

namespace interaction {
class View;
}

// What a save does to the attachments folder once the database has accepted it: the picked file,
// already copied in under a name of its own, takes the record's name; a file of a replaced,
// cleared or renamed name is deleted or renamed. Until then the folder holds only the copy, which
// is removed when the save is refused or the change dropped.
class TCambioArchivo {
public:
    TCambioArchivo() = default;
    ~TCambioArchivo();
    TCambioArchivo(TCambioArchivo&& otro) noexcept;
    TCambioArchivo& operator=(TCambioArchivo&& otro) noexcept;
    TCambioArchivo(const TCambioArchivo&) = delete;
    TCambioArchivo& operator=(const TCambioArchivo&) = delete;

    // After the save: a file that stands there and cannot be replaced, renamed or deleted is
    // reported in a warning; the change is then done with.
    void Aplicar();
    // The save refused: the copy is removed and the folder left as it was.
    void Descartar() noexcept;

private:
    friend class TArchivoAdjunto;

    std::optional<TAdjuntos> m_carpeta;
    QString m_copia;    // the picked file's copy in the folder
    QString m_nombre;   // the record's name
    QString m_anterior; // the stored name the record leaves
};

// The wording of one kind of record's attachment checks.
struct TTextosArchivo {
    const char* usado;       // the name is another record's
    const char* sinCarpeta;  // the folder cannot be made
    const char* cajaCarpeta; // the box that takes the focus then
};
extern const TTextosArchivo kTextosArchivoDocumento;
extern const TTextosArchivo kTextosArchivoNovedad;

// The attached file of a document (TRANSA.ARCHIVO), of a novelty (NOVEDAD.IMAGEN) or of a
// maintenance execution (MANTENIMIENTO.IMAGEN), kept in the attachments folder under the name the
// row holds. One folder serves documents, novelties, maintenance executions and asset images, so a name any other row
// holds (without regard to case) is refused, and only bare names are accepted.
class TArchivoAdjunto {
public:
    // Before the save of the row, after its other checks. `nombre`: the name the record holds;
    // `almacenado`: the name its stored row holds (empty for a new row); `elegido`: the full path of
    // the file picked in this edit, empty when none. A refusal shows its message with the focus in
    // the form's `DBArchivo` (or the kind's folder box) and throws data::Abort with nothing touched.
    // The picked file is copied in now; everything else waits for the change's Aplicar.
    static TCambioArchivo Preparar(const TGlobalC& global, interaction::View* vista, const TTextosArchivo& textos,
                                   const QString& nombre, const QString& almacenado, const QString& elegido,
                                   const QVariant& documento, const QVariant& novedad,
                                   const QVariant& mantenimiento = QVariant());
};

// How a kind of record opens a file by its final extension ("X.XLS.PDF" is a PDF): the program of
// each listed extension, of any other extension, and how a program that cannot be started is
// reported. No program: the one the system associates.
struct TAperturaArchivo {
    struct Programa {
        QStringList extensiones;
        std::optional<interaction::ProgramRole> programa;
    };
    std::vector<Programa> programas;
    std::optional<interaction::ProgramRole> otro;
    enum class Fallo { Callado, Advertencia, Error } fallo;
};
// Novelties: PDF files with the PDF reader, workbooks with the spreadsheet, pictures with the image
// viewer, any other file with the system's program; a failure is reported.
extern const TAperturaArchivo kAperturaNovedad;
// Entries: workbooks with the spreadsheet, PDF files with the PDF reader, documents with the
// system's program, any other file with the image viewer; a failure is not reported.
extern const TAperturaArchivo kAperturaEntrada;
// Exits: PDF files with the PDF reader, workbooks with the spreadsheet, pictures with the image
// viewer, any other file with the system's program; a failure is reported as an error.
extern const TAperturaArchivo kAperturaSalida;

void AbrirPorExtension(const QString& ruta, const TAperturaArchivo& apertura);
