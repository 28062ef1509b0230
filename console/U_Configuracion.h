#pragma once

#include <QString>

#include <optional>

class TGlobalC;

// The module configuration of the console: the company-wide settings of the asset module that
// only the supervisor changes, rows of the company database's VARIOS.
namespace UConfiguracion {

// The settings as the configuration window shows and edits them.
struct TConfiguracion {
    bool ajusteInflacion = false;  // GAF_AJUSTEXINF
    bool sinComprobante = false;   // GAF_COMPDEPRE
    bool trasladoComodato = false; // GASENTSCOMOD
    bool costosUso = false;        // GMANCOSTOXUSO
    bool circular030 = false;      // GCIRCULAR030
    // GAF_GTIPOEMPRESA: "P", "E" or "O".
    QString tipoEmpresa = QStringLiteral("O");
    // The backup type: "Z" a compressed copy, "G" a database backup.
    QString tipoBackup = QStringLiteral("G");
    QString rutaCopias; // GRUTACOPIAS
    QString diasAviso;  // GDIASADV
    QString diasCopia;  // GDIASCOPAU
    // The lock of the hidden group: the year (ganiobloqueado) and the period index, 0 "Ninguno",
    // 1 "Inicial", 2 to 13 "Enero" to "Diciembre" (gperbloqactfijo).
    QString anoBloqueado;
    int periodoBloqueado = 0;
};

// The settings as the window opens with them; the backup type is the one the company opening
// read. A stored period index that is not a whole number is told ("'<valor>' no es un valor
// entero válido") and leaves `periodoBloqueado` as given in `actual`.
TConfiguracion Leer(const TGlobalC& global, const TConfiguracion& actual);

// Where the copies folder of a compressed copy is looked for: "\\" and the server, or, for a
// server "localhost", the drive of the company database's path (empty when it names none).
QString RaizCopias(const QString& servidor, const QString& ubicacion);
// The copies folder of a compressed copy as it is stored: with a leading "\" and without a
// trailing one.
QString AjustarCarpeta(const QString& carpeta);

// Aceptar: for a compressed copy, the folder adjusted and looked for first ("No existe la
// Carpeta " and the folder looked for, nothing stored, false); then every setting stored in one
// transaction, the lock values and the backup type read back kept in the state module. True when
// stored.
bool Guardar(TGlobalC& global, TConfiguracion configuracion);

} // namespace UConfiguracion
