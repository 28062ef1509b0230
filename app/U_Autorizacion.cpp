/*
 * Has a second user log in over the current one and decides whether that user may approve an
 * operation. The shared state is the current user held in TGlobalC: it is saved, replaced by the
 * login's answer, used for the permission check and the audit row, and put back by a guard on
 * every way out. The order matters, because the permission and the audit row must both see the
 * authoriser as the current user.
 */
#include "app/U_Autorizacion.h"

#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"

namespace {

// Compared with case: "admin" is not this user.
const QString kAdmin = QStringLiteral("ADMIN");

// Puts the calling user back when the authorisation ends, however it ends.
class UsuarioGuardado {
public:
    // Copies the id and the name, since the originals are overwritten while the guard lives. It
    // keeps a reference to the state module, which must outlive it.
    explicit UsuarioGuardado(TGlobalC& global)
        : m_global(global), m_id(global.UsuarioId), m_nombre(global.UsuarioNombre) {}
    ~UsuarioGuardado() {
        m_global.UsuarioId = m_id;
        m_global.UsuarioNombre = m_nombre;
    }
    UsuarioGuardado(const UsuarioGuardado&) = delete;
    UsuarioGuardado& operator=(const UsuarioGuardado&) = delete;

    const QString& Nombre() const noexcept { return m_nombre; }

private:
    TGlobalC& m_global;
    QString m_id;
    QString m_nombre;
};

} // namespace

bool AutorizarOperacion(TGlobalC& global, const QString& tituloDialogo, const QString& tituloMarco,
                        const QString& descripcion, const QString& tipo) {
    if (global.UsuarioNombre == kAdmin)
        return true;
    // Must stand before the id is cleared, or the guard would save and later restore an empty id.
    const UsuarioGuardado llamador(global);
    global.UsuarioId.clear();
    interaction::Service& ui = interaction::service();
    const interaction::ModalResult r =
        ui.showModal(QStringLiteral("TPassword"), {{QStringLiteral("titulo"), tituloDialogo},
                                                   {QStringLiteral("marco"), tituloMarco},
                                                   {QStringLiteral("usuarioLibre"), true}});
    // The dialog makes the user it accepts the current one, and says so in its values.
    if (r.accepted) {
        global.UsuarioId = r.values.value(QStringLiteral("usuarioId")).toString();
        global.UsuarioNombre = r.values.value(QStringLiteral("usuarioNombre")).toString();
    }
    // The id was emptied before the dialog, so an accepted login that brings no id is refused here
    // just like a cancelled one.
    if (!r.accepted || global.UsuarioId.isEmpty())
        return false;
    // Kind "A" adds a condition and replaces none: ADMIN logging in here still goes through the
    // "XB4" check below.
    if (tipo == u"A" && global.UsuarioNombre != kAdmin) {
        ui.warning(QStringLiteral("Opción válida solo para Usuario ADMIN"));
        return false;
    }
    if (!global.ConsultaPermiso(QStringLiteral("XB4"))) {
        ui.error(QStringLiteral("El usuario no tiene permiso para ") + descripcion);
        return false;
    }
    // Written before the guard goes, so GrabarLog signs the row with the authoriser's name; the
    // caller's name has to come from the guard's copy.
    global.GrabarLog(QStringLiteral("000"), QStringLiteral("Usuario ") + llamador.Nombre() +
                                                QStringLiteral(" autorizado por ") + global.UsuarioNombre +
                                                QStringLiteral(" para realizar operacion siguiente"));
    return true;
}
