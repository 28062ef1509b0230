#pragma once

#include <QString>
#include <QStringView>

#include <exception>

namespace data {

// The message a refused change shows when another user changed the row first.
inline constexpr QStringView kDatosModificados = u"Los datos han sido modificados por otro usuario";
// The message a catalogue shows when the database refused a change another user may be making.
inline constexpr QStringView kOtroUsuarioEditando =
    u"Posiblemente otro usuario está editando este registro. Si no es así pulse el botón refrescar antes de editarlo";
// Follows the entity's name when a delete is refused because the row is still referenced
// ("Cuenta tiene movimiento. No se puede Eliminar!!!").
inline constexpr QStringView kTieneMovimiento = u" tiene movimiento. No se puede Eliminar!!!";

// Thrown by an event handler to stop the dataset operation silently; the dataset stays as it was.
// Catch points ignore it: the handler that threw it has already told the user why.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "operación cancelada"; }
};

// Why the database refused a change being applied.
enum class Refusal {
    Conflict,        // another user changed or deleted the row first (or holds it locked)
    StillReferenced, // a delete refused by a foreign key: the row still has movements
    Duplicate,       // a unique key or index refused the values
    Other,
};

// Which change was being applied.
enum class Change { Insert, Update, Delete };

// What the update-error event receives. The handler may clear `refresh` to keep the dataset's
// rows as they are (some rules do not refresh after a refusal).
struct UpdateError {
    Change change;
    Refusal refusal;
    QString message; // the text for the user (empty for a row no longer found)
    bool refresh;
    QString constraint = {}; // the key or index that refused the values, as the database names it
};

// Thrown by post() and remove() after a refused apply, once the update-error event has run and the
// pending change has been cancelled. It is an Abort, so a catch point that ignores aborts stays
// silent; an owner that shows the message itself catches this type.
class ApplyRefused : public Abort {
public:
    ApplyRefused(Change change, Refusal refusal, QString message)
        : m_change(change), m_refusal(refusal), m_message(std::move(message)) {}
    const char* what() const noexcept override { return "cambio rechazado por la base de datos"; }
    Change change() const noexcept { return m_change; }
    Refusal refusal() const noexcept { return m_refusal; }
    bool isConflict() const noexcept { return m_refusal == Refusal::Conflict; }
    bool isStillReferenced() const noexcept { return m_refusal == Refusal::StillReferenced; }
    const QString& message() const noexcept { return m_message; }

private:
    Change m_change;
    Refusal m_refusal;
    QString m_message;
};

} // namespace data
