#pragma once

#include <QString>

#include <optional>

namespace db {
class Attachment;
} // namespace db

// Password verifiers of USUARIOS.CLAVE. The stored form is the self-describing string of a
// salted, slow hash ("$argon2id$..."); older databases hold the weighted-sum verifier as a
// decimal integer, which is accepted once and replaced by the strong form at that login.
namespace TClave {

// The strong verifier of a password (a new random salt every time).
QString Cifrar(const QString& clave);
// Whether a stored verifier is of the strong form.
bool EsFuerte(const QString& verificador);

// The weighted sum of the password's single-byte text: position (from 1) times byte code.
qint64 SumaPonderada(const QString& clave);
// The old verifier: the weighted sum, plus the salt, the user id and the length in bytes when
// the user has a salt.
qint64 VerificadorAntiguo(const QString& clave, std::optional<qint64> sal, int usuid);

// Whether a stored value may be either an old verifier without salt or a password an older version
// kept in the clear: digits only, not of the strong form. Such a value cannot be told apart
// before the password is typed.
bool Ambiguo(const QString& almacenado);

// Whether the password matches the stored verifier of either form. The salt and user id are
// used by the old form only. An empty or non-numeric old verifier counts as 0. Without a salt, an
// ambiguous stored value also matches the password equal to it.
bool Verificar(const QString& clave, const QString& almacenado, std::optional<qint64> sal, int usuid);

// The salt row "NV" + user id of the company database, when there is one holding a number.
std::optional<qint64> LeerSal(db::Attachment& empresa, int usuid);

// Stores the strong verifier of the password for the user.
void AsignarClave(db::Attachment& empresa, int usuid, const QString& clave);
// The first password of ADMIN: stores its verifier; false when the company has no ADMIN.
bool AsignarClaveAdmin(db::Attachment& empresa, const QString& clave);

} // namespace TClave
