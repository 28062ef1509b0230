#pragma once
// The arithmetic of the reclassification voucher between accounting groups ("CC" "RE…", kind
// "R"): which account kinds an asset moves, from which account of the origin group to which of
// the destination group, on which side and for how much. No database here: the voucher routine
// reads the groups and the assets once and writes the pairs this builds.

#include "posting/U_ReglasComprobante.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <vector>

// The group accounts of one accounting group by GCMAT column (upper case), as company chart ids;
// a column the group leaves empty is absent.
struct TGrupoReclasificacion {
    QString codigo;
    std::map<QString, int> cuentas;
    int Cuenta(const QString& columna) const;
};

// What the voucher needs of one asset, read from its balance row of the working month and year,
// its card and its posted valuation lines.
struct TActivoReclasificacion {
    int matId = 0;
    QString codigo;
    bool conServicio = true;        // the balance row has a service
    bool bodegaPrincipal = false;   // that service is the main warehouse
    bool fueraDeServicio = false;   // excluded or written off before the last day of the working month
    QString leasing;                // the row's tenure mark, trimmed
    bool iniciaEnAnoTrabajo = true; // its start year is the working year (or empty)
    QString terId;                  // the third party of its lines
    double valorComp = 0;           // VALORCOMP
    double depreciacion = 0;        // DEPRECIACION + SADEPRECIACION
    double valorizaciones = 0;      // posted valuation lines, positive, not improvements
    double desvalorizaciones = 0;   // the same, negative
    double mejoras = 0;             // improvements, positive
    double disminucionesMejora = 0; // improvements, negative
    double aumentoInicial = 0;      // MATERIAL.AUMENTO
    double disminucionInicial = 0;  // MATERIAL.DISMINUCION
};

// The account kinds: number, GCMAT column, label of the descriptions, the origin group's side
// (the destination takes the other), what their amount is, and the names a missing account's
// warning gives it. Filled by field name only.
enum class TMontoReclasificacion { Compra, Depreciacion, Valorizacion, Desvalorizacion, Mejora, DisminucionMejora };
struct TTipoCuentaReclasificacion {
    TPorNombre porNombre{};
    int numero = 0;
    const char* columna = nullptr; // none for kind 1, whose inventory column depends on the service
    const char* etiqueta = nullptr;
    bool origenDebito = false;
    TMontoReclasificacion monto = TMontoReclasificacion::Compra;
    // What follows "Debe Configurar la cuenta " in the warning of the group that lacks the account,
    // the origin's and the destination's, up to the group's code; none for kind 1, passed over in
    // silence.
    const char* faltaOrigen = nullptr;
    const char* faltaDestino = nullptr;
};
const std::vector<TTipoCuentaReclasificacion>& TiposCuentaReclasificacion();

// One pair of the voucher: the amount (not zero, as its absolute value) leaves the origin group's
// account of the kind for the destination group's, the origin on the kind's side and the
// destination on the other. As a row of the voucher's table it names the account of the
// document's origin group ("ORIGENGC") or destination group ("DESTINOGC"), as company chart ids.
struct TParReclasificacion {
    TPorNombre porNombre{};
    const TTipoCuentaReclasificacion* tipo = nullptr;
    int cuentaOrigen = 0;
    int cuentaDestino = 0;
    double monto = 0;
    QString terId;
    QString obs;

    QVariant Cuenta(const char* grupo) const;
    QString Grupo() const { return {}; }
};

// The pairs of the voucher and the warnings-file lines of the missing accounts.
struct TBufferReclasificacion {
    std::vector<TParReclasificacion> pares;
    QStringList advertencias;
};

// The kinds as the two groups of a document hold them, found once per voucher: each kind's account
// in the origin and in the destination group (kind 1's by the asset's place, CTA_INV or the main
// warehouse's CTA_INV_BO), the warning of the group that lacks it and its lines' description.
class TReclasificacionGrupos {
public:
    TReclasificacionGrupos(const TGrupoReclasificacion& destino, const TGrupoReclasificacion& origen);
    // The pairs of one asset: nothing for an asset excluded or written off; the kinds of its tenure
    // (none: 1 to 13, "L"/"EL": 23 to 25, "C"/"EC": 26 to 28, any other mark none), each kind's
    // pairs when both groups hold its account, else the warnings line naming the group that lacks
    // it (kind 1 passed over in silence). True when an account is missing.
    bool Pares(const TActivoReclasificacion& activo, TBufferReclasificacion& buffer) const;

private:
    struct TCuentasTipo {
        const TTipoCuentaReclasificacion* tipo = nullptr;
        int origen[2] = {};  // [1]: in the main warehouse
        int destino[2] = {}; // the same
        QString faltante[2]; // the warning, by the same place
        QString obs;         // the description before the asset's code
    };
    std::vector<TCuentasTipo> m_tipos;
};
