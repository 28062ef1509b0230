#pragma once

#include "app/U_ReglasCatalogo.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

class TContextoReglas;
class TDatosC;

namespace data {
class ClientDataSet;
struct UpdateError;
} // namespace data
namespace interaction {
class View;
}

struct TCajaTercero;

// What the third-party window gives the rules of TTerceros: its boxes and pages (the code boxes
// are not bound to the record), the refill of the code boxes from the current row, and the return
// of the focus to the window.
struct TVentanaTerceros {
    interaction::View* Vista = nullptr;
    std::function<void()> Act_TerLookup;
    std::function<void()> Enfocar;
};

// The record rules of the third parties (TERCEROS), installed on the connections module's shared
// dataset TTerceros as they are created; audit rows and settings go through the context. The rules
// read the boxes of the window through VentanaTerceros.
class TReglasTerceros {
public:
    // Declares the dataset's fields and binds its events.
    TReglasTerceros(TDatosC& datos, TContextoReglas& contexto);
    TReglasTerceros(const TReglasTerceros&) = delete;
    TReglasTerceros& operator=(const TReglasTerceros&) = delete;

    TVentanaTerceros VentanaTerceros;

    // The rows the third-party window starts with: the third party whose id is 1.
    void AbrirTercerosInicial();
    // The reopenings a picker of third parties asks for, ordered by NIT: the employees (TIPOT
    // "E"), the third parties of any other type or of none, or all of them.
    enum class TTercerosOfrecidos { Empleados, Otros, Todos };
    void AbrirTerceros(TTercerosOfrecidos ofrecidos);
    // The search of the third-party window: the rows whose column (NIT, NITTRI or NOMBRE) begins
    // with the text ('%' matches any run of characters, "*" alone every row), ordered by it. False
    // when none does: the rows shown before come back.
    bool BuscarTerceros(const QString& columna, const QString& texto);
    // Before a navigator action of the third-party window: the system row "00" is not deleted,
    // and inserts, edits and deletes need their rights. Throws data::Abort after the message.
    void TTercerosAntesDeAccion(TReglasCatalogo::Accion accion) const;
    // Whether the current third party is the system's own "00", whose code is not edited.
    bool TerceroSistema() const;
    void TTercerosNewRecord(data::ClientDataSet& ds);
    void TTercerosCalcFields(data::ClientDataSet& ds);
    void TTercerosBeforePost(data::ClientDataSet& ds);
    void TTercerosAfterPost(data::ClientDataSet& ds);
    void TTercerosBeforeDelete(data::ClientDataSet& ds);
    void TTercerosAfterDelete(data::ClientDataSet& ds);
    void TTercerosUpdateError(data::ClientDataSet& ds, data::UpdateError& e);
    // The name of a kind of identification document ("C" CEDULA, "N" NIT, "T" TARJETA,
    // "E" EXTRANJERIA; empty for any other) and the kind of a name.
    static QString TipoDocumento(const QString& tipo);
    static QString TipoDocumentoDe(const QString& nombre);

private:
    void ReabrirTerceros(const QString& consulta, const QVariantList& parametros = {});

    TDatosC& m_datos;
    TContextoReglas* m_contextoTerceros;
    QString m_nitBorrado;
    // Refuses the save: the message, the page turned and the cursor put in the box.
    [[noreturn]] void RechazarTercero(const QString& mensaje, const QString& caja, const QString& pagina = {},
                                      bool informacion = false);
    // The id of the code typed in a box; refused with the box's message when no row holds it.
    QVariant IdTercero(const TCajaTercero& caja);
    bool TerceroConInventario(const QVariant& terId);
};
