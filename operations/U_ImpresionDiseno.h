#pragma once

#include "operations/U_ImpresionBarras2.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class TGlobalC;

// The second label designer (TDisenoEtiquetas): a thermal label whose elements (barcode, two name
// lines, four additional asset fields, two fixed texts) sit at positions given in whole
// millimetres, its settings (rows "GDE2_..." of VARIOS), the checks of its positions and fonts,
// the on-screen preview at 10 pixels a millimetre and the print run, one raw job of ZPL or EPL
// commands per label row at 8 printer dots a millimetre.

// The elements in the order they are checked, previewed and printed.
enum TElementoDiseno {
    ElemBarras,
    ElemNombre1,
    ElemNombre2,
    ElemAdi1,
    ElemAdi2,
    ElemAdi3,
    ElemAdi4,
    ElemFijo1,
    ElemFijo2,
    NumElementosDiseno
};

// The controls of an element, by object name, and its tick box's caption.
struct TNombresElemento {
    const char* marca;
    const char* fila;
    const char* columna;
    const char* titulo;
};
const TNombresElemento& NombresElemento(int elemento);
// The font edit an element prints with: "EdFuenteCod", "EdFuenteNom", "EdFuenteAdi" or "EdFuenteFij".
QString FuenteElemento(int elemento);

// The items of the lists, in their order.
const QStringList& AlturasDiseno();     // CmbAltura
const QStringList& AnchurasDiseno();    // CmbAnchura
const QStringList& TiposCodigoDiseno(); // CmbTipoCodigo
const QStringList& CamposAdicionales(); // CmbAdi1 to CmbAdi4, the first item empty

struct TPosicionDiseno {
    bool marcado = false;
    QString fila;    // "Vertical", from the top
    QString columna; // "Horizontal", from the left
};

// What the dialog holds, each edit as typed, each list as its item index.
struct TDisenoEtiqueta {
    QString servIni, servFin = QStringLiteral("ZZ");
    QString artIni, artFin = QStringLiteral("ZZ");
    QString cantidad = QStringLiteral("1");
    bool epl = false;
    QString ancho, alto, margenIzq, entretiq, etiqLinea;
    std::array<TPosicionDiseno, NumElementosDiseno> elementos;
    int altura = 1, anchura = 1, tipoCodigo = 0; // "Medio (10mm)", "Medio", "Artículo"
    QString caracteres;
    std::array<int, 4> adicional{};
    std::array<QString, 2> fijo;
    QString fuenteCod, fuenteAdi, fuenteNom, fuenteFij;

    QString& fuente(int elemento);
};

// The 49 settings written in their order; ticks "S" or "N", lists their item index, edits as typed.
void GuardaParametrizacion(const TGlobalC& global, const TDisenoEtiqueta& d);
// Every control from its setting: a missing key leaves its edit empty and its box unticked, a list
// keeps its choice when the stored index does not apply; ZPL unless GDE2_CHKEPL is "S".
void RetornaParametrizacion(const TGlobalC& global, TDisenoEtiqueta& d);
// The keys in the order they are written.
QStringList ClavesDiseno();

// The field checks: empty fonts become "30"; then, stopping at the first failure after its
// message, the fonts' whole numbers and each ticked element's characters (the name lines) and
// position. The object name of the edit at fault; nothing when all passed.
std::optional<QString> ValidaCamposSegunChecks(TDisenoEtiqueta& d);

// One element of the preview, in pixels of the label box: a text label at its place with its size
// in points, or the barcode picture with its size.
struct TElementoVista {
    QString nombre; // object name: "CodBarras", "LBLcodigo", "LBLnombre1" ...
    QRect caja;     // a text label's width and height are its text's
    int puntos = 0;
    QString texto;
};
struct TVistaDiseno {
    bool etiqueta = false; // the label box is drawn
    QRect caja;            // in pixels of the preview area
    std::vector<TElementoVista> elementos;
    std::optional<QString> foco; // the edit focused after the last message
};
// The preview's centre in the preview area and its pixels a millimetre.
inline constexpr int kCentroVistaX = 310, kCentroVistaY = 273, kPixelesMm = 10;
// The preview: the label's size and left margin checked, the field checks run, then the ticked
// elements placed until a value they need is missing.
TVistaDiseno VistaDiseno(TDisenoEtiqueta& d);
// A preview font size in points for a font edit's value.
int PuntosVista(int fuente);

// The service condition of the asset pickers and of the print: equal to the first service when both
// are equal, else not below the first when given and not above the last when it is not "ZZ". An
// empty code sets no bound.
struct TCondicionServicio {
    QString igual, desde, hasta;
};
TCondicionServicio CondicionServicio(const QString& servIni, const QString& servFin);
// The asset card's arguments carrying the condition.
QVariantMap ArgumentosServicio(const TCondicionServicio& c);

// One asset of the print's selection.
struct TArticuloDiseno {
    QString codigo, codBarras, material;
    std::array<QString, 7> adicionales; // in the order of the additional fields' list, past its empty item
};
// The assets of the code and service ranges, with the working month's balance row, its location
// and service and the asset's group, all left-joined; by code.
std::vector<TArticuloDiseno> SeleccionDiseno(TGlobalC& global, const TDisenoEtiqueta& d);

// The run's measures once checked: copies, labels a row, label width and height, gap (millimetres).
struct TMedidasDiseno {
    int copias = 1, porLinea = 1, ancho = 0, alto = 0, entretiq = 0;
};
// The checks of copies, labels a row, the EPL size and the multi-label width and gap, then the
// field checks: the measures, or the object name of the edit at fault after its message. Empty
// copies and labels a row become "1".
struct TRevisionDiseno {
    std::optional<TMedidasDiseno> medidas;
    QString foco;
};
TRevisionDiseno RevisarDiseno(TDisenoEtiqueta& d);
// The jobs of the checked design: one per row of labels, the labels flowing across assets c copies
// each; none without assets.
std::vector<TTrabajoEtiquetas> TrabajosDiseno(const TDisenoEtiqueta& d, const TMedidasDiseno& m,
                                              const std::vector<TArticuloDiseno>& articulos);
// "&Imprimir": checks, selection, the jobs sent raw to the text printer with the dialog hidden.
// The object name of the edit to focus when a check stopped the run.
std::optional<QString> ImprimirDiseno(TGlobalC& global, TDisenoEtiqueta& d, const TDialogoBarras2& dialogo);

// The printer help's text.
QString AyudaImpresorasDiseno();
