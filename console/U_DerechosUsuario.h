#pragma once

#include <QString>

#include <span>

class TDatos;
class TGlobalC;

// The operation codes of one user in DEUSUARIOS, as the rights window grants and withdraws them,
// and the user's document prefix. The user's codes are held in TDatos.QGeneral, read again after
// every change; the menu window reads the same rows.
namespace UDerechosUsuario {

// An entry of the list "Tablas": its caption and its number text, the two digits followed by " D"
// for a document (which also offers posting and reversal).
struct TEntrada {
    const char* titulo;
    const char* numero;
};
std::span<const TEntrada> Entradas();
// Whether an entry's number text is a document's.
bool EsDocumento(const QString& numero);

// A box of an entry and the digit it adds to the entry's number.
struct TAccion {
    const char* nombre; // object name of its box
    const char* titulo;
    char digito;
    bool soloDocumentos;
};
std::span<const TAccion> Acciones();

// A box of the specific rights and its code.
struct TEspecifico {
    const char* nombre;
    const char* titulo;
    const char* codigo;
};
std::span<const TEspecifico> Especificos();

// Reads the user's codes into TDatos.QGeneral.
void Cargar(TDatos& datos, int usuid);
// Whether the user holds the code (compared without regard to case), as last read.
bool Tiene(const TDatos& datos, const QString& codigo);
// Grants the code (otorgar) when the user lacks it, or withdraws it when held: one bound statement,
// nothing when the user already stands so; whether it wrote. A refusal is thrown as db::Error.
bool Escribir(TDatos& datos, int usuid, const QString& codigo, bool otorgar);
// Escribir, then the codes are read again; a refused statement shows the database's text.
void Cambiar(TDatos& datos, int usuid, const QString& codigo, bool otorgar);

// The setting GAF_PREF_ + login.
QString Prefijo(const TGlobalC& global, const QString& login);
// Stores the prefix typed for the user: an empty one as empty, another only when it is a code of
// PREFIJO; false after the warning "El Prefijo NO Existe." when it is not.
bool GrabarPrefijo(const TGlobalC& global, const QString& login, const QString& prefijo);

} // namespace UDerechosUsuario
