#pragma once
// Messages that the tests of several units expect word for word.

#include <QString>

namespace testsupport {

// The refusal to edit or delete a record another user may be editing.
inline const QString kOtroUsuario = QStringLiteral(
    "Posiblemente otro usuario está editando este registro. Si no es así pulse el botón refrescar antes de editarlo");

} // namespace testsupport
