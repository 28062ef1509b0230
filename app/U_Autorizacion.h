#pragma once

#include <QString>

class TGlobalC;

// A supervisor's authorisation, on the spot, of an operation the current user may not perform
// alone. The user ADMIN needs nobody; anyone else must have another user log in through the login
// dialog "TPassword", shown with the dialog caption and the frame caption given, its user field
// emptied. Kind "A" lets only ADMIN authorise; any other kind any user holding "XB4" in the
// company database. An authorisation writes the audit row naming both users under the
// authoriser's name. True when authorised; false when the dialog was cancelled or after the
// refusal's message. The calling user is current again when it returns, also when it fails.
// TGlobalI.AutorizarOperacion; kept here so that every posting engine can ask for it.
bool AutorizarOperacion(TGlobalC& global, const QString& tituloDialogo, const QString& tituloMarco,
                        const QString& descripcion, const QString& tipo);
