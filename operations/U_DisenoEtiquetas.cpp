/*
 * Lays out a barcode label in a dialog: the codes to print, the label's measures, the place of its
 * elements and the font sizes, with a drawn preview, saved settings and printing. The constructor
 * builds the controls, chains and connects them, and last fills them with the stored settings.
 * From then on the design travels as one TDisenoEtiqueta value: Diseno reads it from the controls,
 * the functions that save, recover, preview or print take it, and Poner writes it back. Both
 * directions share the pairing made by Vinculos, so a field added there is read and written alike.
 * Preview and printing may also name a control, which then gets the focus.
 */
#include "operations/U_DisenoEtiquetas.h"

#include "operations/U_CajasReporte.h"
#include "operations/U_ImpresionDiseno.h"
#include "operations/U_RepBarras2.h"

#include "app/U_Formulario.h"
#include "app/U_GlobalC.h"
#include "app/U_Ventanas.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/report/Barcode.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace {

// The narrow width is that of the field column alone. The wide one holds the column and the
// preview, 445 + 620 = 1065, and leaves 15 pixels to the stretch at the end of the layout.
constexpr int kAnchoAngosto = 445, kAnchoAmplio = 1080;
// The preview area: room for the largest label (600 x 500 pixels) around its centre, and the note.
constexpr int kAnchoVista = 620, kAltoVista = 640;

// A box of a few digits, four wide.
QLineEdit* Angosta(QLineEdit* e) {
    // Measured in the edit's own font, so the box follows the font in use; the 12 pixels come on
    // top of the four zeros.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    return e;
}

// With the default length a box takes values up to 999. Qt also cuts a text set by the program to
// this length, so it bounds what Poner can show.
QLineEdit* Corta(QWidget* padre, const QString& nombre, int largo = 3) {
    auto* e = Nombrado(new QLineEdit(padre), nombre);
    e->setMaxLength(largo);
    return Angosta(e);
}

// The items go in before the index is set, since an empty combo has no index 1 to select.
QComboBox* Lista(QWidget* padre, const char* nombre, const QStringList& items, int inicial) {
    auto* c = Nombrado(new QComboBox(padre), QString::fromLatin1(nombre));
    c->addItems(items);
    c->setCurrentIndex(inicial);
    return c;
}

// A row of captions and edits side by side.
QHBoxLayout* Fila(std::initializer_list<std::pair<QString, QWidget*>> campos, QWidget* padre) {
    // The row has no parent layout yet; the caller must add it to one. The captions belong to
    // `padre` at once, and the fields are expected to be its children already.
    auto* fila = new QHBoxLayout;
    for (const auto& [titulo, campo] : campos) {
        // A field with an empty caption stands alone, without a blank label before it.
        if (!titulo.isEmpty())
            fila->addWidget(new QLabel(titulo, padre));
        fila->addWidget(campo);
    }
    fila->addStretch();
    return fila;
}

namespace diseno {

using TTipo = TFormulario::TTipo;
using TCampo = TFormulario::TCampo;

// `dentro` repeats the name of a group entry in the same table, as "GrpDiseno" does for the
// label's width; left null, the field names no group, as with the copies.
TCampo Digitos(const char* nombre, const char* titulo, const char* dentro = nullptr) {
    return {.tipo = TTipo::Texto, .nombre = nombre, .titulo = QString::fromUtf8(titulo), .dentro = dentro, .largo = 3};
}

// The range, the copies and the language, the label's measures and how many to a line, the
// elements' positions, the fonts' sizes and the buttons.
std::vector<TCampo> Campos(QWidget* rango, QWidget* lenguaje, QWidget* posicion, QWidget* botones) {
    // The order counts beyond the placing: the language block is changed below by its index, 2,
    // after the range (0) and the copies (1). An entry put in before it would move that setting to
    // another field. CrearCampos looks the digit boxes up by the names given here.
    std::vector<TCampo> campos = {
        TFormulario::Propio("GrpRango", {}, rango),
        Digitos("edCantidad", "Número de Copias"),
        TFormulario::Propio("GrpLenguaje", {}, lenguaje),
        {.tipo = TTipo::Grupo, .nombre = "GrpDiseno", .titulo = QStringLiteral("Diseño Etiqueta"), .relleno = true},
        Digitos("Edancho", "Ancho Etiqueta", "GrpDiseno"),
        Digitos("EdAlto", "Altura Etiqueta", "GrpDiseno"),
        {.tipo = TTipo::Grupo,
         .nombre = "GrpMultiples",
         .titulo = QStringLiteral("Multiples Etiquetas por Linea"),
         .alLado = true,
         .relleno = true},
        Digitos("EdEtiqlinea", "Etiquetas por Linea", "GrpMultiples"),
        Digitos("EdEntretiq", "Margen entre Etiquetas", "GrpMultiples"),
        TFormulario::Propio("GrpPosicion", {}, posicion),
        {.tipo = TTipo::Grupo,
         .nombre = "GrpFuentes",
         .titulo = QStringLiteral("Tamaño de Fuentes"),
         .porFila = 2,
         .relleno = true},
        Digitos("EdFuenteCod", "Codigo de Barras", "GrpFuentes"),
        Digitos("EdFuenteAdi", "Campos Adicionales", "GrpFuentes"),
        Digitos("EdFuenteNom", "Nombre Artículo", "GrpFuentes"),
        Digitos("EdFuenteFij", "Campos Fijos", "GrpFuentes"),
        TFormulario::Propio("pnBotones", {}, botones),
    };
    // The language beside the copies.
    campos[2].alLado = true;
    return campos;
}

} // namespace diseno

// The sample barcode of the preview, drawn at the picture's size.
QPixmap MuestraBarras(const QSize& tamano) {
    // A new pixmap has undefined contents, hence the white fill. It is also the result when the
    // sample cannot be encoded: a blank picture of the asked size.
    QPixmap imagen(tamano);
    imagen.fill(Qt::white);
    // The sample is the same for every design, code128 of a fixed text, whatever type
    // CmbTipoCodigo shows.
    if (const auto forma = report::encodeBarcode(QStringLiteral("code128"), QStringLiteral("COD_ART"), false)) {
        // The painter lives only inside this block, so it has finished with the pixmap before the
        // pixmap is returned.
        QPainter pintor(&imagen);
        forma->draw(pintor, QRectF(QPointF(0, 0), QSizeF(tamano)));
    }
    return imagen;
}

// Binds each field of the design to its control.
struct TVinculos {
    // Both sides are plain pointers that own nothing: the controls belong to the dialog, the
    // values to the design given to Vinculos. The pairs serve only while both exist.
    std::vector<std::pair<QLineEdit*, QString*>> edits;
    std::vector<std::pair<QCheckBox*, bool*>> marcas;
    // A list is tied by position, not by text, so the order of the items given to a combo is part
    // of the value's meaning.
    std::vector<std::pair<QComboBox*, int*>> listas;
};
// The addresses point into the very `d` passed in, so the caller must keep that object and read or
// write it there, not in a copy. The language is absent because two radio buttons stand for one
// flag; Diseno and Poner handle it themselves.
TVinculos Vinculos(const TDisenoEtiquetas& v, TDisenoEtiqueta& d) {
    TVinculos r{.edits = {{v.EdcodServIni, &d.servIni},
                          {v.EdCodServFin, &d.servFin},
                          {v.EdcodArtIni, &d.artIni},
                          {v.EdCodArtFin, &d.artFin},
                          {v.edCantidad, &d.cantidad},
                          {v.Edancho, &d.ancho},
                          {v.EdAlto, &d.alto},
                          {v.EdMargenIzq, &d.margenIzq},
                          {v.EdEntretiq, &d.entretiq},
                          {v.EdEtiqlinea, &d.etiqLinea},
                          {v.EdCantCar, &d.caracteres},
                          {v.EdFijo[0], &d.fijo[0]},
                          {v.EdFijo[1], &d.fijo[1]},
                          {v.EdFuenteCod, &d.fuenteCod},
                          {v.EdFuenteAdi, &d.fuenteAdi},
                          {v.EdFuenteNom, &d.fuenteNom},
                          {v.EdFuenteFij, &d.fuenteFij}},
                .marcas = {},
                .listas = {{v.CmbAltura, &d.altura}, {v.CmbAnchura, &d.anchura}, {v.CmbTipoCodigo, &d.tipoCodigo}}};
    // Every element adds two edits and a tick: with nine elements the edits are 17 + 18 = 35.
    for (int e = 0; e < NumElementosDiseno; ++e) {
        r.edits.push_back({v.Filas[e], &d.elementos[e].fila});
        r.edits.push_back({v.Colus[e], &d.elementos[e].columna});
        r.marcas.push_back({v.Marcas[e], &d.elementos[e].marcado});
    }
    for (int i = 0; i < 4; ++i)
        r.listas.push_back({v.CmbAdi[i], &d.adicional[i]});
    return r;
}

} // namespace

// The steps depend on one another. Encadenar and Conectar copy or use control pointers that
// CrearCampos and CrearVista set, and Ancho needs both the preview box and its button. Poner comes
// last, when every control it writes exists.
TDisenoEtiquetas::TDisenoEtiquetas(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("TDisenoEtiquetas"));
    setWindowTitle(QStringLiteral("Diseño Etiquetas de Codigos de Barras"));
    auto* capa = new QHBoxLayout(this);
    // Without margins or spacing, the column and the preview fill exactly the widths on which the
    // two window sizes are reckoned.
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    auto* campos = new QWidget(this);
    campos->setObjectName(QStringLiteral("Campos"));
    campos->setFixedWidth(kAnchoAngosto);
    capa->addWidget(campos, 0, Qt::AlignTop);
    CrearCampos(campos);
    CrearVista();
    capa->addWidget(Vista, 0, Qt::AlignTop);
    capa->addStretch();
    Encadenar();
    Conectar();
    // The dialog starts narrow, with its size fixed before it is first shown.
    Ancho(false);
    // The design passed on already holds the controls' first values, such as one copy and "ZZ" as
    // range end, so a field the call leaves alone keeps its initial value.
    TDisenoEtiqueta d = Diseno();
    RetornaParametrizacion(m_global, d);
    Poner(d);
}

// The fields, from the range to the buttons, as the table places them.
void TDisenoEtiquetas::CrearCampos(QWidget* campos) {
    auto* izquierda = new QVBoxLayout(campos);
    izquierda->setSpacing(4);
    // These four blocks are built by hand and handed to the table as finished widgets, so they
    // must exist before it. Each call also sets the members for the controls it makes.
    QWidget* rango = CrearRango(campos);
    QWidget* lenguaje = CrearLenguaje(campos);
    QWidget* posicion = CrearPosicion(campos);
    QWidget* botones = CrearBotones(campos);
    // The form object is needed only in this function; the members filled below keep the pointers
    // to its edits.
    const TFormulario forma(campos, diseno::Campos(rango, lenguaje, posicion, botones));
    izquierda->addWidget(forma.Raiz());
    izquierda->addStretch();
    // The boxes of a few digits, four wide.
    const std::pair<QLineEdit * TDisenoEtiquetas::*, const char*> cajas[] = {
        {&TDisenoEtiquetas::edCantidad, "edCantidad"},   {&TDisenoEtiquetas::Edancho, "Edancho"},
        {&TDisenoEtiquetas::EdAlto, "EdAlto"},           {&TDisenoEtiquetas::EdEtiqlinea, "EdEtiqlinea"},
        {&TDisenoEtiquetas::EdEntretiq, "EdEntretiq"},   {&TDisenoEtiquetas::EdFuenteCod, "EdFuenteCod"},
        {&TDisenoEtiquetas::EdFuenteAdi, "EdFuenteAdi"}, {&TDisenoEtiquetas::EdFuenteNom, "EdFuenteNom"},
        {&TDisenoEtiquetas::EdFuenteFij, "EdFuenteFij"}};
    // The names must match those in diseno::Campos letter for letter, as that is how each edit is
    // found.
    for (const auto& [caja, nombre] : cajas)
        this->*caja = Angosta(forma.Campo<QLineEdit>(nombre));
    // Set before the constructor first reads the design, so one copy is the starting value.
    edCantidad->setText(QStringLiteral("1"));
}

QWidget* TDisenoEtiquetas::CrearRango(QWidget* padre) {
    auto* rango = Nombrado(new QGroupBox(QStringLiteral("Rango a imprimir "), padre), "GrpRango");
    auto* camposRango = new QFormLayout(rango);
    // `e` and `b` are references to members, so one call creates a box with its search button and
    // stores both pointers.
    const auto caja = [&](const char* titulo, const char* nombre, const char* boton, const char* inicial, QLineEdit*& e,
                          QPushButton*& b) {
        const TCajaReporte c =
            CajaReporte(rango, *camposRango, QString::fromUtf8(titulo), nombre, boton, QString::fromLatin1(inicial));
        e = c.Caja;
        b = c.Boton;
    };
    caja("Servicio Inicial", "EdcodServIni", "BtnServIni", "", EdcodServIni, BtnServIni);
    // "ZZ" doubles as the mark of an end not yet chosen: eventFilter replaces it with the initial
    // code when the initial box is left.
    caja("Servicio Final", "EdCodServFin", "BtnServFin", "ZZ", EdCodServFin, BtnServFin);
    caja("Artículo Inicial", "EdcodArtIni", "BtnArtIni", "", EdcodArtIni, BtnArtIni);
    caja("Artículo Final", "EdCodArtFin", "BtnArtFin", "ZZ", EdCodArtFin, BtnArtFin);
    return rango;
}

QWidget* TDisenoEtiquetas::CrearLenguaje(QWidget* padre) {
    auto* lenguaje = new QGroupBox(QStringLiteral("Lenguaje de Programacion"), padre);
    auto* filaLenguaje = new QHBoxLayout(lenguaje);
    // Radio buttons with the same parent exclude each other, so checking one clears the other and
    // the whole choice can be read from OptEPL alone.
    OptZPL = Nombrado(new QRadioButton(QStringLiteral("ZPL"), lenguaje), QStringLiteral("OptZPL"));
    OptEPL = Nombrado(new QRadioButton(QStringLiteral("EPL"), lenguaje), QStringLiteral("OptEPL"));
    // One button must be checked from the start; after that the exclusion keeps exactly one
    // checked.
    OptZPL->setChecked(true);
    filaLenguaje->addWidget(OptZPL);
    filaLenguaje->addWidget(OptEPL);
    return lenguaje;
}

QWidget* TDisenoEtiquetas::CrearPosicion(QWidget* padre) {
    auto* posicion = new QGroupBox(QStringLiteral("P O S I C I O N"), padre);
    auto* capaPosicion = new QVBoxLayout(posicion);
    capaPosicion->setContentsMargins(6, 6, 6, 6);
    EdMargenIzq = Corta(posicion, QStringLiteral("EdMargenIzq"));
    // Each element a row: its tick, what it prints, its row ("Vertical") and column ("Horizontal").
    auto* rejilla = new QGridLayout;
    capaPosicion->addLayout(rejilla);
    rejilla->setVerticalSpacing(2);
    rejilla->setHorizontalSpacing(4);
    // Row 0 holds the margin over the first two columns and the captions of the position boxes
    // over the last two; the elements start on row 1.
    rejilla->addLayout(Fila({{QStringLiteral("Margen Izquierdo"), EdMargenIzq}}, posicion), 0, 0, 1, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("Vertical"), posicion), 0, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("Horizontal"), posicion), 0, 3);
    // The three barcode lists are created here but placed in the loop, under the barcode's own
    // row. Height and width start on their second item.
    CmbTipoCodigo = Lista(posicion, "CmbTipoCodigo", TiposCodigoDiseno(), 0);
    CmbAltura = Lista(posicion, "CmbAltura", AlturasDiseno(), 1);
    CmbAnchura = Lista(posicion, "CmbAnchura", AnchurasDiseno(), 1);
    EdCantCar = Corta(posicion, QStringLiteral("EdCantCar"), 2);
    // Counts grid rows, not elements, because the barcode takes two: with its tick on row 1, its
    // lists go on row 2 and the next element on row 3.
    int renglon = 1;
    for (int e = 0; e < NumElementosDiseno; ++e) {
        const TNombresElemento& n = NombresElemento(e);
        Marcas[e] = Nombrado(new QCheckBox(QString::fromUtf8(n.titulo), posicion), QString::fromLatin1(n.marca));
        Filas[e] = Corta(posicion, QString::fromLatin1(n.fila));
        Colus[e] = Corta(posicion, QString::fromLatin1(n.columna));
        // The name's second line has no companion control in column 1, so its tick may spread over
        // both columns.
        rejilla->addWidget(Marcas[e], renglon, 0, 1, e == ElemNombre2 ? 2 : 1);
        rejilla->addWidget(Filas[e], renglon, 2);
        rejilla->addWidget(Colus[e], renglon, 3);
        // The row advances here for the lists and once more at the end of the loop, so the next
        // element doesn't land on them.
        if (e == ElemBarras) {
            ++renglon;
            auto* barras = new QHBoxLayout;
            barras->setContentsMargins(20, 0, 0, 0);
            barras->addWidget(CmbTipoCodigo);
            barras->addWidget(CmbAltura);
            barras->addWidget(CmbAnchura);
            barras->addStretch();
            rejilla->addLayout(barras, renglon, 0, 1, 4);
        } else if (e == ElemNombre1) {
            rejilla->addLayout(Fila({{QStringLiteral("Cant. Caracteres"), EdCantCar}}, posicion), renglon, 1);
        } else if (e >= ElemAdi1 && e <= ElemAdi4) {
            // The names count from 1 and the array from 0: ElemAdi1 gives "CmbAdi1", kept in
            // CmbAdi[0]. The temporary bytes last until the call ends, by which time Lista has
            // made its own string of them.
            QComboBox* lista = Lista(posicion, QStringLiteral("CmbAdi%1").arg(e - ElemAdi1 + 1).toLatin1().constData(),
                                     CamposAdicionales(), 0);
            // As wide as the column leaves; the open list shows every item whole.
            lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            lista->setMinimumContentsLength(8);
            // Needs the items already in the list, since the width is taken from the widest of
            // them, plus 8 pixels.
            lista->view()->setMinimumWidth(lista->view()->sizeHintForColumn(0) + 8);
            CmbAdi[e - ElemAdi1] = lista;
            rejilla->addWidget(lista, renglon, 1);
        } else if (e >= ElemFijo1) {
            // This last branch takes every element from ElemFijo1 on, so the fixed texts must stay
            // at the end of the enumeration; an element added after them would be treated as one
            // more fixed text.
            EdFijo[e - ElemFijo1] =
                Nombrado(new QLineEdit(posicion), QStringLiteral("EdFijo%1").arg(e - ElemFijo1 + 1));
            EdFijo[e - ElemFijo1]->setMaxLength(50);
            rejilla->addWidget(EdFijo[e - ElemFijo1], renglon, 1);
        }
        ++renglon;
    }
    // Spare width goes to the middle column with the lists and fixed texts; the position boxes
    // keep their size.
    rejilla->setColumnStretch(1, 1);
    return posicion;
}

QWidget* TDisenoEtiquetas::CrearBotones(QWidget* padre) {
    auto* fila = new QWidget(padre);
    auto* botones = new QHBoxLayout(fila);
    botones->setContentsMargins(0, 0, 0, 0);
    // Makes a button with a picture from the current style and no caption, so the hint is the only
    // text that explains it.
    const auto icono = [&](const char* nombre, QStyle::StandardPixmap imagen, const char* hint) {
        auto* b = BotonReporte(fila, nombre, QString());
        b->setIcon(style()->standardIcon(imagen));
        b->setToolTip(QString::fromUtf8(hint));
        botones->addWidget(b);
        return b;
    };
    Btnguardar = icono("Btnguardar", QStyle::SP_DialogSaveButton, "Guardar configuración etiquetas");
    brecuperar = icono("brecuperar", QStyle::SP_DialogOpenButton, "Recuperar Configuracion Etiqueta");
    BtnVista = icono("BtnVista", QStyle::SP_FileDialogContentsView, "Generar Vista Preliminar");
    BtnAyuda = icono("BtnAyuda", QStyle::SP_MessageBoxQuestion, "Consulte el Lenguaje de Programación de su Impresora");
    BtnShow = BotonReporte(fila, "BtnShow", QStringLiteral(">>"));
    BtnShow->setToolTip(QStringLiteral("Generar Vista Preliminar"));
    // Ancho swaps the caption between ">>" and "<<"; a fixed width keeps the button from changing
    // size with it.
    BtnShow->setFixedWidth(BtnShow->fontMetrics().horizontalAdvance(QStringLiteral("<<")) + 20);
    botones->addWidget(BtnShow);
    botones->addStretch();
    Btnimprimir = BotonReporte(fila, "Btnimprimir", QStringLiteral("&Imprimir"));
    Btncancelar = BotonReporte(fila, "Btncancelar", QStringLiteral("&Cancelar"));
    botones->addWidget(Btnimprimir);
    botones->addWidget(Btncancelar);
    return fila;
}

// The preview: the label box with the barcode and the elements' sample texts, and the note.
void TDisenoEtiquetas::CrearVista() {
    Vista = Nombrado(new QGroupBox(QStringLiteral("Vista Preliminar"), this), QStringLiteral("Vista"));
    Vista->setFixedSize(kAnchoVista, kAltoVista);
    // The label box has no layout: BtnVistaClick gives it and its children their places in pixels.
    Etiqueta = Nombrado(new QFrame(Vista), QStringLiteral("Etiqueta"));
    Etiqueta->setFrameShape(QFrame::Box);
    // A plain frame doesn't paint its own background. With the fill and this palette the label
    // shows black on white under any desktop theme, and its child labels inherit the colours.
    Etiqueta->setAutoFillBackground(true);
    QPalette blanco = Etiqueta->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    blanco.setColor(QPalette::WindowText, Qt::black);
    Etiqueta->setPalette(blanco);
    // Nothing is shown until a preview yields a label; the box stays hidden until then.
    Etiqueta->hide();
    CodBarras = Nombrado(new QLabel(Etiqueta), QStringLiteral("CodBarras"));
    CodBarras->hide();
    // Indexed by element, in the same order as Marcas, Filas and Colus. These object names are how
    // BtnVistaClick finds the label for each element of the preview. A new element needs an entry
    // in both tables, for a missing one compiles as a null pointer.
    static const char* const textos[NumElementosDiseno] = {"LBLcodigo",  "LBLnombre1",  "LBLnombre2",
                                                           "LBLcamadi1", "LBLcamadi2",  "LBLcamadi3",
                                                           "LBLcamadi4", "LBLcamfijo1", "LBLcamfijo2"};
    static const char* const muestras[NumElementosDiseno] = {"COD_ART",
                                                             "NOMBRE DE ARTICULO NOMBRE DE ARTICULO",
                                                             "CONTINUACION NOMBRE DE ARTICULO",
                                                             "CAM_ADI1",
                                                             "CAM_ADI2",
                                                             "CAM_ADI3",
                                                             "CAM_ADI4",
                                                             "",
                                                             ""};
    for (int e = 0; e < NumElementosDiseno; ++e) {
        Textos[e] = Nombrado(new QLabel(QString::fromLatin1(muestras[e]), Etiqueta), QString::fromLatin1(textos[e]));
        Textos[e]->hide();
    }
    auto* nota = Nombrado(new QLabel(QStringLiteral("Nota. La vista preliminar es un aproximado de como imprimiria la "
                                                    "etiqueta. Si se manejan varias etiquetas por linea, la vista "
                                                    "preliminar muestra la vista de una sola etiqueta."),
                                     Vista),
                          QStringLiteral("LblNota"));
    nota->setWordWrap(true);
    // Runs from 540 to 620 in a box 640 high, and from 10 to 610 in one 620 wide, so it stays
    // clear of the borders.
    nota->setGeometry(10, 540, kAnchoVista - 20, 80);
    nota->setAlignment(Qt::AlignTop | Qt::AlignLeft);
}

// The order in which Return moves through the fields, the print button last.
void TDisenoEtiquetas::Encadenar() {
    // The list holds copies of the pointers, so it must be filled after all the controls are
    // created.
    m_cadena = {EdcodServIni,
                EdCodServFin,
                EdcodArtIni,
                EdCodArtFin,
                edCantidad,
                OptZPL,
                OptEPL,
                Edancho,
                EdAlto,
                EdEntretiq,
                EdEtiqlinea,
                Marcas[ElemBarras],
                EdMargenIzq,
                Filas[ElemBarras],
                Colus[ElemBarras],
                CmbAltura,
                CmbTipoCodigo,
                CmbAnchura,
                Marcas[ElemNombre1],
                EdCantCar,
                Filas[ElemNombre1],
                Colus[ElemNombre1],
                Marcas[ElemNombre2],
                Filas[ElemNombre2],
                Colus[ElemNombre2]};
    // Each additional field follows the order tick, list, row, column; the fixed texts do the same
    // with their edit in place of the list.
    for (int i = 0; i < 4; ++i)
        m_cadena << Marcas[ElemAdi1 + i] << CmbAdi[i] << Filas[ElemAdi1 + i] << Colus[ElemAdi1 + i];
    for (int i = 0; i < 2; ++i)
        m_cadena << Marcas[ElemFijo1 + i] << EdFijo[i] << Filas[ElemFijo1 + i] << Colus[ElemFijo1 + i];
    m_cadena << EdFuenteCod << EdFuenteAdi << EdFuenteNom << EdFuenteFij;
    // Installed before the print button joins the chain, so the button is a place to arrive at
    // while its own keys stay out of eventFilter.
    for (QWidget* w : m_cadena)
        w->installEventFilter(this);
    m_cadena << Btnimprimir;
}

// Cancelling just rejects the dialog: changes to the design are stored only through Btnguardar.
// The dialog is the context of the connections, so they end with it.
void TDisenoEtiquetas::Conectar() {
    connect(Btncancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnArtIni, &QPushButton::clicked, this, [this] { ElegirArticulo(EdcodArtIni); });
    connect(BtnArtFin, &QPushButton::clicked, this, [this] { ElegirArticulo(EdCodArtFin); });
    connect(BtnServIni, &QPushButton::clicked, this, [this] { ElegirServicio(EdcodServIni); });
    connect(BtnServFin, &QPushButton::clicked, this, [this] { ElegirServicio(EdCodServFin); });
    connect(BtnShow, &QPushButton::clicked, this, [this] { Ancho(!m_ancho); });
    connect(BtnAyuda, &QPushButton::clicked, this, [] { interaction::service().information(AyudaImpresorasDiseno()); });
    connect(Btnguardar, &QPushButton::clicked, this, [this] { BtnguardarClick(); });
    connect(brecuperar, &QPushButton::clicked, this, [this] { brecuperarClick(); });
    connect(BtnVista, &QPushButton::clicked, this, [this] { BtnVistaClick(); });
    connect(Btnimprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(); });
}

void TDisenoEtiquetas::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimised window is restored,
    // and must not move the user's focus. While printing runs, a renewed show leaves the focus
    // alone too, since BtnimprimirClick places it itself.
    if (!m_enImpresion && !event->spontaneous())
        EdcodArtIni->setFocus();
}

void TDisenoEtiquetas::Ancho(bool ancho) {
    m_ancho = ancho;
    // Must come before the height is asked for, because a hidden widget doesn't count in the
    // layout's size hint.
    Vista->setVisible(ancho);
    BtnShow->setText(ancho ? QStringLiteral("<<") : QStringLiteral(">>"));
    // Wide, the height is at least the preview's: a hint of 600 gives 640. Narrow, the hint stands
    // as it is.
    const int alto = std::max(layout()->sizeHint().height(), ancho ? kAltoVista : 0);
    // A fixed size means the user can't resize the window; BtnShow and the preview button are what
    // change it.
    setFixedSize(ancho ? kAnchoAmplio : kAnchoAngosto, alto);
}

TDisenoEtiqueta TDisenoEtiquetas::Diseno() const {
    TDisenoEtiqueta d;
    // Bound to the local `d`: the loops write through the pointers, and `d` is returned once it is
    // complete.
    const TVinculos v = Vinculos(*this, d);
    for (const auto& [edit, valor] : v.edits)
        *valor = edit->text();
    for (const auto& [marca, valor] : v.marcas)
        *valor = marca->isChecked();
    for (const auto& [lista, valor] : v.listas)
        *valor = lista->currentIndex();
    d.epl = OptEPL->isChecked();
    return d;
}

void TDisenoEtiquetas::Poner(const TDisenoEtiqueta& diseno) {
    // A copy, because Vinculos needs a design it could write to; here the pointers are only read.
    TDisenoEtiqueta d = diseno;
    // Filling the boxes this way doesn't set off the range completion in eventFilter, which waits
    // for a box to lose the focus.
    const TVinculos v = Vinculos(*this, d);
    for (const auto& [edit, valor] : v.edits)
        edit->setText(*valor);
    for (const auto& [marca, valor] : v.marcas)
        marca->setChecked(*valor);
    for (const auto& [lista, valor] : v.listas)
        lista->setCurrentIndex(*valor);
    (d.epl ? OptEPL : OptZPL)->setChecked(true);
}

void TDisenoEtiquetas::Enfocar(const QString& nombre) {
    // Looks the control up by object name, among all descendants of the dialog; a name that
    // matches none leaves the focus where it is.
    if (auto* w = findChild<QWidget*>(nombre))
        w->setFocus();
}

// Serves the controls of the chain: completes the range when a box is left, opens a search with
// the space bar, and hands the remaining keys to TeclaDeCadena.
bool TDisenoEtiquetas::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // A single article is the common short cut: with "A10" typed as initial and the end still
        // "ZZ" or empty, the end becomes "A10". An end already typed, say "B20", is kept.
        if (watched == EdcodArtIni && !EdcodArtIni->text().isEmpty() &&
            (EdCodArtFin->text() == u"ZZ" || EdCodArtFin->text().isEmpty()))
            EdCodArtFin->setText(EdcodArtIni->text());
        else if (watched == EdcodServIni && (EdCodServFin->text() == u"ZZ" || EdCodServFin->text().isEmpty()))
            EdCodServFin->setText(EdcodServIni->text());
        else if (watched == EdCodServFin && EdCodServFin->text().isEmpty())
            EdCodServFin->setText(QStringLiteral("ZZ"));
        // The event is passed on, not consumed; the edit needs its own focus-out handling, such as
        // hiding the cursor.
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    // In this one box Escape goes to the cancel button and stops there, so it doesn't reach the
    // chain's handling.
    if (tecla == Qt::Key_Escape && watched == EdEtiqlinea) {
        Btncancelar->setFocus();
        return true;
    }
    // Only the four code boxes treat the space bar as a search, so a space can't be typed in them.
    // Elsewhere it goes on, and ticks and radio buttons still answer to it.
    if (tecla == Qt::Key_Space) {
        const std::pair<QLineEdit*, QPushButton*> codigos[] = {
            {EdcodServIni, BtnServIni}, {EdCodServFin, BtnServFin}, {EdcodArtIni, BtnArtIni}, {EdCodArtFin, BtnArtFin}};
        for (const auto& [caja, boton] : codigos)
            if (watched == caja) {
                // Goes through the button, so key and mouse share the connection made in Conectar.
                // Returning true keeps the space out of the code.
                boton->click();
                return true;
            }
    }
    // The base class sees the key only when TeclaDeCadena doesn't take it.
    return TeclaDeCadena(watched, event, m_cadena, Btncancelar) || QDialog::eventFilter(watched, event);
}

// The search receives a condition built from the two service boxes as they stand at that moment; a
// service range changed later counts from the next search.
void TDisenoEtiquetas::ElegirArticulo(QLineEdit* caja) {
    ElegirCodigo(m_global, caja, QStringLiteral("TMaterial"),
                 ArgumentosServicio(CondicionServicio(EdcodServIni->text(), EdCodServFin->text())));
}

void TDisenoEtiquetas::ElegirServicio(QLineEdit* caja) {
    ElegirCodigo(m_global, caja, QStringLiteral("TServicio"), {{QStringLiteral("seleccion"), true}});
}

void TDisenoEtiquetas::BtnguardarClick() {
    if (!interaction::service().confirm(QStringLiteral("Esta Seguro que Desea Guardar la Configuración Actual?"),
                                        interaction::Button::No))
        return;
    // The controls are read only after the confirmation, so a refusal leaves both the stored
    // settings and the screen untouched.
    GuardaParametrizacion(m_global, Diseno());
    interaction::service().information(QStringLiteral("Configuración Guardada"));
}

void TDisenoEtiquetas::brecuperarClick() {
    if (!interaction::service().confirm(QStringLiteral("Esta Seguro que Desea Recuperar la Configuración Guardada?"),
                                        interaction::Button::No))
        return;
    // Starts from the design on screen, as the constructor does, so any field the call doesn't set
    // keeps what the user has.
    TDisenoEtiqueta d = Diseno();
    RetornaParametrizacion(m_global, d);
    Poner(d);
    interaction::service().information(QStringLiteral("Configuración Retornada"));
}

void TDisenoEtiquetas::BtnVistaClick() {
    // Opens the preview only if it is closed; calling Ancho through the button's toggle would hide
    // one already open.
    if (!m_ancho)
        Ancho(true);
    TDisenoEtiqueta d = Diseno();
    // The design goes back to the controls right after this call, so whatever the preview settled
    // in it is what the user sees.
    const TVistaDiseno vista = VistaDiseno(d);
    Poner(d);
    // Without a label the previous drawing stays as it was and only the focus may move.
    if (vista.etiqueta) {
        Etiqueta->setGeometry(vista.caja);
        Etiqueta->show();
        // Every element is hidden first, so one shown by an earlier preview and since unticked
        // doesn't linger.
        for (QLabel* l : Textos)
            l->hide();
        CodBarras->hide();
        for (const TElementoVista& e : vista.elementos) {
            // The name must be one of those CrearVista gave to the children of the label box, as
            // the pointer is used directly.
            auto* l = Etiqueta->findChild<QLabel*>(e.nombre);
            if (l == CodBarras) {
                // The barcode fills its whole rectangle, with a picture drawn at that size; a text
                // takes only the top left corner and gets its size from its font.
                CodBarras->setGeometry(e.caja);
                CodBarras->setPixmap(MuestraBarras(e.caja.size()));
            } else {
                QFont letra = l->font();
                letra.setPointSize(e.puntos);
                l->setFont(letra);
                l->setText(e.texto);
                // Comes after font and text, since both decide the size; adjusted earlier, the
                // label could cut the text.
                l->adjustSize();
                l->move(e.caja.topLeft());
            }
            l->show();
        }
    }
    if (vista.foco)
        Enfocar(*vista.foco);
}

void TDisenoEtiquetas::BtnimprimirClick() {
    TDisenoEtiqueta d = Diseno();
    const TDialogoBarras2 dialogo = DialogoBarras(*this);
    // Raised before printing so that a show of the dialog during it doesn't jump to the initial
    // article box. The guard lowers it on every way out, exceptions included.
    m_enImpresion = true;
    const auto fin = qScopeGuard([this] { m_enImpresion = false; });
    // A returned name is the control to go to; without one the focus stays. The design is put back
    // first in either case.
    const std::optional<QString> foco = ImprimirDiseno(m_global, d, dialogo);
    Poner(d);
    if (foco)
        Enfocar(*foco);
}

// The factory builds a new dialog at each call, so each one loads the stored settings afresh. It
// keeps a reference to `global`, which must therefore outlive the registration.
void RegistrarDisenoEtiquetas(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TDisenoEtiquetas>(QStringLiteral("TDisenoEtiquetas"),
                                         [&global] { return std::make_unique<TDisenoEtiquetas>(global); }, {}, {});
}
