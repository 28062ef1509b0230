#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <vector>

class TGlobalC;
class TMotorCompras;
class TMotorContable;

// The company settings the session holds copies of: the entity's identity, the cost centres and
// administrative areas of the state module, the additional purchase costs of the posting engine
// and the purchase options and accounts of the purchase engine. The company opening fills the
// copies from VARIOS and the general configuration puts into them what it has saved, both through
// the one mapping below.
struct TCopiasSesion {
    TGlobalC& global;
    TMotorContable& contable;
    TMotorCompras& compras;
};

// One setting and its copy: how the stored value goes into the copy, and the copy read back in
// its stored form ("S"/"N" for a flag).
struct TCopiaSesion {
    QString clave;
    void (*poner)(TCopiasSesion& copias, const QString& valor);
    QString (*leer)(const TCopiasSesion& copias);
};

// Every setting with a session copy.
const std::vector<TCopiaSesion>& CopiasSesion();

// Fills every copy from VARIOS.
void CargarCopias(TCopiasSesion& copias);
// Puts the values just saved (key, stored value) into their copies; keys without a copy are
// passed over.
void PonerCopias(TCopiasSesion& copias, const QList<QPair<QString, QString>>& guardados);
// The copy of the setting in its stored form; empty for a key without a copy.
QString LeerCopia(const TCopiasSesion& copias, const QString& clave);
