#pragma once

#include <QString>

#include <functional>
#include <optional>

class TGlobalC;

namespace data {
class ClientDataSet;
}
namespace interaction {
class View;
}

// What the users window gives the rules of TDatos.TUsuarios: its boxes ("EdCampo1",
// "EdDescripcion"), the state of its box "Inactivo" and the reading of that box again.
struct TVentanaUsuarios {
    interaction::View* Vista = nullptr;
    std::function<bool()> Inactivo;
    std::function<void()> LeerInactivo;
};

// The record rules of the company's users: the checks of a save, the new user stored with its
// mark of a user created here, the change of a user, the deletion with the user's rights and
// permitted groups and warehouses, the copy of a user with its rights, and the audit rows.
class TReglasUsuarios {
public:
    TReglasUsuarios(TGlobalC& global, data::ClientDataSet& usuarios, TVentanaUsuarios& ventana);
    TReglasUsuarios(const TReglasUsuarios&) = delete;
    TReglasUsuarios& operator=(const TReglasUsuarios&) = delete;

    // Whether the user is inactive, as stored; empty when it cannot be read.
    std::optional<bool> Inactivo(const QVariant& usuid) const;

    // Whether the current user's rights may be edited: not ADMIN's, which gets its warning.
    bool PermisosEditables() const;

    // A new user named `nombre` (trimmed texts) with the rights of user `fuente` and, when
    // `clave` is not empty, that password. The mark of a user created here is stored even when
    // the user could not be created. True when it was.
    bool Copiar(int fuente, const QString& nombre, const QString& descripcion, const QString& clave);

private:
    void AntesDeGrabar();
    void Insertar(const QString& nombre, const QString& descripcion, const QString& inactivo);
    void AntesDeBorrar();
    void Releer();

    TGlobalC& m_global;
    data::ClientDataSet& m_usuarios;
    TVentanaUsuarios& m_ventana;
};
