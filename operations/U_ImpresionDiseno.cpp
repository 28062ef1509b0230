/*
 * Turns a thermal label design, held as the text typed in a dialog, into stored settings, an
 * on-screen preview or raw printer jobs in ZPL or EPL. Settings pass through one table that ties
 * each key to a design member, shared by saving, loading and listing the keys. Printing first
 * checks the design and takes its measures, then queries the assets, then builds one command list
 * per row of labels and hands the lists over. The preview has its own size checks but shares the
 * field checks, which also fill empty fonts in the caller's design. Failed checks warn the user at
 * once and return the object name of the edit to focus, so callers only have to move the focus.
 */
#include "operations/U_ImpresionDiseno.h"

#include "app/U_DatosC.h"
#include "app/U_FteRep.h"
#include "app/U_GlobalC.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

#include <QVariantMap>

#include <algorithm>

namespace {

// Indexed by TElementoDiseno, so the rows must stay in the order of that enumeration. The
// warnings' focus names are taken from here too.
const TNombresElemento kElementos[NumElementosDiseno] = {
    {"ChkCodBarras", "EdFilaCodBarras", "EdColuCodBarras", "Código de Barras"},
    {"ChkNombreArt1", "EdFilaNombre1", "EdColuNombre1", "Nombre del Artículo"},
    {"ChkNombreArt2", "EdFilaNombre2", "EdColuNombre2", "Continuación Nombre Artículo"},
    {"ChkAdi1", "EdFilaAdi1", "EdColuAdi1", "Campo Adicional 1"},
    {"ChkAdi2", "EdFilaAdi2", "EdColuAdi2", "Campo Adicional 2"},
    {"ChkAdi3", "EdFilaAdi3", "EdColuAdi3", "Campo Adicional 3"},
    {"ChkAdi4", "EdFilaAdi4", "EdColuAdi4", "Campo Adicional 4"},
    {"ChkFijo1", "EdFilaFijo1", "EdColuFijo1", "Campo Fijo 1"},
    {"ChkFijo2", "EdFilaFijo2", "EdColuFijo2", "Campo Fijo 2"}};

bool EsNombre(int e) {
    return e == ElemNombre1 || e == ElemNombre2;
}
// Relies on the four additional elements being consecutive in the enumeration, as do the `e -
// ElemAdi1` subscripts elsewhere.
bool EsAdicional(int e) {
    return e >= ElemAdi1 && e <= ElemAdi4;
}

// A whole number typed in an edit, blanks around it allowed.
std::optional<int> EnteroDiseno(const QString& texto) {
    // Empty text, decimals and numbers beyond an int fail the conversion and give nothing, so " 12
    // " yields 12 while "" and "12.5" yield no value. Negative numbers are accepted.
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(valor) : std::nullopt;
}

// One setting and the value of the design it stands for: an edit, a tick (inverted for ZPL's
// radio button), or a list with its number of items.
struct TAjusteDiseno {
    // Exactly one of `texto`, `marca` and `indice` is set in an entry; the readers of the table
    // test them in that order to learn the kind of setting.
    QString clave;
    QString* texto = nullptr;
    bool* marca = nullptr;
    bool invertida = false;
    int* indice = nullptr;
    int items = 0;
};

// The entries point into `d`, so they are usable only while that design exists. The sequence here
// is also the order in which the settings are written and their keys listed. The asset and service
// ranges have no entry and are therefore not stored.
std::vector<TAjusteDiseno> Ajustes(TDisenoEtiqueta& d) {
    const auto texto = [](const char* clave, QString& v) {
        return TAjusteDiseno{.clave = QString::fromLatin1(clave), .texto = &v};
    };
    const auto marca = [](const QString& clave, bool& v, bool invertida = false) {
        return TAjusteDiseno{.clave = clave, .marca = &v, .invertida = invertida};
    };
    const auto lista = [](const QString& clave, int& v, int items) {
        return TAjusteDiseno{.clave = clave, .indice = &v, .items = items};
    };
    const auto k = [](const char* clave) { return QString::fromLatin1(clave); };
    // Both radio button keys point at the same `d.epl`, the ZPL one inverted. The list entries
    // take their item count from the lists themselves, so a longer list widens the accepted
    // indexes without a change here.
    std::vector<TAjusteDiseno> a{
        texto("GDE2_NUMCOP", d.cantidad),
        marca(k("GDE2_CHKZPL"), d.epl, true),
        marca(k("GDE2_CHKEPL"), d.epl),
        texto("GDE2_ANCHOETI", d.ancho),
        texto("GDE2_ALTOETI", d.alto),
        texto("GDE2_MARGENIZQETI", d.margenIzq),
        texto("GDE2_MARGENENTETI", d.entretiq),
        texto("GDE2_ETILINEA", d.etiqLinea),
        marca(k("GDE2_CHKCODBARRAS"), d.elementos[ElemBarras].marcado),
        texto("GDE2_CODBARRASFILA", d.elementos[ElemBarras].fila),
        texto("GDE2_CODBARRASCOLU", d.elementos[ElemBarras].columna),
        lista(k("GDE2_CODBARRASALTU"), d.altura, static_cast<int>(AlturasDiseno().size())),
        lista(k("GDE2_CODBARRASANCH"), d.anchura, static_cast<int>(AnchurasDiseno().size())),
        lista(k("GDE2_CODBARRASTIPO"), d.tipoCodigo, static_cast<int>(TiposCodigoDiseno().size())),
        marca(k("GDE2_CHKNOMBRE"), d.elementos[ElemNombre1].marcado),
        texto("GDE2_NOMBRECARAC", d.caracteres),
        texto("GDE2_NOMBREFILA", d.elementos[ElemNombre1].fila),
        texto("GDE2_NOMBRECOLU", d.elementos[ElemNombre1].columna),
        marca(k("GDE2_CHKNOMBRE2"), d.elementos[ElemNombre2].marcado),
        texto("GDE2_NOMBRE2FILA", d.elementos[ElemNombre2].fila),
        texto("GDE2_NOMBRE2COLU", d.elementos[ElemNombre2].columna)};
    // Keys count from 1 while the arrays count from 0: i = 0 joins GDE2_CHKADIC1, GDE2_ADIC1CAMPO,
    // GDE2_ADIC1FILA and GDE2_ADIC1COLU to ElemAdi1 and `adicional[0]`.
    for (int i = 0; i < 4; ++i) {
        TPosicionDiseno& p = d.elementos[ElemAdi1 + i];
        a.push_back(marca(QStringLiteral("GDE2_CHKADIC") + QString::number(i + 1), p.marcado));
        a.push_back(lista(QStringLiteral("GDE2_ADIC%1CAMPO").arg(i + 1), d.adicional[i],
                          static_cast<int>(CamposAdicionales().size())));
        a.push_back({.clave = QStringLiteral("GDE2_ADIC%1FILA").arg(i + 1), .texto = &p.fila});
        a.push_back({.clave = QStringLiteral("GDE2_ADIC%1COLU").arg(i + 1), .texto = &p.columna});
    }
    for (int i = 0; i < 2; ++i) {
        TPosicionDiseno& p = d.elementos[ElemFijo1 + i];
        a.push_back(marca(QStringLiteral("GDE2_CHKFIJO") + QString::number(i + 1), p.marcado));
        a.push_back({.clave = QStringLiteral("GDE2_FIJO%1TEXTO").arg(i + 1), .texto = &d.fijo[i]});
        a.push_back({.clave = QStringLiteral("GDE2_FIJO%1FILA").arg(i + 1), .texto = &p.fila});
        a.push_back({.clave = QStringLiteral("GDE2_FIJO%1COLU").arg(i + 1), .texto = &p.columna});
    }
    a.push_back(texto("GDE2_FUENTECODB", d.fuenteCod));
    a.push_back(texto("GDE2_FUENTEADIC", d.fuenteAdi));
    a.push_back(texto("GDE2_FUENTENOMB", d.fuenteNom));
    a.push_back(texto("GDE2_FUENTEFIJO", d.fuenteFij));
    return a;
}

// The literals are read as UTF-8 because some messages carry accented letters.
void Aviso(const char* texto) {
    interaction::service().warning(QString::fromUtf8(texto));
}

const QString kDatoRequerido = QStringLiteral("Dato Requerido.");
const QString kDatoErrado = QStringLiteral("Dato Errado, Debe ser Entero.");

// A run value's edit: required (when `requerido`) and a whole number, its message and focus else.
std::optional<int> Medida(const QString& texto, const char* foco, QString& falla, bool requerido = true) {
    // With `requerido` false an empty text skips this message but still fails the conversion
    // below, so such callers must fill in a default first.
    if (requerido && texto.trimmed().isEmpty()) {
        interaction::service().warning(kDatoRequerido);
        falla = QString::fromLatin1(foco);
        return std::nullopt;
    }
    const std::optional<int> v = EnteroDiseno(texto);
    if (!v) {
        interaction::service().warning(kDatoErrado);
        falla = QString::fromLatin1(foco);
    }
    return v;
}

QString EntreComillas(const QString& texto) {
    return u'"' + texto + u'"';
}

// The text an element of the asset prints.
QString TextoElemento(const TDisenoEtiqueta& d, int e, const TArticuloDiseno& a, int caracteres) {
    if (e == ElemBarras)
        return d.tipoCodigo == 1 ? a.codBarras : a.codigo;
    // The two name lines split the description at `caracteres`: with 20, the first prints
    // characters 0 to 19 and the second 20 to 39. A shorter name leaves the second line empty, and
    // 0 leaves both empty.
    if (e == ElemNombre1)
        return a.material.mid(0, caracteres);
    if (e == ElemNombre2)
        return a.material.mid(caracteres, caracteres);
    if (EsAdicional(e)) {
        // The list index counts from 1 because item 0 is the blank choice. Index 5, "Placa", reads
        // `adicionales[4]`; the blank choice and any index out of range print an empty text.
        const int campo = d.adicional[e - ElemAdi1];
        return campo >= 1 && campo <= static_cast<int>(a.adicionales.size()) ? a.adicionales[campo - 1] : QString();
    }
    return d.fijo[e - ElemFijo1].trimmed();
}

} // namespace

// The index is used directly, so it must lie from 0 to NumElementosDiseno - 1.
const TNombresElemento& NombresElemento(int elemento) {
    return kElementos[elemento];
}

// Nine elements share four font edits. This grouping must match the one in
// TDisenoEtiqueta::fuente, or the edit named here would not be the one whose value is printed.
QString FuenteElemento(int e) {
    if (e == ElemBarras)
        return QStringLiteral("EdFuenteCod");
    if (EsNombre(e))
        return QStringLiteral("EdFuenteNom");
    if (EsAdicional(e))
        return QStringLiteral("EdFuenteAdi");
    return QStringLiteral("EdFuenteFij");
}

// Returns a reference to the stored text and is not const, which is why code holding a const
// design has to call it on a copy.
QString& TDisenoEtiqueta::fuente(int e) {
    if (e == ElemBarras)
        return fuenteCod;
    if (EsNombre(e))
        return fuenteNom;
    if (EsAdicional(e))
        return fuenteAdi;
    return fuenteFij;
}

// The item's index, not its caption, is stored and picks the bar height from the preview and print
// tables. Reordering the items would change the meaning of settings already saved.
const QStringList& AlturasDiseno() {
    static const QStringList l{QStringLiteral("Bajo (7mm)"), QStringLiteral("Medio (10mm)"),
                               QStringLiteral("Alto (13mm)")};
    return l;
}
const QStringList& AnchurasDiseno() {
    static const QStringList l{QStringLiteral("Corto"), QStringLiteral("Medio"), QStringLiteral("Largo")};
    return l;
}
// Index 1 prints the asset's barcode field; any other index prints its code.
const QStringList& TiposCodigoDiseno() {
    static const QStringList l{QStringLiteral("Artículo"), QStringLiteral("Barras")};
    return l;
}
// After the empty item, the order must follow columns 3 to 9 of the query in SeleccionDiseno,
// because the index alone decides which column is printed.
const QStringList& CamposAdicionales() {
    static const QStringList l{QString(),
                               QStringLiteral("Código Servicio"),
                               QStringLiteral("Nombre Servicio"),
                               QStringLiteral("Código Ubicación"),
                               QStringLiteral("Nombre Ubicación"),
                               QStringLiteral("Placa"),
                               QStringLiteral("Código Grupo del Bien"),
                               QStringLiteral("Nombre Grupo del Bien")};
    return l;
}

void GuardaParametrizacion(const TGlobalC& global, const TDisenoEtiqueta& diseno) {
    // The settings table needs pointers it could write through, so a const design is copied first;
    // the copy is only read.
    TDisenoEtiqueta d = diseno;
    for (const TAjusteDiseno& a : Ajustes(d)) {
        QString valor;
        // A tick is compared with its inversion flag. With EPL chosen, GDE2_CHKZPL gives true !=
        // true, "N", and GDE2_CHKEPL gives true != false, "S".
        if (a.texto)
            valor = *a.texto;
        else if (a.marca)
            valor = *a.marca != a.invertida ? QStringLiteral("S") : QStringLiteral("N");
        else
            valor = QString::number(*a.indice);
        global.GrabaVariable(a.clave, valor);
    }
}

void RetornaParametrizacion(const TGlobalC& global, TDisenoEtiqueta& d) {
    for (const TAjusteDiseno& a : Ajustes(d)) {
        if (a.marca && a.invertida)
            continue; // ZPL is what EPL is not
        const QString valor = global.LeeVariable(a.clave);
        // Edits and ticks are overwritten whatever was read, but a list changes only for a valid
        // index. The height list has three items, so a stored "3" or an empty value leaves
        // `altura` as it was.
        if (a.texto) {
            *a.texto = valor;
        } else if (a.marca) {
            *a.marca = valor == u"S";
        } else if (const std::optional<int> i = EnteroDiseno(valor); i && *i >= 0 && *i < a.items) {
            *a.indice = *i;
        }
    }
}

QStringList ClavesDiseno() {
    // This default design only gives the table something to point at; its values are not used.
    TDisenoEtiqueta d;
    QStringList claves;
    for (const TAjusteDiseno& a : Ajustes(d))
        claves << a.clave;
    return claves;
}

std::optional<QString> ValidaCamposSegunChecks(TDisenoEtiqueta& d) {
    const std::pair<QString*, const char*> fuentes[] = {{&d.fuenteCod, "EdFuenteCod"},
                                                        {&d.fuenteAdi, "EdFuenteAdi"},
                                                        {&d.fuenteNom, "EdFuenteNom"},
                                                        {&d.fuenteFij, "EdFuenteFij"}};
    // Every empty font is filled before any font is checked, and the "30" stays in the caller's
    // design even when a later check fails.
    for (const auto& [fuente, nombre] : fuentes)
        if (fuente->trimmed().isEmpty())
            *fuente = QStringLiteral("30");
    // All four fonts must be whole numbers, including those whose elements are not ticked.
    for (const auto& [fuente, nombre] : fuentes)
        if (!EnteroDiseno(*fuente)) {
            interaction::service().warning(kDatoErrado);
            return QString::fromLatin1(nombre);
        }
    for (int e = 0; e < NumElementosDiseno; ++e) {
        const TPosicionDiseno& p = d.elementos[e];
        if (!p.marcado)
            continue;
        // The character count matters only to a ticked name line, so an empty or wrong count
        // passes when neither is ticked.
        if (EsNombre(e) && !EnteroDiseno(d.caracteres)) {
            Aviso("Cantidad de Caracteres Errado.");
            return QStringLiteral("EdCantCar");
        }
        const QString fila = QString::fromLatin1(kElementos[e].fila);
        // The focus goes to the element's row edit for both position failures, even when only the
        // column is at fault.
        if (p.columna.trimmed().isEmpty() || p.fila.trimmed().isEmpty()) {
            Aviso("Se Requiere Posicionamiento Vertical y Horizontal.");
            return fila;
        }
        if (!EnteroDiseno(p.columna) || !EnteroDiseno(p.fila)) {
            Aviso("Posicionamiento Vertical y/o Horizontal Errado.");
            return fila;
        }
    }
    return std::nullopt;
}

// Fonts up to 10 show at 12 points, and every 2 units above that add one point: 30 gives (30 - 10)
// / 2 + 12 = 22, and 45 gives 29 because the division drops the half.
int PuntosVista(int fuente) {
    return (std::max(fuente, 10) - 10) / 2 + 12;
}

TVistaDiseno VistaDiseno(TDisenoEtiqueta& d) {
    TVistaDiseno v;
    // Each return before `etiqueta` is set leaves the label box undrawn and the element list
    // empty.
    if (d.ancho.trimmed().isEmpty() || d.alto.trimmed().isEmpty()) {
        Aviso("Se requiere Ancho y Alto de la Etiqueta.");
        v.foco = QStringLiteral("Edancho");
        return v;
    }
    const std::optional<int> ancho = EnteroDiseno(d.ancho), alto = EnteroDiseno(d.alto);
    if (!ancho || !alto) {
        interaction::service().warning(kDatoErrado);
        v.foco = ancho ? QStringLiteral("EdAlto") : QStringLiteral("Edancho");
        return v;
    }
    // Only upper limits are tested here. A label of exactly 60 by 50 passes and gives a box of 600
    // by 500 pixels.
    if (*ancho > 60 || *alto > 50) {
        Aviso("Valores Permitidos para Ancho < 60 mm y Alto < 50 mm.");
        v.foco = QStringLiteral("Edancho");
        return v;
    }
    if (d.margenIzq.trimmed().isEmpty()) {
        Aviso("Se requiere Margen Izquierdo de la Etiqueta.");
        v.foco = QStringLiteral("EdMargenIzq");
        return v;
    }
    const std::optional<int> margen = EnteroDiseno(d.margenIzq);
    if (!margen) {
        interaction::service().warning(kDatoErrado);
        v.foco = QStringLiteral("EdMargenIzq");
        return v;
    }
    // A failed field check does not stop the preview. Its focus is kept while the box and the
    // elements are still drawn, up to the first element that lacks a usable value, which raises a
    // second message.
    v.foco = ValidaCamposSegunChecks(d);
    const int w = *ancho * kPixelesMm, h = *alto * kPixelesMm;
    v.etiqueta = true;
    // Centres the box in the preview area: 50 by 30 mm is 500 by 300 pixels, so its corner falls
    // at 310 - 250 = 60 and 273 - 150 = 123.
    v.caja = QRect(kCentroVistaX - w / 2, kCentroVistaY - h / 2, w, h);
    static const QString muestra1 = QStringLiteral("NOMBRE DE ARTICULO NOMBRE DE ARTICULO");
    static const QString muestra2 = QStringLiteral("CONTINUACION NOMBRE DE ARTICULO");
    // Indexed by element, so the names must keep the order of the enumeration.
    static const char* const etiquetas[NumElementosDiseno] = {"LBLcodigo",  "LBLnombre1",  "LBLnombre2",
                                                              "LBLcamadi1", "LBLcamadi2",  "LBLcamadi3",
                                                              "LBLcamadi4", "LBLcamfijo1", "LBLcamfijo2"};
    for (int e = 0; e < NumElementosDiseno; ++e) {
        const TPosicionDiseno& p = d.elementos[e];
        if (!p.marcado)
            continue;
        const std::optional<int> fila = EnteroDiseno(p.fila), columna = EnteroDiseno(p.columna),
                                 fuente = EnteroDiseno(d.fuente(e));
        // Elements other than the name lines get 0 here, so a missing character count cannot stop
        // them in the test below.
        const std::optional<int> caracteres = EsNombre(e) ? EnteroDiseno(d.caracteres) : std::optional<int>(0);
        if (!fila || !columna || !fuente || !caracteres) {
            Aviso("Uno o mas valores de posicion o tamaños de fuente no estan parametrizados. No fue posible generar "
                  "la Vista Preliminar completa.");
            // Replaces whatever focus the field checks left. Elements already placed stay in the
            // result, so a partial preview is shown.
            v.foco = QStringLiteral("EdAlto");
            return v;
        }
        const int x = *columna * kPixelesMm, puntos = PuntosVista(*fuente);
        // A negative count is raised to 0 because QString::left returns the whole string for a
        // negative length.
        const int n = std::max(*caracteres, 0);
        if (e == ElemBarras) {
            static const int altos[] = {70, 100, 130}, anchos[] = {150, 280, 500};
            // An index outside the list falls back to the middle entry; TrabajosDiseno does the
            // same, so both agree on the size chosen.
            const int alto = altos[d.altura >= 0 && d.altura < 3 ? d.altura : 1];
            const int anchoBarra = anchos[d.anchura >= 0 && d.anchura < 3 ? d.anchura : 1];
            const QRect barras(*margen + x, *fila * kPixelesMm, anchoBarra, alto);
            v.elementos.push_back({.nombre = QStringLiteral("CodBarras"), .caja = barras, .puntos = 0, .texto = {}});
            // The barcode yields two entries, the picture and a caption directly below it. With
            // row 5 and the medium height, the bars start at 50 and the caption at 50 + 100 = 150.
            v.elementos.push_back({.nombre = QString::fromLatin1(etiquetas[e]),
                                   .caja = QRect(barras.left(), barras.top() + alto, 0, 0),
                                   .puntos = puntos,
                                   .texto = QStringLiteral("COD_ART")});
            continue;
        }
        QString texto;
        if (e == ElemNombre1)
            texto = muestra1.left(n);
        else if (e == ElemNombre2)
            texto = muestra2.mid(n, n);
        else if (EsAdicional(e))
            texto = QStringLiteral("CAM_ADI") + QString::number(e - ElemAdi1 + 1);
        else
            texto = d.fijo[e - ElemFijo1];
        // Text labels are placed one millimetre above their row: row 5 gives 50 - 10 = 40 pixels.
        v.elementos.push_back({.nombre = QString::fromLatin1(etiquetas[e]),
                               .caja = QRect(x, *fila * kPixelesMm - kPixelesMm, 0, 0),
                               .puntos = puntos,
                               .texto = texto});
    }
    return v;
}

TCondicionServicio CondicionServicio(const QString& servIni, const QString& servFin) {
    // Two empty codes also count as equal and leave all three members empty, which means no
    // condition at all. "05" to "ZZ" sets only `desde`.
    if (servIni == servFin)
        return {.igual = servIni, .desde = {}, .hasta = {}};
    return {.igual = {}, .desde = servIni, .hasta = servFin == u"ZZ" ? QString() : servFin};
}

// The equality travels as servicioDesde, while the lower and upper bounds of a range use
// servicioMinimo and servicioMaximo. A condition from CondicionServicio therefore never fills the
// first together with the other two.
QVariantMap ArgumentosServicio(const TCondicionServicio& c) {
    QVariantMap a;
    if (!c.igual.isEmpty())
        a.insert(QStringLiteral("servicioDesde"), c.igual);
    if (!c.desde.isEmpty())
        a.insert(QStringLiteral("servicioMinimo"), c.desde);
    if (!c.hasta.isEmpty())
        a.insert(QStringLiteral("servicioMaximo"), c.hasta);
    return a;
}

std::vector<TArticuloDiseno> SeleccionDiseno(TGlobalC& global, const TDisenoEtiqueta& d) {
    // The left joins keep assets without a balance row, location, service or group. An asset with
    // several balance rows in the month comes back once for each, and so gets labels for each.
    // `WHERE 1 = 1` lets every later condition start with AND.
    QString sql = QStringLiteral(
        "SELECT M.CODIGO, M.CODBARRAS, M.DESMAT AS MATERIAL, SE.CODSERVI, SE.NOMSERVI, U.CODUBICA, U.NOMUBICA, "
        "M.PLACACODBARRAS, G.CODIGO AS CODGRUPO, G.DESCRIP AS NOMGRUPO FROM MATERIAL M "
        "LEFT JOIN SALAJUSTES S ON S.MATID = M.MATID AND S.ANO = ? AND S.MES = ? "
        "LEFT JOIN UBICACION U ON U.UBICACIONID = S.UBICACIONID "
        "LEFT JOIN SERVICIO SE ON SE.SERVICIOID = S.SERVICIOID "
        "LEFT JOIN GRUPMAT G ON G.GRUPMATID = M.GRUPMATID WHERE 1 = 1");
    // The values must follow the order of the question marks in the text: year and month sit in
    // the join, then come the code range and last the service bounds.
    QVariantList parametros{global.AnoDeTrabajo(), global.PeriodoActual()};
    if (const QString rango = CondicionCodigos(QStringLiteral("M.CODIGO"), d.artIni, d.artFin, parametros);
        !rango.isEmpty())
        sql += QStringLiteral(" AND ") + rango;
    const TCondicionServicio c = CondicionServicio(d.servIni, d.servFin);
    const std::pair<const QString*, const char*> servicios[] = {
        {&c.igual, " AND SE.CODSERVI = ?"}, {&c.desde, " AND SE.CODSERVI >= ?"}, {&c.hasta, " AND SE.CODSERVI <= ?"}};
    // Any service bound also drops the assets without a service, since a comparison with NULL is
    // not true. Without bounds they stay in.
    for (const auto& [valor, condicion] : servicios)
        if (!valor->isEmpty()) {
            sql += QString::fromLatin1(condicion);
            parametros << *valor;
        }
    sql += QStringLiteral(" ORDER BY M.CODIGO");
    std::vector<TArticuloDiseno> articulos;
    LeerFilas(global, sql, parametros, [&](const db::Statement& q) {
        TArticuloDiseno a{
            .codigo = q.asString(0), .codBarras = q.asString(1), .material = q.asString(2), .adicionales = {}};
        // Columns 3 to 9 go to positions 0 to 6, the order of the additional fields' list past its
        // empty item.
        for (int i = 0; i < 7; ++i)
            a.adicionales[i] = q.asString(3 + i);
        articulos.push_back(std::move(a));
    });
    return articulos;
}

TRevisionDiseno RevisarDiseno(TDisenoEtiqueta& d) {
    TRevisionDiseno r;
    // A label with no element ticked would print blank labels.
    if (std::none_of(d.elementos.begin(), d.elementos.end(), [](const TPosicionDiseno& p) { return p.marcado; })) {
        interaction::service().warning(
            QStringLiteral("Debe marcar por lo menos un elemento para imprimir en la etiqueta."));
        r.foco = QString::fromLatin1(kElementos[ElemBarras].marca);
        return r;
    }
    TMedidasDiseno m;
    // The two arrays run in parallel: position 0 is the number of copies and position 1 the labels
    // per row. The loop below also picks its message by that position.
    const std::pair<QString*, const char*> cuentas[] = {{&d.cantidad, "edCantidad"}, {&d.etiqLinea, "EdEtiqlinea"}};
    int* destinos[] = {&m.copias, &m.porLinea};
    for (int i = 0; i < 2; ++i) {
        auto& [texto, foco] = cuentas[i];
        if (texto->trimmed().isEmpty())
            *texto = QStringLiteral("1");
        // The value is not marked as required because an empty text has just become "1".
        const std::optional<int> v = Medida(*texto, foco, r.foco, false);
        if (!v)
            return r;
        if (*v < 1) {
            interaction::service().warning(i == 0 ? QStringLiteral("El Número de Copias debe ser por lo menos 1")
                                                  : QStringLiteral("Las Etiquetas por Linea deben ser por lo menos 1"));
            r.foco = QString::fromLatin1(foco);
            return r;
        }
        *destinos[i] = *v;
    }
    // EPL sends the label's width and height with each job, so both are needed. A ZPL run with one
    // label per row does without them.
    if (d.epl) {
        const std::optional<int> ancho = Medida(d.ancho, "Edancho", r.foco);
        if (!ancho)
            return r;
        const std::optional<int> alto = Medida(d.alto, "EdAlto", r.foco);
        if (!alto)
            return r;
        m.ancho = *ancho;
        m.alto = *alto;
    }
    // Values below 1 were refused above, so this means two or more labels per row. The width and
    // the gap then give the distance from one label to the next.
    if (m.porLinea != 1) {
        const std::optional<int> ancho = Medida(d.ancho, "Edancho", r.foco);
        if (!ancho)
            return r;
        const std::optional<int> gap = Medida(d.entretiq, "EdEntretiq", r.foco);
        if (!gap)
            return r;
        m.ancho = *ancho;
        m.entretiq = *gap;
    }
    if (const std::optional<QString> foco = ValidaCamposSegunChecks(d)) {
        r.foco = *foco;
        return r;
    }
    // `medidas` is set only here, after every check has passed; callers use its presence to tell
    // success from a focus to set.
    r.medidas = m;
    return r;
}

std::vector<TTrabajoEtiquetas> TrabajosDiseno(const TDisenoEtiqueta& d, const TMedidasDiseno& m,
                                              const std::vector<TArticuloDiseno>& articulos) {
    // Heights are in printer dots: 56 is 7 mm and 80 is 10 mm at 8 dots per millimetre. The bar
    // width differs by language, so each has its own table for the same list index.
    static const int altos[] = {56, 80, 94}, barrasZpl[] = {1, 2, 3}, barrasEpl[] = {3, 6, 9};
    const int i = d.altura >= 0 && d.altura < 3 ? d.altura : 1;
    const int k = d.anchura >= 0 && d.anchura < 3 ? d.anchura : 1;
    const QString alto = QString::number(altos[i]);
    const QString barra = QString::number(d.epl ? barrasEpl[k] : barrasZpl[k]);
    // The count may be missing when no name line is ticked; it then becomes 0, as does a negative
    // one.
    const int caracteres = std::max(EnteroDiseno(d.caracteres).value_or(0), 0);
    // Element by element, in print order: ticked, with its position and font.
    struct TColocado {
        int elemento, fila, columna, fuente;
    };
    std::vector<TColocado> colocados;
    // fuente() is not const, so the fonts are read through a copy of the design.
    TDisenoEtiqueta copia = d;
    for (int e = 0; e < NumElementosDiseno; ++e)
        if (d.elementos[e].marcado)
            colocados.push_back({e, EnteroDiseno(d.elementos[e].fila).value_or(0),
                                 EnteroDiseno(d.elementos[e].columna).value_or(0),
                                 EnteroDiseno(copia.fuente(e)).value_or(30)});
    std::vector<TTrabajoEtiquetas> trabajos;
    std::size_t actual = 0;
    int copiaActual = 1;
    const auto n = [](int v) { return QString::number(v); };
    // `actual` and `copiaActual` carry over between rows, so copies flow on without gaps. Two
    // assets A and B with 2 copies and 3 labels per row give A A B, then B alone. Each pass must
    // place at least one label, so `m.porLinea` has to be 1 or more or the loop would not end.
    while (actual < articulos.size()) {
        // Each job opens its own format. For EPL a label of 50 by 30 mm gives q400 and Q240,0, the
        // sizes in dots.
        TTrabajoEtiquetas t =
            d.epl ? TTrabajoEtiquetas{QStringLiteral("N"), u'q' + n(m.ancho * 8),
                                      u'Q' + n(m.alto * 8) + QStringLiteral(",0"), QStringLiteral("R0,0")}
                  : TTrabajoEtiquetas{QStringLiteral("^XA"), QStringLiteral("^LH0,0")};
        for (int j = 1; j <= m.porLinea && actual < articulos.size(); ++j) {
            const TArticuloDiseno& a = articulos[actual];
            for (const TColocado& c : colocados) {
                // Each further label in the row shifts right by the label width plus the gap.
                // Column 5 on the second label, with width 30 and gap 3, gives 40 + 33 * 8 = 304
                // dots.
                const QString x = n(c.columna * 8 + (j - 1) * (m.ancho + m.entretiq) * 8), y = n(c.fila * 8);
                const QString texto = UFteRep::EscaparCrudo(TextoElemento(d, c.elemento, a, caracteres));
                // The character width is 80 percent of the height: font 30 gives "^A0,30,24".
                // Multiplying before dividing matters, because 80 / 100 alone is 0 in whole
                // numbers.
                const QString fuenteZpl = QStringLiteral("^A0,") + n(c.fuente) + u',' + n(c.fuente * 80 / 100);
                if (c.elemento == ElemBarras && d.epl) {
                    t << u'B' + x + u',' + y + QStringLiteral(",0,1,") + barra + QStringLiteral(",1,") + alto +
                             QStringLiteral(",B,") + EntreComillas(texto);
                } else if (c.elemento == ElemBarras) {
                    // In ZPL the position and bar width go in one string and the height, caption
                    // font and data in the next; together they form a single field closed by ^FS.
                    t << QStringLiteral("^FO") + x + u',' + y + QStringLiteral("^BY") + barra;
                    t << QStringLiteral("^BCN,") + alto + fuenteZpl + QStringLiteral("^FD") + texto +
                             QStringLiteral("^FS");
                } else if (d.epl) {
                    // EPL takes a font number from 1 to 5 instead of a size, so the value is
                    // scaled and clamped: 30 gives 2, 60 gives 5, and both 100 and 5 are pulled
                    // back into range, to 5 and 1.
                    const int numero = std::clamp((c.fuente - 10) / 10, 1, 5);
                    t << u'A' + x + u',' + y + QStringLiteral(",0,") + n(numero) + QStringLiteral(",1,1,N,") +
                             EntreComillas(texto);
                } else {
                    t << QStringLiteral("^FO") + x + u',' + y + fuenteZpl + QStringLiteral("^FD") + texto +
                             QStringLiteral("^FS");
                }
            }
            // Moves on only after all elements of this label are written: to the next copy of the
            // same asset, or to the first copy of the next asset.
            if (copiaActual >= m.copias) {
                ++actual;
                copiaActual = 1;
            } else {
                ++copiaActual;
            }
        }
        // Asks for a single print because the copies are already laid out as separate labels; a
        // higher count would multiply them. The last row may hold fewer labels than the others.
        t << (d.epl ? QStringLiteral("P1") : QStringLiteral("^XZ"));
        trabajos.push_back(std::move(t));
    }
    return trabajos;
}

std::optional<QString> ImprimirDiseno(TGlobalC& global, TDisenoEtiqueta& d, const TDialogoBarras2& dialogo) {
    // The checks may fill empty copies, labels per row and fonts in `d`, and the selection and the
    // jobs below use the design as completed.
    const TRevisionDiseno r = RevisarDiseno(d);
    if (!r.medidas)
        return r.foco;
    const std::vector<TArticuloDiseno> articulos = SeleccionDiseno(global, d);
    // A named object, so that it lives until the function returns and covers the delivery. It is
    // created after the selection, so the query runs before it.
    const TDialogoOculto oculto(dialogo);
    EntregarTrabajos(global, TrabajosDiseno(d, *r.medidas, articulos), true);
    return std::nullopt;
}

QString AyudaImpresorasDiseno() {
    // The two flags are independent, as some models accept both languages. A row comes out as "  >
    // Zebra  -  2844  -  EPL(x) ZPL( )  ", with a blank keeping the place of a missing mark.
    const struct {
        const char *marca, *modelo;
        bool epl, zpl;
    } impresoras[] = {
        {"Zebra", "2742", true, false},        {"Zebra", "2844", true, false}, {"Zebra", "2844-Z", false, true},
        {"Zebra", "Stripe S600", false, true}, {"Zebra", "3842", true, false}, {"Zebra", "S4M", true, true},
        {"Zebra", "GC420t", true, true},       {"Zebra", "ZM400", true, true}, {"TSC", "TTP-244Pro", true, true}};
    QString texto = QStringLiteral(" LISTADO DE IMPRESORAS CON EL LENGUAJE DE PROGRAMACION QUE SOPORTA \r\n");
    for (const auto& i : impresoras)
        texto += QStringLiteral("\r\n  > ") + QString::fromLatin1(i.marca) + QStringLiteral("  -  ") +
                 QString::fromLatin1(i.modelo) + QStringLiteral("  -  EPL(") + (i.epl ? u'x' : u' ') +
                 QStringLiteral(") ZPL(") + (i.zpl ? u'x' : u' ') + QStringLiteral(")  ");
    return texto;
}
