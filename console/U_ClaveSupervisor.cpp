/*
 * Keeps one password in a row of VARIOS in the administration database: tells whether it is set,
 * checks typed text against it and stores a new one. Definida and Comprobar read in a short
 * transaction of their own, while Grabar reads and writes within a single one. Aceptar and Cambiar
 * add the messages on top. A value that is not in the strong form is compared as text and goes
 * through Grabar once it matched, so later checks are left to TClave.
 */
#include "console/U_ClaveSupervisor.h"

#include "app/U_Clave.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

#include <optional>

namespace {

const QString kClave = QStringLiteral("CLAVESV");

struct TFila {
    QString variab;
    QString contenido;
};

// The row of the setting, whatever the case its key was written in.
std::optional<TFila> Leer(db::Transaction& transaccion) {
    // UPPER is applied to the column alone, so kClave itself must stay in upper case for a row to
    // be found.
    db::Statement q(transaccion.attachment(),
                    QStringLiteral("SELECT VARIAB, CONTENIDO FROM VARIOS WHERE UPPER(VARIAB) = ?"));
    q.bind(kClave);
    q.execute(transaccion);
    std::optional<TFila> fila;
    if (q.next())
        fila = TFila{q.asString(0), q.asString(1)};
    q.close();
    return fila;
}

std::optional<TFila> Leer(const TGlobalC& global) {
    db::Transaction transaccion(global.Datos().BDAdmin, db::Isolation::ReadCommitted, true);
    std::optional<TFila> fila = Leer(transaccion);
    transaccion.commit();
    return fila;
}

} // namespace

namespace UClaveSupervisor {

bool Definida(const TGlobalC& global) {
    const std::optional<TFila> fila = Leer(global);
    return fila && !fila->contenido.isEmpty();
}

bool Comprobar(const TGlobalC& global, const QString& clave) {
    const std::optional<TFila> fila = Leer(global);
    if (!fila || fila->contenido.isEmpty())
        return false;
    if (TClave::EsFuerte(fila->contenido))
        return TClave::Verificar(clave, fila->contenido, std::nullopt, 0);
    if (fila->contenido != clave)
        return false;
    // A value kept in the clear is replaced at its first match.
    Grabar(global, clave);
    return true;
}

bool Aceptar(const TGlobalC& global, bool& supervisor, const QString& clave) {
    supervisor = Comprobar(global, clave);
    if (!supervisor)
        interaction::service().error(QStringLiteral("Password Incorrecto!!!"));
    return supervisor;
}

void Grabar(const TGlobalC& global, const QString& clave) {
    const QString verificador = TClave::Cifrar(clave);
    db::Transaction transaccion(global.Datos().BDAdmin);
    // Read inside the writing transaction, because the result chooses between UPDATE and INSERT.
    const std::optional<TFila> fila = Leer(transaccion);
    db::Statement q(transaccion.attachment(),
                    fila ? QStringLiteral("UPDATE VARIOS SET CONTENIDO = ? WHERE VARIAB = ?")
                         : QStringLiteral("INSERT INTO VARIOS (CONTENIDO, VARIAB) VALUES (?, ?)"));
    // Both statements take the value first and the key second, so one bind serves either. An
    // existing row is addressed by its key as stored: a row "clavesv" is updated under that
    // spelling, as this WHERE has no UPPER.
    q.bind(verificador, fila ? fila->variab : kClave);
    q.execute(transaccion);
    transaccion.commit();
}

bool Cambiar(const TGlobalC& global, const QString& clave, const QString& confirmacion) {
    if (clave != confirmacion) {
        interaction::service().warning(QStringLiteral("La Contraseña de Confirmación no Coincide"));
        return false;
    }
    Grabar(global, clave);
    return true;
}

} // namespace UClaveSupervisor
