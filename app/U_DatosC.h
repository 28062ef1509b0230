#pragma once

#include "platform/db/Attachment.h"
#include "platform/db/Credentials.h"

#include <QString>

// Connections data module: every database connection of the main program and the console.
// Connections start closed; the part that owns each one points it and opens it.
class TDatosC {
public:
    TDatosC();
    TDatosC(const TDatosC&) = delete;
    TDatosC& operator=(const TDatosC&) = delete;

    db::Attachment BDAdmin;    // administration database (companies)
    db::Attachment BDActual;   // the open company database
    db::Attachment BDLog;      // its log database
    db::Attachment BDContable; // accounting database of the working year
    db::Attachment BDLogCont;  // its log database
    db::Attachment BDAnterior; // a second database re-pointed by each feature before use

    // The installation's connection settings: the file CLAVEBD.inf of the installation folder,
    // or the defaults when it is missing.
    static db::Credentials CredencialesInstalacion(const QString& carpetaInstalacion);
    static QString ArchivoCredenciales(const QString& carpetaInstalacion);
    // Gives every connection the same user and password.
    void AsignarCredenciales(const db::Credentials& credenciales);
    const db::Credentials& Credenciales() const noexcept { return m_credenciales; }

private:
    db::Credentials m_credenciales;
};
