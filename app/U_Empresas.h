#pragma once

#include "app/U_VentanaEmpresas.h"

#include <QString>

class TRutas;

namespace data {
class ClientDataSet;
}
namespace db {
class Attachment;
}

// A record of EMPRESAS (administration database) as typed in the company list.
struct TRegistroEmpresa {
    QString Codigo;
    QString Nombre;
    QString Nit;
    QString Repres;
    QString AnoFis;
    QString Archivo;
    QString RutaLogo;
};

// The record rules of TEmpresas: the checks before a company record is saved and, for a new one,
// the creation of its database and log from the guide databases of the installation.
namespace UEmpresas {

// What the rules need of the state module: the installation's folders, the administration
// database and its audit rows.
class TEntorno {
public:
    virtual const TRutas& RutasEmpresas() const = 0;
    virtual db::Attachment& BaseAdmin() const = 0;
    virtual void GrabarLogAdmin(const QString& operacion, const QString& texto) const = 0;

protected:
    ~TEntorno() = default;
};

// The file name as it is stored: trimmed, ".GDB" added when it has no extension and the data
// folder "C:\DATOS ZARN\" put in front when it has no folder.
QString NormalizarArchivo(const QString& archivo);

// Before a post. A refusal shows its message and gives the field to focus (the post is aborted).
// A new record is registered here: its database and log are made from the guides when the file
// does not exist yet, the row is inserted into the administration database and the audit row
// written; the dataset's own post is then aborted (Campo::Ninguno with `registrada` true).
// Changes to an existing record go on with Campo::Ninguno and `registrada` false.
struct Resultado {
    Campo foco = Campo::Ninguno;
    bool registrada = false;
    bool sigue() const noexcept { return foco == Campo::Ninguno && !registrada; }
};
Resultado AntesDeGrabar(TEntorno& global, TRegistroEmpresa& registro, bool nuevo);

// The file as the selection window shows it: a name longer than 38 characters keeps the text up
// to its first "\" (or "/"), "..", and the text from its last one.
QString ArchivoCorto(const QString& archivo);
// Moves to the row whose code is the given one (blanks and case ignored); false when none is.
bool Ubicar(data::ClientDataSet& empresas, const QString& codigo);

// Installs the record rules on TEmpresas: the checks and the registration of a new company before
// a post, the audit rows of a change and a deletion once they are stored, the confirmation before
// a deletion and the message of a change another user made first.
void InstalarReglas(data::ClientDataSet& empresas, TEntorno& global, TVentanaEmpresas& ventana);

} // namespace UEmpresas
