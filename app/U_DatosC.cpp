#include "app/U_DatosC.h"

#include <QDir>

namespace {
// Values of an installation that has no connection settings file of its own.
const db::Credentials kCredencialesPredeterminadas{QStringLiteral("vrcvhx"), QStringLiteral("vondrilea")};
} // namespace

TDatosC::TDatosC() { AsignarCredenciales(kCredencialesPredeterminadas); }

QString TDatosC::ArchivoCredenciales(const QString& carpetaInstalacion) {
    return QDir(carpetaInstalacion).filePath(QStringLiteral("CLAVEBD.inf"));
}

db::Credentials TDatosC::CredencialesInstalacion(const QString& carpetaInstalacion) {
    return db::Credentials::read(ArchivoCredenciales(carpetaInstalacion), kCredencialesPredeterminadas);
}

void TDatosC::AsignarCredenciales(const db::Credentials& credenciales) {
    m_credenciales = credenciales;
    for (db::Attachment* a : {&BDAdmin, &BDActual, &BDLog, &BDContable, &BDLogCont, &BDAnterior})
        a->setCredentials(credenciales);
}
