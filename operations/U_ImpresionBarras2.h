#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class TGlobalC;
namespace db {
class Statement;
}

// The print run of the thermal label dialog (TRepBarras2): the assets of a code range, one job of
// printer commands per label row written into the command file FteRep.txt and delivered to the
// printer. The Zebra GK420t gets a fixed EPL layout whose labels flow across assets, sent as raw
// jobs; the 2742, 2844 and 3842 a configurable EPL layout, the 2844-Z, Stripe S600 and S4M a ZPL
// one, both copied to the text printer's port or share. Positions are printer dots (8 a
// millimetre, 12 on the 3842) from the label's top left corner.

// The printer models, in the order of the dialog's list.
enum class TModeloZebra { Z2742, Z2844, Z2844Z, StripeS600, Z3842, S4M, GK420t };
inline const QStringList ModelosZebra{QStringLiteral("Zebra 2742"),   QStringLiteral("Zebra 2844"),
                                      QStringLiteral("Zebra 2844-Z"), QStringLiteral("Zebra Stripe S600"),
                                      QStringLiteral("Zebra 3842"),   QStringLiteral("Zebra S4M"),
                                      QStringLiteral("Zebra GK420t")};
// The barcode kinds of the ZPL models, in the order of the dialog's list.
inline const QStringList CodigosBarrasZebra{QStringLiteral("EAN-13"), QStringLiteral("BC"),
                                            QStringLiteral("BC Condensado")};

// The dialog's fifteen label settings, company-wide rows of VARIOS, in the order of the
// configuration file's line.
enum TAjusteBarras2 {
    AnchoEtiq,
    AltoEtiq,
    MargeIzq,
    EntreEtiq,
    MargeInf,
    EtiqLinea,
    Fuente,
    Impresora,
    CodBar,
    CarAlto,
    CarMargIzq,
    TipEtiqueta,
    SinCodBar,
    ModuloCodBar,
    RadioCodBar,
    NumAjustesBarras2
};
using TAjustesBarras2 = std::array<QString, NumAjustesBarras2>;
// The setting's key in VARIOS.
QString ClaveAjusteBarras2(TAjusteBarras2 ajuste);
TAjustesBarras2 LeerAjustesBarras2(const TGlobalC& global);
// Saving what the dialog holds: each geometry value is checked not to be empty and stored once it
// passed (a failed check shows its warning and stops, what was stored before it staying); the
// model and kind; the cardboard values only with the cardboard box ticked (else "N" alone); the
// no-barcode box, module and ratio trimmed. False when a check stopped it.
bool GuardarAjustesBarras2(const TGlobalC& global, const TAjustesBarras2& valores);
// The configuration file's line: every value followed by a comma.
QString LineaConfiguracionBarras2(const TAjustesBarras2& valores);
// The line of the settings as stored written into the file chosen (".txt" added to a name without
// a dot, a bare name taken in the installation folder), replacing it; false after "No se puede
// Crear el Archivo " and the name when it cannot be created.
bool GrabarArchivoBarras2(const TGlobalC& global, const QString& nombre);
// The values of a configuration file's first line in file order: a value counts only when a comma
// follows it, the missing ones empty. Nothing, after its message, when the file cannot be read.
std::optional<TAjustesBarras2> LeerArchivoBarras2(const TGlobalC& global, const QString& nombre);
// A list's item index as stored (0 when empty or outside the list's `items`); nothing, after
// "<campo>: '<texto>' no es un valor entero válido", for a text that is no whole number.
std::optional<int> IndiceBarras2(const char* campo, const QString& texto, int items);

// What the dialog holds when "&Imprimir" is pressed, each edit as typed.
struct TEdicionesBarras2 {
    QString codIni;
    QString codFin = QStringLiteral("ZZ");
    bool codigoBarras = false; // "Código de Barras": the asset's CODBARRAS, else its CODIGO
    QString fecha;
    QString cantidad = QStringLiteral("1");
    bool descripcion = false;
    bool nomEmp = false;
    bool nitEmp = false;
    bool codServ = false;
    bool nomServ = false;
    bool codUbi = false;
    bool nomUbi = false;
    QString ancho, alto, margenIzq, entretiq, margenInf, fuente, etiqLinea;
    bool carton = false;
    QString carAlto, carMargIzq;
    bool sinCodBar = false;
    int modelo = 0;
    int codBar = 0;
    QString modulo, radio;
};

// One asset of the selection as its labels print it.
struct TArticuloEtiqueta {
    QString codigo; // the code the barcode carries
    QString nombre;
    QString codServi, nomServi, codUbica, nomUbica;
};

// The run's values, read once from the edits and the company's settings.
struct TValoresBarras2 {
    TModeloZebra modelo = TModeloZebra::Z2742;
    int cantidad = 0; // labels per asset
    bool cantidadVacia = false;
    int porLinea = 1; // labels per row
    int ancho = 0, alto = 0, margenIzq = 0, entretiq = 1, margenInf = 1, fuente = 1;
    QString fecha;
    QString empresa, nit; // the NIT line carries the date when one is given
    QString letra = QStringLiteral("E"), modulo = QStringLiteral("2"), radio = QStringLiteral("3.1");
    bool descripcion = false, nomEmp = false, nitEmp = false, codServ = false, nomServ = false, codUbi = false,
         nomUbi = false;
    bool carton = false;
    bool sinCodBar = false;
    QString fechaTal;      // the date edit as typed, for the cardboard labels
    int margenCarton = 24; // dots
    int altoCarton = 0;    // dots added to the cardboard labels' text heights
};

// The GK420t's pre-check: every empty edit among quantity, width, height, left margin, gap, bottom
// margin, font and labels per row gets its suggested value; true, after the warning "Uno o Mas
// Parametros no Diligenciados se les ha Sugerido Valores por Defecto.", when one was empty.
bool SugerirValoresGK420t(TEdicionesBarras2& ediciones);

// The run's values, with the company's name (GAF_EMPRESA) and tax number (GAF_NITEMP). Nothing
// when an edit that must hold a whole number does not, after "'<texto>' no es un valor entero
// válido", or when labels per row (or, on the GK420t, per asset) is below 1, after its message.
std::optional<TValoresBarras2> ValoresBarras2(const TEdicionesBarras2& ediciones, const QString& empresa,
                                              const QString& nit);

// The condition of a code range on `columna`, its values appended to `parametros`: equal to the
// first code when both are equal; none (empty) for an empty first code with "ZZ"; else between the
// two, both included.
QString CondicionCodigos(const QString& columna, const QString& ini, const QString& fin, QVariantList& parametros);
// Runs a label selection with its parameters in order, in a read-only transaction of the company
// database, handing each row to `fila`.
void LeerFilas(TGlobalC& global, const QString& sql, const QVariantList& parametros,
               const std::function<void(const db::Statement&)>& fila);

// The assets of the code range with a balance row in the working month (month "00" read as "01",
// "13" as "12") and a service, with the location of that row when it has one, by code.
std::vector<TArticuloEtiqueta> SeleccionBarras2(TGlobalC& global, const QString& codIni, const QString& codFin,
                                                bool codigoBarras);

// The jobs of each layout, each a list of command lines.
using TTrabajoEtiquetas = QStringList;
// GK420t: rows of n labels flowing from one asset to the next, c labels each; none without assets.
std::vector<TTrabajoEtiquetas> TrabajosGK420t(const TValoresBarras2& v,
                                              const std::vector<TArticuloEtiqueta>& articulos);
// 2742, 2844, 3842 (EPL) and 2844-Z, Stripe S600, S4M (ZPL): per asset the full rows (EPL one job
// printed that many times, ZPL one job a row), then the partial row; with the cardboard box ticked,
// one row an asset.
std::vector<TTrabajoEtiquetas> TrabajosConfigurables(const TValoresBarras2& v,
                                                     const std::vector<TArticuloEtiqueta>& articulos);
// The cardboard labels of the Stripe S600 and S4M: one job a label, c labels an asset (one when
// the quantity is empty).
std::vector<TTrabajoEtiquetas> TrabajosCarton(const TValoresBarras2& v,
                                              const std::vector<TArticuloEtiqueta>& articulos);

// What the run asks of its dialog.
struct TDialogoBarras2 {
    std::function<void(bool visible)> mostrar; // hidden while the jobs go out, shown after
    std::function<void()> enfocarImprimir;     // after the GK420t's suggestions
};

// The dialog hidden for the length of a run, shown again at its end, also on a failure.
class TDialogoOculto {
public:
    explicit TDialogoOculto(const TDialogoBarras2& dialogo);
    ~TDialogoOculto();
    TDialogoOculto(const TDialogoOculto&) = delete;
    TDialogoOculto& operator=(const TDialogoOculto&) = delete;

private:
    const TDialogoBarras2& m_dialogo;
};

// Writes each job into the command file and delivers it, as a raw job or a copy to the text
// printer's port or share; false when the file could not be opened or read back, which stops the run.
bool EntregarTrabajos(TGlobalC& global, const std::vector<TTrabajoEtiquetas>& trabajos, bool crudo);

// "&Imprimir": the whole run. The GK420t's suggestions are written into `ediciones` for the
// dialog to show.
void ImprimirBarras2(TGlobalC& global, TEdicionesBarras2& ediciones, const TDialogoBarras2& dialogo);
