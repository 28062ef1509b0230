/*
 * Turns the edits of the label dialog into printer command jobs and sends them out.
 * ImprimirBarras2 drives the run: the edits become one checked TValoresBarras2, the assets of the
 * code range are read, one of three builders makes the jobs, and EntregarTrabajos writes and
 * delivers them in order. The builders only return lists of lines, touching neither database nor
 * printer, and rely on ValoresBarras2 having run first. TFila holds the row layout behind the
 * configurable models, EPL and ZPL alike. A second group of functions stores the dialog's settings
 * and moves them to and from a one-line text file.
 */
#include "operations/U_ImpresionBarras2.h"

#include "app/U_DatosC.h"
#include "app/U_FteRep.h"
#include "app/U_GlobalC.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/text/Win1252.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// A text in double quotes, as the EPL commands take their data.
QString Comillas(const QString& texto) {
    return u'"' + texto + u'"';
}

// A ZPL text field at (x, y).
QString CampoZpl(const QString& x, int y, const QString& texto) {
    return QStringLiteral("^FO") + x + u',' + QString::number(y) + QStringLiteral("^FD") + texto +
           QStringLiteral("^FS");
}

// A whole number typed in the edit of the caption given; an empty edit gives `vacio` when it has
// one. A text that is none is refused naming the edit.
std::optional<int> Entero(const char* campo, const QString& texto, std::optional<int> vacio = std::nullopt) {
    const QString t = texto.trimmed();
    // Without a `vacio` an empty edit goes on to toInt, which fails on it, so a required edit left
    // blank gets the same message as a wrong text, with nothing between the quotes.
    if (t.isEmpty() && vacio)
        return vacio;
    bool ok = false;
    const int valor = t.toInt(&ok);
    if (!ok) {
        interaction::service().error(QString::fromUtf8(campo) + QStringLiteral(": '") + texto +
                                     QStringLiteral("' no es un valor entero válido"));
        return std::nullopt;
    }
    return valor;
}

// The per-model additions of the EPL layout.
struct TConstantesModelo {
    // puntos is dots per millimetre and alturaBarra the barcode's height in dots. yS, yL and yN
    // are added to the heights of the single name line, of the lines below it and of the foot
    // line; v is added to the text's vertical multiplier.
    int puntos, alturaBarra, yS, yL, yN, v;
};
TConstantesModelo Constantes(TModeloZebra modelo) {
    if (modelo == TModeloZebra::Z3842)
        return {.puntos = 12, .alturaBarra = 80, .yS = 20, .yL = 40, .yN = 60, .v = 1};
    return {.puntos = 8, .alturaBarra = 60, .yS = 0, .yL = 0, .yN = 0, .v = 0};
}

// Decides the command language of a configurable model: true for ZPL, false for EPL.
// TrabajosConfigurables also relies on it to know whether a job can carry its own repeat count.
bool EsZpl(TModeloZebra m) {
    return m == TModeloZebra::Z2844Z || m == TModeloZebra::StripeS600 || m == TModeloZebra::S4M;
}

// The optional lines of a label below its name, in the order they print: company, service code
// and name, location code and name.
QStringList TextosOpcionales(const TValoresBarras2& v, const TArticuloEtiqueta& a) {
    // A ticked box adds its line even when the asset has no text for it, so the result's size
    // depends on the boxes alone.
    QStringList textos;
    const std::pair<bool, const QString*> lineas[] = {{v.nomEmp, &v.empresa},
                                                      {v.codServ, &a.codServi},
                                                      {v.nomServ, &a.nomServi},
                                                      {v.codUbi, &a.codUbica},
                                                      {v.nomUbi, &a.nomUbica}};
    for (const auto& [marcada, texto] : lineas)
        if (marcada)
            textos << *texto;
    return textos;
}

// One row of labels of one asset: k labels across, in the configurable layouts.
class TFila {
public:
    // The row keeps references to the values and the asset, so it must not outlive them;
    // TrabajosConfigurables builds it, asks for its lines and drops it within one loop turn.
    // `completa` picks between the two sets of heights and cuts, and k is below labels per row
    // only for the partial row.
    TFila(const TValoresBarras2& v, const TArticuloEtiqueta& a, int k, bool completa)
        : m_v(v), m_a(a), m_k(k), m_completa(completa), m_c(Constantes(v.modelo)),
          m_cartonZpl(v.carton && v.modelo == TModeloZebra::Z2844Z) {}

    // Each kind of line is written for all k labels before the next kind, every label differing
    // only in its x. `repeticiones` is read for a full row only.
    TTrabajoEtiquetas Epl(int repeticiones) const {
        const int d = m_c.puntos;
        // The label sizes come in millimetres and leave in dots. With width 40, height 30, bottom
        // margin 2 and two labels across at 8 dots, the head lines are q640 and Q240,16.
        TTrabajoEtiquetas t{QStringLiteral("N"), u'q' + QString::number(m_v.ancho * d * m_v.porLinea),
                            u'Q' + QString::number(m_v.alto * d) + u',' + QString::number(m_v.margenInf * d),
                            QStringLiteral("R0,0")};
        // The shared tail of the text commands: no rotation, font 1, normal width, and a height
        // multiplier of 2, or 3 on the 3842.
        const QString base = QStringLiteral(",0,1,1,") + QString::number(2 + m_c.v) + QStringLiteral(",N,");
        // m_v.fuente takes the place of the narrow bar width in the barcode command, so it changes
        // the barcode and not the size of the texts.
        for (int j = 1; j <= m_k; ++j)
            t << u'B' + x(j) + QStringLiteral(",10,0,1,") + QString::number(m_v.fuente) + QStringLiteral(",1,") +
                     QString::number(m_c.alturaBarra) + QStringLiteral(",B,") + Comillas(m_a.codigo);
        const auto [d1, d2] = nombres();
        // With the description ticked the name takes two lines of single height, 20 dots apart;
        // otherwise only its first piece is printed, at the taller multiplier of `base`.
        if (m_v.descripcion) {
            for (int j = 1; j <= m_k; ++j) {
                t << u'A' + x(j) + u',' + QString::number(100 + m_c.yL) + QStringLiteral(",0,1,1,1,N,") + Comillas(d1);
                t << u'A' + x(j) + u',' + QString::number(120 + m_c.yL) + QStringLiteral(",0,1,1,1,N,") + Comillas(d2);
            }
        } else {
            for (int j = 1; j <= m_k; ++j)
                t << u'A' + x(j) + u',' + QString::number(110 + m_c.yS) + base + Comillas(d1);
        }
        for (const QString& texto : TextosOpcionales(m_v, m_a))
            for (int j = 1; j <= m_k; ++j)
                t << u'A' + x(j) + u',' + QString::number(140 + m_c.yL) + base + Comillas(recortado(texto));
        if (const std::optional<QString> pie = lineaPie()) {
            // The choice matters on the 3842 alone, where the foot goes to 230, or to 210 for a
            // date on a full row; on the other EPL models both offsets are 0 and it stays at 170.
            const int y = m_v.nitEmp || !m_completa ? 170 + m_c.yN : 170 + m_c.yL;
            for (int j = 1; j <= m_k; ++j)
                t << u'A' + x(j) + u',' + QString::number(y) + base + Comillas(*pie);
        }
        // A full row is sent once and repeated by the printer through its P command, so 6 labels
        // at 2 across end in P3.
        t << (m_completa ? u'P' + QString::number(repeticiones) : QStringLiteral("P0")) << QString();
        return t;
    }

    // Writes one row between ^XA and ^XZ with no quantity command, so the caller must add the same
    // job once for each row it wants.
    TTrabajoEtiquetas Zpl() const {
        TTrabajoEtiquetas t{QStringLiteral("^XA"), QStringLiteral("^LH0,0")};
        if (!m_completa)
            t << QStringLiteral("^CFB,18,9");
        t << QStringLiteral("^BY") + m_v.modulo + u',' + m_v.radio;
        // m_v.letra completes the barcode command: E gives ^BE and C gives ^BC, both 60 dots high.
        // The barcode of a partial row starts 8 dots lower than that of a full one.
        for (int j = 1; j <= m_k; ++j)
            t << QStringLiteral("^FO") + xNombre(j) + (m_completa ? QStringLiteral(",16^B") : QStringLiteral(",24^B")) +
                     m_v.letra + QStringLiteral("N,60^FD") + m_a.codigo + QStringLiteral("^FS");
        const auto [d1, d2] = nombres();
        for (int j = 1; j <= m_k; ++j) {
            if (m_cartonZpl) {
                if (m_v.descripcion)
                    t << QStringLiteral("^CFB,16,9");
                t << QStringLiteral("^CFB,20,11") << CampoZpl(xNombre(j), 116, d1);
                if (m_v.descripcion)
                    t << CampoZpl(xNombre(j), 156, d2);
            } else if (m_v.descripcion) {
                // The smaller font is set for the two name lines and ^CFB,18,9 put back after
                // them, because a ^CF default stays in force for the fields that follow.
                t << QStringLiteral("^CFB,16,9") << CampoZpl(x(j), m_completa ? 100 : 116, d1)
                  << CampoZpl(x(j), m_completa ? 118 : 132, d2) << QStringLiteral("^CFB,18,9");
            } else {
                t << CampoZpl(x(j), 108, d1);
            }
        }
        for (const QString& texto : TextosOpcionales(m_v, m_a))
            for (int j = 1; j <= m_k; ++j) {
                if (m_cartonZpl)
                    t << QStringLiteral("^CFD,120,40") << QStringLiteral("^FO80,208^FD$^FS")
                      << QStringLiteral("^CFA,60,25") << CampoZpl(QStringLiteral("136"), 240, texto.trimmed());
                else
                    t << CampoZpl(x(j), m_completa ? 140 : 148, recortado(texto));
            }
        // On the 2844-Z's cardboard rows the foot follows the barcode's edge only with several
        // labels across; a single label uses the configured left margin.
        if (const std::optional<QString> pie = lineaPie())
            for (int j = 1; j <= m_k; ++j)
                t << CampoZpl(m_cartonZpl && m_v.porLinea > 1 ? xNombre(j) : x(j), m_completa ? 170 : 178, *pie);
        t << QStringLiteral("^XZ") << QString();
        return t;
    }

private:
    // Label j's left edge, from 1.
    QString x(int j) const { return QString::number(posicion(j, m_v.margenIzq * m_c.puntos)); }
    // The barcode's and the name's left edge: the cardboard rows of the 2844-Z take 40 for the margin.
    QString xNombre(int j) const { return m_cartonZpl ? QString::number(posicion(j, 40)) : x(j); }
    // The step from one label to the next is width plus gap, and the margin, already in dots, is
    // added once. With width 40, gap 3 and margin 2 at 8 dots, label 1 starts at 16 and label 2 at
    // 320 + 24 + 16 = 360.
    int posicion(int j, int margen) const {
        return (j - 1) * (m_v.ancho * m_c.puntos + m_v.entretiq * m_c.puntos) + margen;
    }
    // Cuts the name into two consecutive pieces, of 23 characters on full rows and 22 on partial
    // ones, dropping the rest. A name of 30 characters gives 23 and 7 on a full row; a name that
    // fits the first piece leaves the second empty.
    std::pair<QString, QString> nombres() const {
        return m_completa ? std::pair{m_a.nombre.mid(0, 23), m_a.nombre.mid(23, 23)}
                          : std::pair{m_a.nombre.mid(0, 22), m_a.nombre.mid(22, 22)};
    }
    QString recortado(const QString& texto) const { return m_completa ? texto : texto.trimmed(); }
    // The NIT line when ticked, else the date when one is given.
    std::optional<QString> lineaPie() const {
        if (m_v.nitEmp)
            return m_v.nit;
        if (!m_v.fecha.isEmpty())
            return m_v.fecha;
        return std::nullopt;
    }

    const TValoresBarras2& m_v;
    const TArticuloEtiqueta& m_a;
    int m_k;
    bool m_completa;
    // Set from the model in the constructor and read by posicion, so every x of the row uses the
    // same dots per millimetre.
    TConstantesModelo m_c;
    bool m_cartonZpl;
};

// The file of a name chosen in the file dialogs: a bare or relative name in the installation folder.
QString RutaArchivo(const TGlobalC& global, const QString& nombre) {
    return QFileInfo(nombre).isAbsolute() ? nombre : TRutas::Unir(global.Rutas.Instalacion(), nombre);
}

} // namespace

TDialogoOculto::TDialogoOculto(const TDialogoBarras2& dialogo) : m_dialogo(dialogo) {
    // An empty std::function throws when called, so a dialog that supplies no `mostrar` is left
    // alone here and in the destructor.
    if (m_dialogo.mostrar)
        m_dialogo.mostrar(false);
}

TDialogoOculto::~TDialogoOculto() {
    if (m_dialogo.mostrar)
        m_dialogo.mostrar(true);
}

// Sends the jobs strictly one after another, opening the command file anew for each. A failure
// leaves the jobs before it delivered and drops those after it; an empty list counts as success.
bool EntregarTrabajos(TGlobalC& global, const std::vector<TTrabajoEtiquetas>& trabajos, bool crudo) {
    for (const TTrabajoEtiquetas& trabajo : trabajos) {
        if (!global.AbrirFteRep())
            return false;
        for (const QString& linea : trabajo)
            global.EscribirFteRep(linea);
        // A refused job ends the run after its one message.
        if (!(crudo ? global.EntregarFteRepCrudo() : global.EntregarFteRepCopia()))
            return false;
    }
    return true;
}

QString ClaveAjusteBarras2(TAjusteBarras2 ajuste) {
    // Indexed by TAjusteBarras2, so the keys must stand in exactly the enum's order: a new setting
    // needs its enum value and its key at the same position. NumAjustesBarras2 itself is not a
    // valid index.
    static const char* const claves[NumAjustesBarras2] = {"GANCHOETIQ", "GALTOETIQ",     "GMARGEIZQ",   "GENTRETIQ",
                                                          "GMARGEINF",  "GETIQLINEA",    "GFUENTE",     "GIMPRESORA",
                                                          "GCODBAR",    "GCARALTO",      "GCARMARGIZQ", "GTIPETIQUETA",
                                                          "GSINCODBAR", "GMODULOCODBAR", "GRADIOCODBAR"};
    return QString::fromLatin1(claves[ajuste]);
}

TAjustesBarras2 LeerAjustesBarras2(const TGlobalC& global) {
    TAjustesBarras2 valores;
    for (int i = 0; i < NumAjustesBarras2; ++i)
        valores[i] = global.LeeVariable(ClaveAjusteBarras2(static_cast<TAjusteBarras2>(i)));
    return valores;
}

bool GuardarAjustesBarras2(const TGlobalC& global, const TAjustesBarras2& v) {
    const auto grabar = [&](TAjusteBarras2 a, const QString& valor) {
        global.GrabaVariable(ClaveAjusteBarras2(a), valor);
    };
    const std::pair<TAjusteBarras2, const char*> geometria[] = {
        {AnchoEtiq, "Debe configurar el ancho de la etiqueta"},
        {AltoEtiq, "Debe configurar el alto de la etiqueta"},
        {MargeIzq, "Debe configurar la margen izquierda de la etiqueta"},
        {EntreEtiq, "Debe configurar el margen derecho entre las etiquetas"},
        {MargeInf, "Debe configurar el margen inferior entre las etiquetas"},
        {EtiqLinea, "Debe configurar el numero de etiquetas por linea"},
        {Fuente, "Debe configurar la fuente de las etiquetas"}};
    // Check and store alternate, in this order: with width and height filled and the left margin
    // blank, the first two are already stored when the warning appears. The value is trimmed for
    // the check only and stored as typed.
    for (const auto& [ajuste, aviso] : geometria) {
        if (v[ajuste].trimmed().isEmpty()) {
            interaction::service().warning(QString::fromUtf8(aviso));
            return false;
        }
        grabar(ajuste, v[ajuste]);
    }
    grabar(Impresora, v[Impresora]);
    grabar(CodBar, v[CodBar]);
    // Both cardboard values are checked before either is stored, unlike the geometry. By then the
    // geometry, model and barcode kind have been written, and the cardboard box keeps its former
    // stored value when a check stops here.
    if (v[TipEtiqueta] == u"S") {
        if (v[CarAlto].trimmed().isEmpty()) {
            interaction::service().warning(QStringLiteral("Debe configurar el alto de la etiqueta de Carton"));
            return false;
        }
        if (v[CarMargIzq].trimmed().isEmpty()) {
            interaction::service().warning(
                QStringLiteral("Debe configurar el margen izquierdo de la etiqueta de Carton"));
            return false;
        }
        grabar(CarAlto, v[CarAlto]);
        grabar(CarMargIzq, v[CarMargIzq]);
        grabar(TipEtiqueta, QStringLiteral("S"));
    } else {
        grabar(TipEtiqueta, QStringLiteral("N"));
    }
    grabar(SinCodBar, v[SinCodBar] == u"S" ? QStringLiteral("S") : QStringLiteral("N"));
    grabar(ModuloCodBar, v[ModuloCodBar].trimmed());
    grabar(RadioCodBar, v[RadioCodBar].trimmed());
    return true;
}

QString LineaConfiguracionBarras2(const TAjustesBarras2& valores) {
    QString linea;
    for (const QString& v : valores)
        linea += v + u',';
    return linea;
}

bool GrabarArchivoBarras2(const TGlobalC& global, const QString& nombre) {
    QString elegido = nombre;
    // Only the last part of the path is searched for a dot, so "etiquetas" becomes "etiquetas.txt"
    // while "etiquetas.cfg" stays as it is.
    if (!QFileInfo(elegido).fileName().contains(u'.'))
        elegido += QStringLiteral(".txt");
    const QString ruta = RutaArchivo(global, elegido);
    // NewOnly makes open fail on an existing file, so the old one has to go first. If it cannot be
    // removed, open fails and the user gets the message below.
    QFile::remove(ruta);
    QFile archivo(ruta);
    const QByteArray linea = text::toWin1252(LineaConfiguracionBarras2(LeerAjustesBarras2(global))) + "\r\n";
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly) || archivo.write(linea) != linea.size()) {
        interaction::service().error(QStringLiteral("No se puede Crear el Archivo ") + elegido);
        return false;
    }
    return true;
}

std::optional<TAjustesBarras2> LeerArchivoBarras2(const TGlobalC& global, const QString& nombre) {
    QFile archivo(RutaArchivo(global, nombre));
    if (!archivo.open(QIODevice::ReadOnly)) {
        interaction::service().error(QStringLiteral("No se pudo Abrir el Archivo ") + nombre);
        return std::nullopt;
    }
    QString linea = text::fromWin1252(archivo.readLine());
    // readLine keeps the line ending, and the file is written with both a carriage return and a
    // line feed, so both are stripped before the split.
    while (linea.endsWith(u'\n') || linea.endsWith(u'\r'))
        linea.chop(1);
    QStringList partes = linea.split(u',');
    // "40,30," splits into 40, 30 and an empty piece, which is dropped; "40,30" loses the 30.
    // Splitting an empty line still gives one piece, so there is always one to remove.
    partes.removeLast(); // what follows the last comma is no value
    TAjustesBarras2 valores;
    // Stops at whichever ends first: a short line leaves the remaining settings empty, and values
    // past the last setting are ignored.
    for (int i = 0; i < NumAjustesBarras2 && i < partes.size(); ++i)
        valores[i] = partes.at(i);
    return valores;
}

std::optional<int> IndiceBarras2(const char* campo, const QString& texto, int items) {
    if (texto.trimmed().isEmpty())
        return 0;
    const std::optional<int> indice = Entero(campo, texto);
    if (!indice)
        return std::nullopt;
    // For a list of 7 items, "6" gives 6 while "7" and "-1" give 0, so a stored index that no
    // longer fits falls back to the first item without a message.
    return *indice >= 0 && *indice < items ? *indice : 0;
}

bool SugerirValoresGK420t(TEdicionesBarras2& e) {
    // Pointers to the edits themselves, so a suggestion lands directly in `e` for the dialog to
    // show. An edit with blanks alone counts as empty, and filled ones are not touched.
    const std::pair<QString*, const char*> sugeridos[] = {{&e.cantidad, "1"},  {&e.ancho, "40"},   {&e.alto, "30"},
                                                          {&e.margenIzq, "2"}, {&e.entretiq, "3"}, {&e.margenInf, "2"},
                                                          {&e.fuente, "22"},   {&e.etiqLinea, "2"}};
    bool faltaba = false;
    for (const auto& [edicion, valor] : sugeridos)
        if (edicion->trimmed().isEmpty()) {
            *edicion = QString::fromLatin1(valor);
            faltaba = true;
        }
    if (faltaba)
        interaction::service().warning(
            QStringLiteral("Uno o Mas Parametros no Diligenciados se les ha Sugerido Valores por Defecto."));
    return faltaba;
}

std::optional<TValoresBarras2> ValoresBarras2(const TEdicionesBarras2& e, const QString& empresa, const QString& nit) {
    TValoresBarras2 v;
    v.modelo = static_cast<TModeloZebra>(std::clamp(e.modelo, 0, static_cast<int>(ModelosZebra.size()) - 1));
    // Each entry ties an edit to the member it fills through references, so the loop below writes
    // straight into `v`. `vacio` is what an empty edit stands for; nullopt marks the edits that
    // must be filled. The first bad edit ends the run, so the user sees one message at a time.
    const struct {
        const char* campo;
        const QString& texto;
        int& valor;
        std::optional<int> vacio;
    } enteros[] = {{"Cantidad de Etiquetas", e.cantidad, v.cantidad, 0},
                   {"Etiquetas por linea", e.etiqLinea, v.porLinea, 1},
                   {"Ancho etiqueta", e.ancho, v.ancho, std::nullopt},
                   {"Altura etiqueta", e.alto, v.alto, std::nullopt},
                   {"Margen Izquierdo", e.margenIzq, v.margenIzq, std::nullopt},
                   {"Margen entre etiquetas", e.entretiq, v.entretiq, 1},
                   {"Margen Inferior", e.margenInf, v.margenInf, 1},
                   {"Tamaño Fuente", e.fuente, v.fuente, 1}};
    for (const auto& n : enteros) {
        const std::optional<int> valor = Entero(n.campo, n.texto, n.vacio);
        if (!valor)
            return std::nullopt;
        n.valor = *valor;
    }
    // An empty quantity has been read as 0 above; this flag lets TrabajosCarton tell it from a
    // typed 0, printing one label for the former and none for the latter.
    v.cantidadVacia = e.cantidad.trimmed().isEmpty();
    v.fuente = std::clamp(v.fuente, 1, 10);
    v.fecha = e.fecha.trimmed();
    v.fechaTal = e.fecha;
    v.empresa = empresa;
    // The final trim leaves just the date when the tax number is empty.
    v.nit = v.fecha.isEmpty() ? nit : QString(nit + QStringLiteral("   ") + v.fecha).trimmed();
    // One entry for each item of CodigosBarrasZebra, as command letter and module width. The last
    // two share the letter C and differ only in the module, 1 instead of 2, which halves the width
    // of the bars.
    const std::pair<const char*, const char*> codigos[] = {{"E", "2"}, {"C", "2"}, {"C", "1"}};
    const auto& [letra, modulo] = codigos[std::clamp(e.codBar, 0, 2)];
    v.letra = QString::fromLatin1(letra);
    v.modulo = QString::fromLatin1(modulo);
    // Only the Stripe S600 takes its module and ratio from the edits; the other models keep the
    // module of the barcode kind and the default ratio.
    if (v.modelo == TModeloZebra::StripeS600) {
        if (!e.modulo.trimmed().isEmpty())
            v.modulo = e.modulo.trimmed();
        if (!e.radio.trimmed().isEmpty())
            v.radio = e.radio.trimmed();
    }
    v.descripcion = e.descripcion;
    v.nomEmp = e.nomEmp;
    v.nitEmp = e.nitEmp;
    v.codServ = e.codServ;
    v.nomServ = e.nomServ;
    v.codUbi = e.codUbi;
    v.nomUbi = e.nomUbi;
    v.carton = e.carton;
    v.sinCodBar = e.sinCodBar;
    // The cardboard run leaves before the labels per row check because TrabajosCarton makes one
    // label a job and does not use that value. The same condition picks that builder in
    // ImprimirBarras2, so the two must change together.
    if (v.carton && (v.modelo == TModeloZebra::StripeS600 || v.modelo == TModeloZebra::S4M)) {
        const std::optional<int> margen = Entero("Margen Izquierdo", e.carMargIzq, 3);
        const std::optional<int> alto = Entero("Altura etiqueta", e.carAlto, 0);
        if (!margen || !alto)
            return std::nullopt;
        v.margenCarton = *margen * 8;
        // Heights up to 36 mm leave the texts where they are; each millimetre above moves them 8
        // dots down. A height of 40 gives 32, so the name goes from 100 to 132.
        v.altoCarton = *alto > 36 ? (*alto - 36) * 8 : 0;
        return v;
    }
    if (v.porLinea < 1) {
        interaction::service().warning(QStringLiteral("Las Etiquetas por linea deben ser por lo menos 1"));
        return std::nullopt;
    }
    // TrabajosGK420t counts copies from 1 and moves on once the count reaches the quantity, so a
    // quantity of 0 would still print one label of each asset.
    if (v.modelo == TModeloZebra::GK420t && v.cantidad < 1) {
        interaction::service().warning(QStringLiteral("La Cantidad de Etiquetas debe ser por lo menos 1"));
        return std::nullopt;
    }
    return v;
}

// The codes travel as bound parameters, added at the end of the list, so the condition must come
// after every placeholder the caller has already filled. `columna` goes into the SQL as it is and
// has to be a column name fixed in the code.
QString CondicionCodigos(const QString& columna, const QString& ini, const QString& fin, QVariantList& parametros) {
    if (ini == fin) {
        parametros << ini;
        return columna + QStringLiteral(" = ?");
    }
    if (ini.isEmpty() && fin == u"ZZ")
        return {};
    // A range with only one open end comes here too: an empty first code with "M" as the last
    // becomes BETWEEN with both values bound.
    parametros << ini << fin;
    return columna + QStringLiteral(" BETWEEN ? AND ?");
}

void LeerFilas(TGlobalC& global, const QString& sql, const QVariantList& parametros,
               const std::function<void(const db::Statement&)>& fila) {
    db::Attachment& base = global.Datos().BDActual;
    // Declared before the statement, so it is destroyed after it. `fila` gets the statement
    // itself, standing on the current row, and must read its columns before returning.
    db::Transaction tr(base, db::Isolation::ReadCommitted, true);
    db::Statement q(base, sql);
    for (int i = 0; i < parametros.size(); ++i)
        q.set(i, parametros.at(i));
    q.execute(tr);
    while (q.next())
        fila(q);
}

std::vector<TArticuloEtiqueta> SeleccionBarras2(TGlobalC& global, const QString& codIni, const QString& codFin,
                                                bool codigoBarras) {
    // The service join is an inner one and drops rows without a service, while the location join
    // keeps rows that have none. DISTINCT works on the whole row, so an asset with balances in two
    // locations comes back twice and gets labels for each.
    QString sql = QStringLiteral(
        "SELECT DISTINCT M.CODBARRAS, M.DESMAT AS MATERIAL, M.CODIGO, U.CODUBICA, U.NOMUBICA, SE.CODSERVI, "
        "SE.NOMSERVI FROM MATERIAL M INNER JOIN SALAJUSTES S ON S.MATID = M.MATID AND S.ANO = ? AND S.MES = ? "
        "LEFT JOIN UBICACION U ON U.UBICACIONID = S.UBICACIONID "
        "INNER JOIN SERVICIO SE ON SE.SERVICIOID = S.SERVICIOID");
    // Year and month come first because their placeholders stand in the join, ahead of the code
    // range in the WHERE.
    QVariantList parametros{global.AnoDeTrabajo(), global.PeriodoActual()};
    if (const QString rango = CondicionCodigos(QStringLiteral("M.CODIGO"), codIni, codFin, parametros);
        !rango.isEmpty())
        sql += QStringLiteral(" WHERE ") + rango;
    sql += QStringLiteral(" ORDER BY M.CODIGO");
    std::vector<TArticuloEtiqueta> articulos;
    LeerFilas(global, sql, parametros, [&](const db::Statement& q) {
        // Columns are read by their position in the SELECT, so reordering it means changing these
        // numbers. Position 0 is CODBARRAS and 2 is CODIGO.
        articulos.push_back({.codigo = q.asString(codigoBarras ? 0 : 2),
                             .nombre = q.asString(1),
                             .codServi = q.asString(5),
                             .nomServi = q.asString(6),
                             .codUbica = q.asString(3),
                             .nomUbica = q.asString(4)});
    });
    return articulos;
}

std::vector<TTrabajoEtiquetas> TrabajosGK420t(const TValoresBarras2& v,
                                              const std::vector<TArticuloEtiqueta>& articulos) {
    std::vector<TTrabajoEtiquetas> trabajos;
    // Cut before escaping, so the limit of 35 counts characters of the name itself. It is already
    // escaped here, which is why the company line below is put together without `linea`, whose
    // escaping would be applied a second time.
    const QString empresa = UFteRep::EscaparCrudo(v.empresa.trimmed().left(35));
    const auto linea = [](int x, int y, const QString& dato) -> QString {
        return u'A' + QString::number(x) + u',' + QString::number(y) + QStringLiteral(",0,1,1,2,N,") +
               Comillas(UFteRep::EscaparCrudo(dato));
    };
    std::size_t actual = 0;
    int copia = 1;
    // `actual` and `copia` live across rows, which lets one asset end and the next begin in the
    // same row. With 3 copies at 2 across, assets A and B give the rows A A, A B and B B, three
    // jobs. The inner loop checks `actual` as well, so the last row may be short.
    while (actual < articulos.size()) {
        TTrabajoEtiquetas t{QStringLiteral("N"), QStringLiteral("q800"), QStringLiteral("Q216,16"),
                            QStringLiteral("R0,0")};
        for (int j = 1; j <= v.porLinea && actual < articulos.size(); ++j) {
            const TArticuloEtiqueta& a = articulos[actual];
            const int x = (j - 1) * (v.ancho + v.entretiq) * 8 + v.margenIzq * 8;
            t << u'B' + QString::number(x) + QStringLiteral(",10,0,1,3,1,60,B,") +
                     Comillas(UFteRep::EscaparCrudo(a.codigo));
            t << linea(x, 105, a.nombre.left(35));
            // The company line drops from 141 to 161 only when a second name line is really
            // printed, that is, when the description is ticked and the name exceeds 35 characters.
            const bool segunda = v.descripcion && a.nombre.size() > 35;
            if (segunda)
                t << linea(x, 133, a.nombre.mid(35, 35));
            if (v.nomEmp)
                t << u'A' + QString::number(x) + u',' + QString::number(segunda ? 161 : 141) +
                         QStringLiteral(",0,1,1,2,N,") + Comillas(empresa);
            if (copia >= v.cantidad) {
                ++actual;
                copia = 1;
            } else {
                ++copia;
            }
        }
        t << QStringLiteral("P0");
        trabajos.push_back(std::move(t));
    }
    return trabajos;
}

std::vector<TTrabajoEtiquetas> TrabajosConfigurables(const TValoresBarras2& v,
                                                     const std::vector<TArticuloEtiqueta>& articulos) {
    // A quantity of 7 at 3 across gives 2 full rows and a remainder of 1. With the cardboard box
    // ticked the quantity is ignored, and the division is skipped with it.
    const int filas = v.carton ? 1 : v.cantidad / v.porLinea;
    const int resto = v.carton ? 0 : v.cantidad % v.porLinea;
    const bool zpl = EsZpl(v.modelo);
    std::vector<TTrabajoEtiquetas> trabajos;
    // A negative quantity gives negative rows; max keeps that from turning into a huge size when
    // converted to size_t. The added 1 makes room for the partial row.
    trabajos.reserve(articulos.size() * static_cast<std::size_t>((zpl ? std::max(filas, 0) : 1) + 1));
    for (const TArticuloEtiqueta& a : articulos) {
        if (filas > 0) {
            const TFila fila(v, a, v.porLinea, true);
            if (zpl) {
                const TTrabajoEtiquetas t = fila.Zpl();
                for (int r = 0; r < filas; ++r)
                    trabajos.push_back(t);
            } else {
                trabajos.push_back(fila.Epl(filas));
            }
        }
        if (resto > 0) {
            // A separate row object with only the leftover labels and `completa` off, which shifts
            // the heights and shortens the name pieces. The 0 passed to Epl is not read for such a
            // row.
            const TFila fila(v, a, resto, false);
            trabajos.push_back(zpl ? fila.Zpl() : fila.Epl(0));
        }
    }
    return trabajos;
}

std::vector<TTrabajoEtiquetas> TrabajosCarton(const TValoresBarras2& v,
                                              const std::vector<TArticuloEtiqueta>& articulos) {
    const int etiquetas = v.cantidadVacia ? 1 : v.cantidad;
    const QString mc = QString::number(v.margenCarton);
    std::vector<TTrabajoEtiquetas> trabajos;
    for (const TArticuloEtiqueta& a : articulos) {
        TTrabajoEtiquetas t{QStringLiteral("^XA"), QStringLiteral("^LH0,0")};
        // Without a barcode the code itself is printed large in its place, at the same left
        // margin.
        if (v.sinCodBar)
            t << QStringLiteral("^CFD,50,20") << CampoZpl(mc, 16, a.codigo);
        else
            t << QStringLiteral("^BY") + v.modulo + QStringLiteral(",3.1")
              << QStringLiteral("^FO") + mc + QStringLiteral(",8^B") + v.letra + QStringLiteral("N,60^FD") + a.codigo +
                     QStringLiteral("^FS");
        const QString d1 = a.nombre.mid(0, 23), d2 = a.nombre.mid(23, 23);
        const int yc = v.altoCarton;
        if (v.descripcion)
            t << QStringLiteral("^CFB,16,9") << QStringLiteral("^CFB,20,11") << CampoZpl(mc, yc + 100, d1)
              << CampoZpl(mc, yc + 130, d2) << CampoZpl(QStringLiteral("368"), yc + 156, v.fechaTal);
        else
            t << QStringLiteral("^CFB,20,11") << CampoZpl(mc, yc + 100, d1)
              << CampoZpl(QStringLiteral("368"), yc + 140, v.fechaTal);
        t << QStringLiteral("^XZ") << QString();
        // The job is identical for all copies of an asset, so it is built once and added as often
        // as needed. A quantity of 0 adds none.
        for (int i = 0; i < etiquetas; ++i)
            trabajos.push_back(t);
    }
    return trabajos;
}

void ImprimirBarras2(TGlobalC& global, TEdicionesBarras2& ediciones, const TDialogoBarras2& dialogo) {
    // The suggestions end the run instead of printing with them, so the user can look them over
    // and press the button again; the second time nothing is empty and the run goes on.
    if (ediciones.modelo == static_cast<int>(TModeloZebra::GK420t) && SugerirValoresGK420t(ediciones)) {
        if (dialogo.enfocarImprimir)
            dialogo.enfocarImprimir();
        return;
    }
    const std::optional<TValoresBarras2> v = ValoresBarras2(
        ediciones, global.LeeVariable(QStringLiteral("GAF_EMPRESA")), global.LeeVariable(QStringLiteral("GAF_NITEMP")));
    if (!v)
        return;
    const std::vector<TArticuloEtiqueta> articulos =
        SeleccionBarras2(global, ediciones.codIni, ediciones.codFin, ediciones.codigoBarras);
    // Must be a named variable: a temporary would be destroyed at once and show the dialog again
    // before the jobs go out. It comes after the checks and the query, so the dialog stays visible
    // during those.
    const TDialogoOculto oculto(dialogo);
    // The cardboard box matters by model: on the Stripe S600 and S4M it selects this builder, on
    // the GK420t it changes nothing, and on the others it goes to TrabajosConfigurables as one row
    // an asset.
    if (v->carton && (v->modelo == TModeloZebra::StripeS600 || v->modelo == TModeloZebra::S4M))
        EntregarTrabajos(global, TrabajosCarton(*v, articulos), false);
    else if (v->modelo == TModeloZebra::GK420t)
        EntregarTrabajos(global, TrabajosGK420t(*v, articulos), true);
    else
        EntregarTrabajos(global, TrabajosConfigurables(*v, articulos), false);
}
