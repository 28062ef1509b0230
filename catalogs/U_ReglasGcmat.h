#pragma once

#include "app/U_ReglasCatalogo.h"

#include <QVariant>

#include <span>

class TDatosAc;
class TGlobalC;

namespace interaction {
class View;
}

// One code box of the accounting groups' record panel: the column it stands for, the box and its
// picker button, the tab (0 to 2), the caption and the side label beside it, and the box Return
// moves to. `siguiente` empty means save; `otro` is where Return goes when `siguiente` is not
// shown, or, for `porAjuste`, when the inflation-adjustment panels are hidden.
struct TCuentaGcmat {
    const char* columna;
    const char* caja;
    const char* boton;
    int pestana;
    const char* titulo;
    const char* lado;
    const char* siguiente;
    const char* otro = nullptr;
    bool porAjuste = false;
};

// The 72 boxes in the order of the panel: 71 accounts and the purchase concept CONCOMPRAS.
std::span<const TCuentaGcmat> CuentasGcmat();
inline constexpr const char* kConceptoGcmat = "CONCOMPRAS";

// The record rules of the accounting groups (TDatosAc.TGcmat), edited only through the groups
// window, whose code boxes they read: after the code and the description, every account box's code
// becomes its account id and the concept box's its concept id (a blank box empties the column, an
// unknown code is refused), the exclusion memorandum pair is both filled or both empty, and the
// classification is the list's entry. The rest (generic insert, audit rows once the change is
// stored, refused apply and delete, rights and the system row) is the catalogues' own.
class TReglasGcmat : public TReglasCatalogo {
public:
    TReglasGcmat(TDatosAc& datos, TGlobalC& global);

    // Whether a posted entry document ("EN") holds an asset whose balance row of the working month
    // names the group: its inventory accounts then stay as they are.
    bool TieneEntradas(const QVariant& gcmatId) const;

    // The classification list's entries, "1" to "8" in their order.
    static const QStringList& Clasificaciones();
    // The list's entry of a stored classification: 0 for an empty one, -1 for an unknown one.
    static int EntradaClasificacion(const QString& guardada);

protected:
    void ValidarGrabar() override;

private:
    QString Caja(const QString& caja) const;
    // The id of the row of `tabla` whose CODIGO is the box's code; null for a blank box, refused
    // with the message when none is.
    QVariant Id(const TCuentaGcmat& cuenta, const QString& tabla, const QString& id, const QString& mensaje) const;

    TGlobalC& m_global;
};

TConfigCatalogo ConfigGcmat();

// The copy of the current group of TDatosAc.TGcmat as a new group with the code and description
// given: the accounts of the group's own postings are copied, its second-books, impairment,
// sale-income and later accounts left empty. Refused with its warning (the cursor in `cajaCodigo`
// of the view) for an empty code, a code longer than the column, blanks counted, or an empty
// description; a failure of the database is shown with its text. The dataset reads its rows
// again after a copy. Neither a right nor the locked period is checked, and no audit row written.
bool CopiarGrupoContable(TDatosAc& datos, const QString& codigo, const QString& descripcion, interaction::View* vista,
                         const QString& cajaCodigo);

// The rules of the accounting groups, installed once on TDatosAc.TGcmat.
TReglasGcmat& InstalarReglasGcmat(TDatosAc& datos, TGlobalC& global);
