#pragma once

#include "documents/U_ReglasVentana.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class TDatosAc;
class TGLobalAC;
class TGlobalC;

// The navigator actions the count window guards: those of the document windows.
using TAccionInvFisico = TAccionDocumento;

// A code and its name, as the count window's boxes and labels show them.
struct TCodigoNombre {
    QString codigo;
    QString nombre;
};

// The decisions of the count window TfrmInvFisico, without widgets: its lists of every count and
// of the lines in the order they were entered, its searches, the guards of its navigators, a new
// count's number, what its boxes resolve and show, and posting and reversal with the stored state
// read again first. Each refusal shows its message through the interaction service and answers
// false.
class TReglasVentanaInvFisico {
public:
    // The header search fields in the order of the window's list: "Número", "Bodega", "Fecha".
    enum Campo { Numero = 0, Bodega = 1, Fecha = 2 };

    TReglasVentanaInvFisico(TGlobalC& global, TDatosAc& datos, TGLobalAC& motor);

    // The window's creation: the lines in the order of entry, every count of every period by number
    // and date.
    void Abrir();
    // The search field chosen: the counts ordered by its column, which the searches then use.
    void Ordenar(int campo);
    const QString& ColumnaBusqueda() const noexcept { return m_columna; }

    // The navigators' guards: the rights "231" (insert), "232" (edit, and any line insert or edit)
    // and "234" (delete); a posted count refuses every change of itself and its lines.
    bool PermiteCabecera(TAccionInvFisico accion) const;
    bool PermiteLinea(TAccionInvFisico accion) const;
    // The right "236" of the list's pop-up menu.
    bool PermiteMenu() const;
    // The number a new count proposes: the next of "IF" with the prefix "00".
    QString NumeroNuevo() const;

    // The service of the code typed: its name, and its responsible third party (NIT and name; empty
    // when it has none); none for an unknown code.
    struct TServicioLeido {
        QString nombre;
        TCodigoNombre responsable;
    };
    std::optional<TServicioLeido> Servicio(const QString& codigo) const;
    // The name of the third party of that NIT; empty when none.
    QString NombreTercero(const QString& nit) const;
    // The code and name of the service, third party or asset of the current count's or line's id;
    // empty for a null id or none found.
    TCodigoNombre ServicioDeId(const QVariant& servicioId) const;
    TCodigoNombre TerceroDeId(const QVariant& terId) const;
    TCodigoNombre ArticuloDeId(const QVariant& matId) const;
    // What the asset box's text names: an asset code as it stands; while the line is changed, a
    // barcode, or a barcode left-padded with "0" to 13 characters, gives its asset's code. None
    // when nothing matches.
    std::optional<TCodigoNombre> Articulo(const QString& texto, bool editando) const;

    // The header search of the text in the field: "*" lists every count; "Número" and "Bodega" the
    // counts whose number or service code begins with the text; "Fecha" the counts of that date, a
    // day alone completed with the working month and the fiscal year. False when a text other than
    // "*" finds none ("Inv. Físico no Encontrado!!!", the previous list back) or is no date.
    bool Buscar(int campo, const QString& texto);
    // The ids of the current count's lines whose asset code begins with the text, or (`nombre`)
    // whose asset's long description holds it, in the lines' order.
    std::vector<int> BuscarLineas(bool nombre, const QString& texto) const;

    // "Asentar (F2)" and "Reversar (F3)": the right "237" or "238"; the stored posting date read
    // again (a count already in the state asked, or changed meanwhile by another user, reported and
    // the list refreshed); then the engine's posting or reversal and the list refreshed. True when
    // the count was posted or reversed.
    bool Asentar(bool asentar);

private:
    void Consultar(const QString& condicion, const QVariantList& valores);
    bool Asentada() const;
    bool HayCabecera() const;

    TGlobalC& m_global;
    TDatosAc& m_datos;
    TGLobalAC& m_motor;
    int m_campo = Numero;
    QString m_columna = QStringLiteral("NUMERO");
};
