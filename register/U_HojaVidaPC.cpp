/*
 * Shows and edits the life sheet of computer assets in a master form whose pages are built from
 * tables of sections. The constructor turns those tables into boxes bound to the dataset of
 * TDatosAc and keeps maps between each box and its four-digit code, which the keyboard handling
 * uses to move the focus. FormShow opens the rows through the rules object with the current
 * filter, then fills the software grid and the novelties. The software grid is not data-bound:
 * CargarSoftware fills it from the database, and the rules object reads it back through the
 * Software callback.
 */
#include "register/U_HojaVidaPC.h"

#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_Formulario.h"
#include "app/U_GlobalC.h"
#include "app/U_Reporte.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QAction>
#include <QByteArray>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <deque>
#include <vector>

namespace {

const QString kTituloHojaVida = QStringLiteral("Hoja de Vida");
// Serves both as the search column and as the prefix of the filter caption, as in "CODIGO=12".
const QString kCampoBusqueda = QStringLiteral("CODIGO");

struct TSeccion {
    // Gives the first two digits of each attribute code, and so the column: changing a number
    // binds the section's boxes to other columns.
    int numero;
    const char* titulo;
    std::initializer_list<const char*> atributos;
};

// Four entries, like the peripherals and the other components; OrdenRetorno counts on four for
// every section but 13.
const QStringList kComponente{QStringLiteral("Tipo"), QStringLiteral("Fabricante"), QStringLiteral("Tecnología"),
                              QStringLiteral("Serial")};

// The first page: the peripherals on top, then the components in rows of four (a component without
// attributes of its own has those of kComponente); the second page holds the network data.
const TSeccion kPerifericos[] = {{14, "Monitor", {"Fabricante", "Modelo", "Serial", "Pulgadas"}},
                                 {15, "Teclado", {"Fabricante", "Modelo", "Tecnología", "Serial"}},
                                 {16, "Mouse", {"Fabricante", "Modelo", "Serial", "Tecnología"}}};
const TSeccion kComponentes[] = {{1, "Procesador", {"Tipo", "Clase", "Zocalo", "Velocidad"}},
                                 {2, "Tarjeta Madre", {"Nombre", "Chipset", "BIOS", "Serial"}},
                                 {3, "Memoria RAM", {"Modulo", "Tecnología", "Velocidad", "Fabricante"}},
                                 {4, "Disco Duro", {"Fabricante", "Capacidad", "Tecnología", "Serial"}},
                                 {5, "Disco Optico", {"Fabricante", "Tipo", "Tecnología", "Serial"}},
                                 {6, "Tarjeta de Video", {}},
                                 {7, "Tarjeta de Sonido", {}},
                                 {8, "Tarjeta de Red", {}},
                                 {9, "Tarjeta Inalambrica", {}},
                                 {10, "Otros", {}},
                                 {11, "Otros", {}},
                                 {12, "Otros", {}}};
const TSeccion kRed{13,
                    "Datos de Red",
                    {"Nombre de Equipo", "Proxy", "MAC", "Dominio", "DHCP", "Dirección IP", "Máscara de Subred",
                     "Puerta de Enlace", "Servidor DNS", "Servidor WINS"}};

using TTipo = TFormulario::TTipo;

// The rows of the sheet's table: the header, then each page with its sections, a box of each
// attribute named "DB" and its code, bound to the column "C" and its code.
class TFilasHoja {
public:
    std::vector<TFormulario::TCampo> filas;
    // The codes of the attributes, in the order of the rows.
    QStringList codigos;

    // Each row names its container in dentro, and a container comes before the rows placed in it.
    // The two widgets are created by the caller, which also keeps using them afterwards.
    TFilasHoja(QTableWidget* software, ui::DBGrid* novedades) {
        filas = {
            {.tipo = TTipo::Rotulo, .nombre = "lblCodigo", .titulo = QStringLiteral("Codigo Material")},
            {.tipo = TTipo::Rotulo, .nombre = "lblDescripcion", .titulo = QStringLiteral("Descripción Material")},
            {.tipo = TTipo::Paginas, .nombre = "Paginas"},
            {.tipo = TTipo::Pagina, .nombre = "pagina1", .titulo = QStringLiteral("Pagina 1"), .dentro = "Paginas"},
            {.tipo = TTipo::Panel, .nombre = "PnlPerifericos", .dentro = "pagina1", .porFila = 3}};
        for (const TSeccion& s : kPerifericos)
            Seccion(s, "PnlPerifericos");
        filas.push_back({.tipo = TTipo::Panel, .nombre = "PnlComponentes", .dentro = "pagina1", .porFila = 4});
        for (const TSeccion& s : kComponentes)
            Seccion(s, "PnlComponentes");
        // The second page: the software list and the network data; the third, the posted novelties.
        filas.insert(
            filas.end(),
            {{.tipo = TTipo::Pagina,
              .nombre = "pagina2",
              .titulo = QStringLiteral("Pagina 2"),
              .dentro = "Paginas",
              .porFila = 2},
             {.tipo = TTipo::Grupo,
              .nombre = "GrpSoftware",
              .titulo = QStringLiteral("Datos de Software"),
              .dentro = "pagina2"},
             {.tipo = TTipo::Propio, .nombre = "StringGrid1", .dentro = "GrpSoftware", .propio = software},
             {.tipo = TTipo::Boton, .nombre = "Button1", .titulo = QStringLiteral("Agregar"), .dentro = "GrpSoftware"},
             {.tipo = TTipo::Boton,
              .nombre = "Button2",
              .titulo = QStringLiteral("Borrar"),
              .dentro = "GrpSoftware",
              .alLado = true}});
        // Follows the software group inside pagina2, which places two groups per row.
        Seccion(kRed, "pagina2");
        filas.insert(
            filas.end(),
            {{.tipo = TTipo::Pagina, .nombre = "pagina3", .titulo = QStringLiteral("Pagina 3"), .dentro = "Paginas"},
             {.tipo = TTipo::Grupo,
              .nombre = "GrpNovedades",
              .titulo = QStringLiteral("Novedades al Bien"),
              .dentro = "pagina3"},
             {.tipo = TTipo::Propio, .nombre = "GridNovedades", .dentro = "GrpNovedades", .propio = novedades}});
    }

private:
    // Adds a group box and one text row per attribute. The group's name is stored once, and its
    // pointer is reused as the container of all the section's boxes.
    void Seccion(const TSeccion& s, const char* dentro) {
        const char* grupo = Nombre(QStringLiteral("Seccion%1").arg(s.numero));
        filas.push_back(
            {.tipo = TTipo::Grupo, .nombre = grupo, .titulo = QString::fromUtf8(s.titulo), .dentro = dentro});
        QStringList atributos;
        for (const char* a : s.atributos)
            atributos << QString::fromUtf8(a);
        if (atributos.isEmpty())
            atributos = kComponente;
        // The code is the section and the attribute's position from 1, each padded to two digits:
        // the first attribute of section 1 gives "0101", box DB0101 and column C0101; the tenth of
        // section 13 gives "1310". Reordering the attributes of a section therefore moves their
        // titles to other columns.
        for (qsizetype a = 0; a < atributos.size(); ++a) {
            const QString codigo =
                QStringLiteral("%1%2").arg(s.numero, 2, 10, QLatin1Char('0')).arg(a + 1, 2, 10, QLatin1Char('0'));
            codigos << codigo;
            filas.push_back({.tipo = TTipo::Texto,
                             .nombre = Nombre(QStringLiteral("DB") + codigo),
                             .titulo = atributos[a],
                             .dentro = grupo,
                             .columna = Nombre(QStringLiteral("C") + codigo),
                             .largo = 40,
                             .mayusculas = true});
        }
    }
    // The names the rows point to, kept while the table is read.
    const char* Nombre(const QString& nombre) { return m_nombres.emplace_back(nombre.toLatin1()).constData(); }

    // The rows hold bare pointers into these arrays, so an entry must not be changed or removed
    // while the rows are in use. A deque leaves its existing entries in place as it grows at the
    // end.
    std::deque<QByteArray> m_nombres;
};

// Return walks the attributes in this order; from 1204 it turns to the second page.
QStringList OrdenRetorno() {
    // Fifteen sections of four attributes and one of ten make 70 codes, from "1401" to "1310". The
    // counts are written here apart from the section tables, so an attribute added there must be
    // counted here too.
    QStringList orden;
    for (int seccion : {14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})
        for (int a = 1; a <= (seccion == 13 ? 10 : 4); ++a)
            orden << QStringLiteral("%1%2").arg(seccion, 2, 10, QLatin1Char('0')).arg(a, 2, 10, QLatin1Char('0'));
    return orden;
}

} // namespace

THojaVidaPC::THojaVidaPC(TGlobalC& global, TDatosAc& datosAc, TReglasHojaVidaPC& reglas, QWidget* parent)
    : TfrmMaestra(global, parent), m_global(global), m_datosAc(datosAc), m_reglas(reglas),
      m_novedades(global.Datos().BDActual) {
    setObjectName(QStringLiteral("THojaVidaPC"));
    setWindowTitle(kTituloHojaVida);
    setTitulo(kTituloHojaVida);
    setFixedSize(1100, 720);
    data::DataSource& fuente = datosAc.DHojaVidaPC;
    Enlazar(&fuente, QStringLiteral("CODIGO"));
    // The code cannot be edited here, and its row is hidden because lblCodigo shows it in the
    // sheet's header.
    EdCampo1->setReadOnly(true);
    if (auto* campos = qobject_cast<QFormLayout*>(pnCampos->layout()))
        campos->setRowVisible(EdCampo1, false);
    DBGdDatos->setColumns({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                           {QStringLiteral("DESMAT"), QStringLiteral("Descripcion")}});
    ColumnasBusqueda({{kCampoBusqueda, QStringLiteral("Código")}});
    using B = ui::NavigateButton;
    // The set has no button to insert or delete, so the navigator offers only moving, editing and
    // refreshing.
    DBNavigator->setVisibleButtons({B::First, B::Prior, B::Next, B::Last, B::Edit, B::Post, B::Cancel, B::Refresh});
    Imprimir1 = popMenu->addAction(QStringLiteral("Imprimir"));
    Imprimir1->setObjectName(QStringLiteral("Imprimir1"));
    connect(Imprimir1, &QAction::triggered, this, [this] { Imprimir1Click(); });

    StringGrid1 = new QTableWidget;
    StringGrid1->setColumnCount(3);
    StringGrid1->setHorizontalHeaderLabels({QString(), QStringLiteral("Descripción"), QStringLiteral("Versión")});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setColumnWidth(0, 30);
    StringGrid1->setColumnWidth(1, 600);
    StringGrid1->setColumnWidth(2, 200);
    StringGrid1->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: silver; font-weight: bold; }"));
    StringGrid1->setStyleSheet(QStringLiteral("QTableWidget::item { padding-left: 5px; color: black; }"));
    // Remembers the row for Button2, because the click on the button comes after the choice of the
    // cell. The value is -1 when the grid has no current cell.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int fila, int, int, int) { m_filaSeleccionada = fila; });
    GridNovedades = new ui::DBGrid;
    GridNovedades->setDataSource(&m_fuenteNovedades);
    GridNovedades->setColumns({{QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                               {QStringLiteral("NUMERO"), QStringLiteral("Numero")},
                               {QStringLiteral("NOVEDAD1"), QStringLiteral("Descripción")},
                               {QStringLiteral("TNOVEDAD"), QStringLiteral("Tipo Novedad")},
                               {QStringLiteral("TREALIZA"), QStringLiteral("Realiza")},
                               {QStringLiteral("TREVISA"), QStringLiteral("Revisa")}});
    // Declared before the form built from it, so the names its rows point to are still there for
    // as long as forma exists.
    const TFilasHoja hoja(StringGrid1, GridNovedades);
    const TFormulario forma(pnCampos, hoja.filas, &fuente);
    AgregarCampo(QString(), forma.Raiz());
    // Fills both directions: from code to box, to give the focus, and from box to code, to
    // recognise the box in which a key was pressed.
    for (const QString& codigo : hoja.codigos) {
        auto* edit = forma.Campo<ui::DBEdit>(QByteArray("DB" + codigo.toLatin1()).constData());
        m_atributos.insert(codigo, edit);
        m_codigoDe.insert(edit, codigo);
    }
    lblCodigo = forma.Campo<QLabel>("lblCodigo");
    lblDescripcion = forma.Campo<QLabel>("lblDescripcion");
    Paginas = forma.Campo<QTabWidget>("Paginas");
    Button1 = forma.Campo<QPushButton>("Button1");
    Button2 = forma.Campo<QPushButton>("Button2");
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { EliminarFilaSoftware(); });

    // The header labels are not bound to columns, so they are rewritten both when the dataset
    // changes and when the current row moves. They are blank without a row. THojaVidaPC here is
    // the dataset member of TDatosAc, not this class.
    const auto rotulos = [this] {
        const data::ClientDataSet& ds = m_datosAc.THojaVidaPC;
        const bool fila = ds.isActive() && !ds.isEmpty();
        lblCodigo->setText(fila ? ds.value(u"CODIGO").toString() : QString());
        lblDescripcion->setText(fila ? ds.value(u"DESMAT").toString() : QString());
    };
    connect(&fuente, &data::DataSource::dataSetChanged, this, rotulos);
    connect(&fuente, &data::DataSource::scrolled, this, rotulos);
    // The rules object gets the grid's rows through this callback. It captures this, so it may be
    // called only while the window exists, and constructing another window over the same rules
    // replaces it.
    reglas.Software = [this] { return Software(); };
}

// Looks up the MATID of a material by its CODIGO. An empty answer becomes a null QVariant rather
// than 0, so a code not found does not turn into an id.
QVariant THojaVidaPC::MatIdDe(const QString& codigo) const {
    const QString id =
        m_global.BuscarCampo(codigo, QStringLiteral("MATERIAL"), QStringLiteral("MATID"), QStringLiteral("CODIGO"));
    return id.isEmpty() ? QVariant() : QVariant(id.toLongLong());
}

// A code assigned to the window wins over any search text, which is then ignored. Otherwise an
// empty text or "*" selects all the rows, and another text such as "12" selects by prefix.
UHojaVida::TFiltro THojaVidaPC::Filtro(const QString& texto) const {
    using T = UHojaVida::TFiltro::Tipo;
    if (!m_codigo.isEmpty())
        return {.tipo = T::Activo, .matId = MatIdDe(m_codigo)};
    if (texto.isEmpty() || texto == u"*")
        return {.tipo = T::Todos};
    return {.tipo = T::Prefijo, .texto = texto};
}

void THojaVidaPC::FormShow() {
    TfrmMaestra::FormShow();
    // The empty text gives the assigned asset if there is one, or else all the rows.
    m_filtro = Filtro(QString());
    try {
        m_reglas.Abrir(m_filtro);
    } catch (const db::Error& e) {
        // A database error is reported and the window goes on opening; the steps below check that
        // the dataset is active before they read from it.
        interaction::service().error(e.message());
    }
    CargarSoftware();
    const data::ClientDataSet& ds = m_datosAc.THojaVidaPC;
    // Without a current row the novelties are opened with a null id.
    UHojaVida::AbrirNovedades(m_novedades, ds.isActive() && !ds.isEmpty() ? ds.value(u"MATID") : QVariant());
    elegirColumna(0);
    lbltitulo->setText(m_descripcionFiltro.trimmed().isEmpty()
                           ? kTituloHojaVida
                           : QStringLiteral("Modo Filtrado: ") + m_descripcionFiltro);
}

// Returns true only if the search found rows. It does nothing outside the Browse state, so a sheet
// being edited is not reopened under the user.
bool THojaVidaPC::AplicarFiltro(const QString& texto) {
    data::ClientDataSet& ds = m_datosAc.THojaVidaPC;
    if (ds.state() != data::State::Browse)
        return false;
    // Kept so that a search without results can return to the rows shown before.
    const UHojaVida::TFiltro anterior = m_filtro;
    const QString descripcionAnterior = m_descripcionFiltro;
    m_descripcionFiltro = kCampoBusqueda + QLatin1Char('=') + texto;
    m_filtro = Filtro(texto);
    bool hallado = true;
    try {
        m_reglas.Abrir(m_filtro);
        // A first row with a blank CODIGO counts as nothing found. After the warning, the former
        // filter and its caption are put back and the dataset is opened again with them.
        if (ds.isEmpty() || ds.value(u"CODIGO").toString().isEmpty()) {
            interaction::service().warning(MensajeNoEncontrado);
            m_filtro = anterior;
            m_descripcionFiltro = descripcionAnterior;
            m_reglas.Abrir(m_filtro);
            hallado = false;
        }
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        hallado = false;
    }
    // The caption follows m_descripcionFiltro, which by now is either the new search or the
    // restored one.
    if (ModoLista() && !m_descripcionFiltro.trimmed().isEmpty())
        lbltitulo->setText(QStringLiteral("Modo Filtrado: ") + m_descripcionFiltro);
    return hallado;
}

void THojaVidaPC::bbtnBuscarClick() {
    TfrmMaestra::bbtnBuscarClick();
    // The search may have changed the current row, and the software grid does not follow the
    // dataset by itself.
    CargarSoftware();
}

void THojaVidaPC::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    TfrmMaestra::DBNavigatorBeforeAction(boton);
    // Editing needs permission "012". The exception is thrown before the action is carried out,
    // after the base class has made its own checks.
    if (boton == ui::NavigateButton::Edit && !m_global.TienePermiso(QStringLiteral("012")))
        throw data::Abort();
}

void THojaVidaPC::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmMaestra::DBNavigatorClick(boton);
    // Reloads after any button, not just after a move, so software rows typed but not stored are
    // replaced by those of the database.
    CargarSoftware();
    if (boton == ui::NavigateButton::Edit) {
        // The page is turned first, because box 1401, the first in the Return order, is on it.
        Paginas->setCurrentIndex(0);
        m_atributos.value(QStringLiteral("1401"))->setFocus();
    }
}

// Puts new items in the three cells: the number, counted from 1, and two blanks. The table owns
// its items and deletes those replaced, so this erases the row's texts and must run before they
// are set.
void THojaVidaPC::NumerarFila(int fila) {
    for (int c = 0; c < 3; ++c)
        StringGrid1->setItem(fila, c, new QTableWidgetItem(c == 0 ? QString::number(fila + 1) : QString()));
}

// Leaves one blank numbered row when there is no asset to read; otherwise the asset's software
// followed by a blank row to type in. Two programs give three rows, numbered 1 to 3.
void THojaVidaPC::CargarSoftware() {
    StringGrid1->clearContents();
    StringGrid1->setRowCount(1);
    NumerarFila(0);
    // Reset after the row count changes, since dropping rows can move the current cell and make
    // the handler store a row again.
    m_filaSeleccionada = -1;
    const data::ClientDataSet& ds = m_datosAc.THojaVidaPC;
    if (!ds.isActive() || ds.isEmpty() || ds.value(u"MATID").isNull())
        return;
    const QList<UHojaVida::TSoftware> filas = UHojaVida::LeerSoftware(m_global.Datos().BDActual, ds.value(u"MATID"));
    StringGrid1->setRowCount(static_cast<int>(filas.size()) + 1);
    for (int i = 0; i < filas.size(); ++i) {
        // Creates the items that the next two lines write to; cells of rows just added have none.
        NumerarFila(i);
        StringGrid1->item(i, 1)->setText(filas[i].nombre);
        StringGrid1->item(i, 2)->setText(filas[i].version);
    }
    NumerarFila(static_cast<int>(filas.size()));
}

// Returns the name and version of each row in grid order. Blank rows are included, such as the
// last one left by CargarSoftware, so the receiver must expect empty entries.
QList<UHojaVida::TSoftware> THojaVidaPC::Software() const {
    QList<UHojaVida::TSoftware> filas;
    const auto texto = [this](int fila, int columna) {
        const QTableWidgetItem* item = StringGrid1->item(fila, columna);
        // A cell may have no item, which reads as an empty text.
        return item ? item->text() : QString();
    };
    for (int fila = 0; fila < StringGrid1->rowCount(); ++fila)
        filas.append({texto(fila, 1), texto(fila, 2)});
    return filas;
}

// Appends a blank row at the end; with three rows, the new one has index 3 and shows number 4.
void THojaVidaPC::Button1Click() {
    const int fila = StringGrid1->rowCount();
    StringGrid1->setRowCount(fila + 1);
    NumerarFila(fila);
}

void THojaVidaPC::EliminarFilaSoftware() {
    // Without a remembered row, or with one past the end, nothing is removed.
    if (m_filaSeleccionada < 0 || m_filaSeleccionada >= StringGrid1->rowCount())
        return;
    // The numbers stay as they are until the next load.
    StringGrid1->removeRow(m_filaSeleccionada);
    // Removing the row can move the current cell and store its neighbour, so the reset comes last.
    // A second click then removes nothing until the current cell changes.
    m_filaSeleccionada = -1;
}

// Handles a key pressed in an attribute box and returns true if it was used up, which stops it
// from reaching the box. Escape and F11 go through the navigator's buttons, so they act like a
// click on Cancel or Post.
bool THojaVidaPC::AtributoKeyDown(const QString& codigo, QKeyEvent* tecla) {
    using B = ui::NavigateButton;
    switch (tecla->key()) {
    case Qt::Key_Escape:
        DBNavigator->btnClick(B::Cancel);
        return true;
    case Qt::Key_F11:
        DBNavigator->btnClick(B::Post);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Built at the first Return and kept, as the order does not change.
        static const QStringList orden = OrdenRetorno();
        const qsizetype i = orden.indexOf(codigo);
        // After the last code, "1310" at index 69 of 70, Return posts the sheet instead of moving
        // on.
        if (i + 1 >= orden.size()) {
            DBNavigator->btnClick(B::Post);
            return true;
        }
        // Box 1301 is on the second page, which must be showing when it gets the focus. The other
        // steps stay on the same page.
        if (codigo == u"1204")
            Paginas->setCurrentIndex(1);
        m_atributos.value(orden[i + 1])->setFocus();
        return true;
    }
    default:
        return false;
    }
}

bool THojaVidaPC::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && isVisible()) {
        // Tested before the pages, because the attribute boxes are inside Paginas too and the next
        // test would let their keys through unhandled.
        if (const auto it = m_codigoDe.constFind(watched); it != m_codigoDe.constEnd())
            return AtributoKeyDown(it.value(), static_cast<QKeyEvent*>(event));
        if (DentroDe(qobject_cast<QWidget*>(watched), Paginas))
            return false; // the grids and buttons of the pages keep their own keys
    }
    return TfrmMaestra::eventFilter(watched, event);
}

// Prints only when a code was assigned to the window; opened over the whole list, it does nothing.
// The sheet printed is that of the assigned code, not of the current row.
void THojaVidaPC::Imprimir1Click() {
    if (m_codigo.isEmpty())
        return;
    const QVariant matId = MatIdDe(m_codigo);
    // Separate datasets, so printing does not move or refilter those on the screen. They are
    // locals passed by address, and so may be used only until MostrarReporte returns.
    data::ClientDataSet hv(m_global.Datos().BDActual), sw(m_global.Datos().BDActual),
        novedades(m_global.Datos().BDActual);
    QVariantMap variables;
    // Everything is read before the report opens, so a database error ends in a message and no
    // report.
    try {
        UHojaVida::AbrirImpresion(hv, sw, novedades, matId);
        variables = UHojaVida::VariablesImpresion(m_global, matId);
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return;
    }
    MostrarReporte(
        m_global, QStringLiteral("RepAF_HojaVida.fr3"),
        {{QStringLiteral("DataHV"), &hv}, {QStringLiteral("DataSW"), &sw}, {QStringLiteral("DataNovedad"), &novedades}},
        [variables](const QString& nombre) -> std::optional<QVariant> {
            // The map's own lookup is case-sensitive, so the names are compared one by one without
            // regard to case. A name not found gives nullopt, which differs from a variable with a
            // null value.
            for (auto it = variables.constBegin(); it != variables.constEnd(); ++it)
                if (it.key().compare(nombre, Qt::CaseInsensitive) == 0)
                    return it.value();
            return std::nullopt;
        });
    raise();
}

// Registers the dialog under its name, with a factory, a step that takes the arguments and one
// that gives the result. The factory keeps references, so global, datosAc and reglas must outlive
// its use.
void RegistrarHojaVidaPC(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datosAc,
                         TReglasHojaVidaPC& reglas) {
    ventanas.addDialog<THojaVidaPC>(
        QStringLiteral("THojaVidaPC"),
        [&global, &datosAc, &reglas] { return std::make_unique<THojaVidaPC>(global, datosAc, reglas); },
        [](THojaVidaPC& ventana, const QVariantMap& argumentos) {
            // A missing "codigo" gives an empty text. The result step returns an empty map, so the
            // caller gets no data back.
            ventana.AsignarCodigo(argumentos.value(QStringLiteral("codigo")).toString().trimmed());
        },
        [](THojaVidaPC&) { return QVariantMap{}; });
}
