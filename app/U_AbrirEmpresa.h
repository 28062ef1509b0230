#pragma once

#include <QDate>
#include <QString>

#include <optional>

class TGlobalC;

// The row of EMPRESAS (administration database) of the company being opened.
struct TEmpresaActual {
    QString EmpresaId;
    QString Codigo;
    QString Nombre;
    QString Nit;
    QString UltPeriodo;
    QString AnoFis;
    QString Archivo;  // the company database file, written the Windows way
    QString RutaLogo; // the company's own server, when the installation is bound to none
    int UltSuc = 0;   // 0: empty
};

// Company opening: connects the company and its log database, checks the structure version,
// patches the structure, makes sure ADMIN exists, loads the company into the state module and runs
// the duplicate and backup checks. Every message goes through the interaction service.
namespace db {
class Attachment;
}

namespace UAbrirEmpresa {

// The row of EMPRESAS with the code (blanks around it ignored).
std::optional<TEmpresaActual> LeerEmpresa(TGlobalC& global, const QString& codigo);

// The location of the company database (and the server it leaves in the state module).
QString UbicacionEmpresa(TGlobalC& global, const TEmpresaActual& empresa);

// Opens the company. EmpresaNoAbierta: false when it is open; true when the user refused a
// database of another structure version; unchanged when a database could not be connected.
void AbrirEmpresa(TGlobalC& global, const TEmpresaActual& empresa);
// A posting interrupted between the two phases of its commit over the company's and the
// accounting database left its halves prepared, their rows locked: they are committed or rolled
// back together, as the two-phase commit requires. Run on the company database when it is opened
// and on the accounting database when it is connected; a database that cannot tell (its other
// half out of reach) is left for the next time.
void ResolverLimbo(db::Attachment& base);
// Reconnects the company database when it is closed.
void ReconectarEmpresa(TGlobalC& global, const TEmpresaActual& empresa);
// True when the company's structure version (VERSION) is the program tables file's, or the file
// has no version line; the file's version is stored when the company has none.
bool VerificarVersion(TGlobalC& global);
// Brings the asset tables of a company of the two structures before this one up to it (their columns,
// the months' indexes and the cascading deletes of the rows that belong to an asset), makes the
// movement summary by account it lacked, and then stores this structure's version. Run before the
// version check; a change refused for now (the tables in use by another connection) is tried
// again at the next opening, and the version check then warns as for any other structure.
void ActualizarTablasActivos(TGlobalC& global);
// Adds to an older company the unique indexes of the catalogue codes it lacks. A table that
// already holds repeated codes keeps its rows and goes without its index until a later opening;
// the repeated codes are listed in one warning.
void AgregarCodigosUnicos(TGlobalC& global);
// Brings the movement document tables of an older company to the present structure: the columns
// it lacks, the deletions that carry a header's lines, their components and the links of the
// documents it generated, and the index of the document lists. A step the database refuses now
// (a table in use by another connection) is tried again at the next opening.
void ActualizarTablasDocumentos(TGlobalC& global);
// Brings the physical count and maintenance tables of an older company to the present structure:
// the columns they lack (a maintenance line's novelty), their keys, and the deletion of a count or
// a maintenance document that carries its lines. A refusal is tried again at the next opening.
void ActualizarTablasOperaciones(TGlobalC& global);
// The chart's code before its last recoding, the companion tables of the third parties and the
// accounts, and the flat-file import's mapping table with its user and order, on an older company.
void ActualizarTablasIntercambio(TGlobalC& global);
// The purchase tables of an older company brought up to the program's structure (the branches
// table made when missing; the purchase documents' columns, and the deletions that carry a
// document's companion, line, payment, concept, coded-asset and component rows), and the system rows "00" of the
// article lines, VAT and consumption-tax rates and purchase articles given the id 1 where no row holds it (an empty
// code box of an article stores 1); a refusal is tried again at the next opening.
void ActualizarTablasCompras(TGlobalC& global);
// Creates ADMIN with every operation right when the company has no such user.
void CrearUsuarioAdmin(TGlobalC& global);
// The console's repair: copies the log template over a missing log of an existing company file.
void CrearLogDesdePlantilla(TGlobalC& global);
// The duplicate third-party code check, at most once a day.
void RevisarTerceros(TGlobalC& global, const QDate& hoy);
// The backup reminder and, when due, the automatic backup.
void RevisarCopias(TGlobalC& global, const QDate& hoy);
// The compressed copy of the company and log databases and the specifics folders into the copies
// folder; the company database is disconnected while it is packed. True when the archive was made.
bool CopiaComprimida(TGlobalC& global);
// Sets up the automatic backup into the folder and shows the backup window "TLogBackupRestore".
void PrepararCopiaAutomatica(TGlobalC& global, const QString& carpeta);

} // namespace UAbrirEmpresa
