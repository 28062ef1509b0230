#include "app/U_Formulario.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/db/Attachment.h"
#include "platform/ui/DBControls.h"
#include "tests/support/RevisarVentana.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/VentanaPrueba.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

using namespace testsupport;
using TTipo = TFormulario::TTipo;

namespace {

// A window of every kind of field, bound and not, on the form, in a group of two fields a row and
// on two pages, with fields set beside the one before them.
const TFormulario::TCampo kCampos[] = {
    {.tipo = TTipo::Texto, .nombre = "DBCodigo", .titulo = QStringLiteral("Código"), .columna = "CODIGO"},
    {.tipo = TTipo::Fecha,
     .nombre = "DBFecha",
     .titulo = QStringLiteral("Fecha de Creación"),
     .columna = "FECHA",
     .alLado = true},
    {.tipo = TTipo::Codigo,
     .nombre = "EdCiudad",
     .titulo = QStringLiteral("Ciudad"),
     .largo = 8,
     .mayusculas = true,
     .boton = "BtnCiudad",
     .etiqueta = "LblCiudad"},
    {.tipo = TTipo::Grupo, .nombre = "GrpOpciones", .titulo = QStringLiteral("Opciones del Informe"), .porFila = 2},
    {.tipo = TTipo::Casilla,
     .nombre = "DBActiva",
     .titulo = QStringLiteral("Ciudad activa"),
     .dentro = "GrpOpciones",
     .columna = "ACTIVA",
     .valores = {QStringLiteral("S"), QStringLiteral("N")}},
    {.tipo = TTipo::Casilla,
     .nombre = "ChkTodas",
     .titulo = QStringLiteral("Mostrar todas las ciudades"),
     .dentro = "GrpOpciones",
     .marcada = true},
    {.tipo = TTipo::Lista,
     .nombre = "CmbOrden",
     .titulo = QStringLiteral("Orden"),
     .dentro = "GrpOpciones",
     .opciones = {QStringLiteral("Por código"), QStringLiteral("Por nombre del departamento")}},
    {.tipo = TTipo::Numero,
     .nombre = "SpnCopias",
     .titulo = QStringLiteral("Copias"),
     .dentro = "GrpOpciones",
     .minimo = 1,
     .maximo = 99},
    {.tipo = TTipo::Fecha, .nombre = "EdCorte", .titulo = QStringLiteral("Fecha de Corte"), .dentro = "GrpOpciones"},
    {.tipo = TTipo::Paginas, .nombre = "PaginaDatos"},
    {.tipo = TTipo::Pagina, .nombre = "Pagina1", .titulo = QStringLiteral("Datos Generales"), .dentro = "PaginaDatos"},
    {.tipo = TTipo::Texto,
     .nombre = "DBNombre",
     .titulo = QStringLiteral("Nombre"),
     .dentro = "Pagina1",
     .columna = "NOMBRE",
     .mayusculas = true},
    {.tipo = TTipo::Memo,
     .nombre = "DBNotas",
     .titulo = QStringLiteral("Observaciones"),
     .dentro = "Pagina1",
     .columna = "NOTAS"},
    {.tipo = TTipo::Pagina,
     .nombre = "Pagina2",
     .titulo = QStringLiteral("Datos Adicionales"),
     .dentro = "PaginaDatos"},
    {.tipo = TTipo::Panel, .nombre = "PnlReferencia", .dentro = "Pagina2"},
    {.tipo = TTipo::Texto,
     .nombre = "EdReferencia",
     .titulo = QStringLiteral("Referencia"),
     .dentro = "PnlReferencia",
     .largo = 10},
    {.tipo = TTipo::Boton,
     .nombre = "BtnBuscar",
     .titulo = QStringLiteral("&Buscar Ciudad"),
     .dentro = "PnlReferencia",
     .alLado = true},
    {.tipo = TTipo::Boton,
     .nombre = "BtnVer",
     .titulo = QStringLiteral("Ver"),
     .dentro = "PnlReferencia",
     .herramienta = true,
     .alLado = true},
};

class FormularioTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_db = createDatabase(Engine::Embedded, m_folder.file(QStringLiteral("formulario.fdb")));
        m_db->execute(QStringLiteral("CREATE TABLE CIUDAD (CIUID INTEGER NOT NULL PRIMARY KEY, CODIGO CHAR(6), "
                                     "NOMBRE VARCHAR(30), ACTIVA CHAR(1), FECHA DATE, NOTAS BLOB SUB_TYPE 1)"));
        m_db->execute(QStringLiteral("INSERT INTO CIUDAD VALUES (1, '05001', 'MEDELLIN', 'S', '12/31/2020', 'x')"));
        m_ds = std::make_unique<data::ClientDataSet>(*m_db);
        m_ds->setCommandText(QStringLiteral("SELECT * FROM CIUDAD ORDER BY CIUID"));
        m_ds->open();
        m_ds->fieldDef(m_ds->fieldIndex(u"FECHA")).editMask = QStringLiteral("!99/99/0000;1;_");
        m_source = std::make_unique<data::DataSource>(m_ds.get());
    }

    TempFolder m_folder;
    std::unique_ptr<db::Attachment> m_db;
    std::unique_ptr<data::ClientDataSet> m_ds;
    std::unique_ptr<data::DataSource> m_source;
};

// Every field of the table is in the window under its name, whole at the window's own size (the
// layout check over each page), each caption beside its box on the box's row, each bound box as
// wide as its column, and Return goes through the boxes in the table's order.
TEST_F(FormularioTest, AWindowBuiltFromATableShowsEveryFieldWholeAndLabelled) {
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Ciudades"));
    TFormulario forma(&ventana, kCampos, m_source.get());
    auto* marco = new QVBoxLayout(&ventana);
    marco->addWidget(forma.Raiz());
    MostrarActiva(ventana);
    EXPECT_EQ(revision::Paginas(ventana, QStringLiteral("Ciudades")), QStringList());

    QList<QWidget*> orden;
    for (const TFormulario::TCampo& c : kCampos) {
        SCOPED_TRACE(c.nombre);
        QWidget* w = ventana.findChild<QWidget*>(QString::fromLatin1(c.nombre));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(forma.Campo(c.nombre), w);
        const bool contenedor =
            c.tipo == TTipo::Grupo || c.tipo == TTipo::Panel || c.tipo == TTipo::Paginas || c.tipo == TTipo::Pagina;
        if (!contenedor && c.tipo != TTipo::Boton)
            orden << w;
        QLabel* etiqueta = forma.Etiqueta(c.nombre);
        if (contenedor || c.tipo == TTipo::Casilla || c.tipo == TTipo::Boton) {
            EXPECT_EQ(etiqueta, nullptr);
            continue;
        }
        ASSERT_NE(etiqueta, nullptr);
        EXPECT_EQ(etiqueta->text(), c.titulo);
        EXPECT_EQ(etiqueta->buddy(), w);
        auto* paginas = forma.Campo<QTabWidget>("PaginaDatos");
        for (QWidget* p = w; p; p = p->parentWidget())
            if (paginas->indexOf(p) >= 0)
                paginas->setCurrentWidget(p);
        const QRect e(etiqueta->mapTo(&ventana, QPoint()), etiqueta->size());
        const QRect b(w->mapTo(&ventana, QPoint()), w->size());
        EXPECT_LE(e.right(), b.left()) << "the caption stands before its box";
        EXPECT_TRUE(e.top() < b.bottom() && b.top() < e.bottom()) << "the caption stands on its box's row";
    }
    EXPECT_EQ(forma.Orden(), orden);

    EXPECT_EQ(forma.Campo<ui::DBEdit>("DBCodigo")->maxLength(), 6);
    EXPECT_EQ(forma.Campo<ui::DBEdit>("DBCodigo")->text().trimmed(), QStringLiteral("05001"));
    EXPECT_TRUE(forma.Campo<ui::DBCheckBox>("DBActiva")->isChecked());
    EXPECT_TRUE(forma.Campo<QCheckBox>("ChkTodas")->isChecked());
    EXPECT_EQ(forma.Campo<QSpinBox>("SpnCopias")->minimum(), 1);
    EXPECT_EQ(forma.Campo<QLineEdit>("EdReferencia")->maxLength(), 10);
    const TCajaCodigo& ciudad = forma.Codigo("EdCiudad");
    EXPECT_EQ(ciudad.Caja->maxLength(), 8);
    EXPECT_EQ(ciudad.Boton, forma.Campo<QToolButton>("BtnCiudad"));
    EXPECT_EQ(ciudad.Etiqueta, forma.Campo<QLabel>("LblCiudad"));
    EXPECT_EQ(ciudad.Boton->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(forma.Campo<QTabWidget>("PaginaDatos")->count(), 2);
    EXPECT_EQ(forma.Campo<QToolButton>("BtnVer")->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(forma.Campo<QPushButton>("BtnBuscar"), nullptr);
    // The fields set beside another share its row.
    const auto fila = [&](const char* nombre) { return forma.Campo(nombre)->mapTo(&ventana, QPoint()).y(); };
    EXPECT_EQ(fila("DBFecha"), fila("DBCodigo"));
    EXPECT_EQ(fila("DBActiva"), fila("ChkTodas"));
    EXPECT_NE(fila("CmbOrden"), fila("DBActiva"));
    // A panel hides what it holds.
    forma.Campo("PnlReferencia")->hide();
    EXPECT_FALSE(forma.Campo("EdReferencia")->isVisibleTo(&ventana));
}

// Each control made is told to the window, which watches its keys.
TEST_F(FormularioTest, TheWindowIsToldOfEveryControlMade) {
    QWidget ventana;
    QStringList vistos;
    TFormulario forma(&ventana, kCampos, m_source.get(), nullptr, [&vistos](QWidget* w) { vistos << w->objectName(); });
    EXPECT_EQ(vistos,
              (QStringList{QStringLiteral("DBCodigo"), QStringLiteral("DBFecha"), QStringLiteral("EdCiudad"),
                           QStringLiteral("BtnCiudad"), QStringLiteral("DBActiva"), QStringLiteral("ChkTodas"),
                           QStringLiteral("CmbOrden"), QStringLiteral("SpnCopias"), QStringLiteral("EdCorte"),
                           QStringLiteral("DBNombre"), QStringLiteral("DBNotas"), QStringLiteral("EdReferencia"),
                           QStringLiteral("BtnBuscar"), QStringLiteral("BtnVer")}));
}

// A label the window fills and a control the window makes itself sit where the table says, each with
// its caption, and are not fields of the Return order.
TEST(Formulario, TheWindowsOwnControlsSitWhereTheTableSays) {
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Programas"));
    auto* lista = new QTableWidget(3, 2);
    lista->setHorizontalHeaderLabels({QStringLiteral("Programa"), QStringLiteral("Versión")});
    const TFormulario::TCampo campos[] = {
        {.tipo = TTipo::Rotulo, .nombre = "lblCodigo", .titulo = QStringLiteral("Codigo Material")},
        {.tipo = TTipo::Grupo, .nombre = "GrpSoftware", .titulo = QStringLiteral("Datos de Software")},
        {.tipo = TTipo::Propio,
         .nombre = "StringGrid1",
         .titulo = QStringLiteral("Instalados"),
         .dentro = "GrpSoftware",
         .propio = lista},
        {.tipo = TTipo::Boton, .nombre = "Button1", .titulo = QStringLiteral("Agregar"), .dentro = "GrpSoftware"},
    };
    TFormulario forma(&ventana, campos);
    (new QVBoxLayout(&ventana))->addWidget(forma.Raiz());
    forma.Campo<QLabel>("lblCodigo")->setText(QStringLiteral("000123"));
    MostrarActiva(ventana);
    EXPECT_EQ(revision::Paginas(ventana, QStringLiteral("Programas")), QStringList());
    EXPECT_EQ(forma.Campo("StringGrid1"), lista);
    EXPECT_EQ(lista->parentWidget(), forma.Campo("GrpSoftware"));
    EXPECT_EQ(forma.Etiqueta("StringGrid1")->buddy(), lista);
    EXPECT_EQ(forma.Etiqueta("lblCodigo")->text(), QStringLiteral("Codigo Material"));
    EXPECT_TRUE(forma.Orden().isEmpty());
}

// The rows of a table put in a window's own form of fields line up with the fields the window
// placed itself: every caption in the form's caption column and every box, check box, row of
// boxes and group in its box column, also once a caption of the window's own grows wider.
TEST(Formulario, RowsPutInAWindowsOwnFormLineUpWithItsFields) {
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Terceros"));
    auto* filas = new QFormLayout(&ventana);
    auto* numero = new QLineEdit(&ventana);
    filas->addRow(QStringLiteral("Número"), numero);
    const TFormulario::TCampo campos[] = {
        {.tipo = TTipo::Texto, .nombre = "EdNombre", .titulo = QStringLiteral("Nombre del tercero")},
        {.tipo = TTipo::Casilla, .nombre = "ChkActivo", .titulo = QStringLiteral("Activo")},
        TFormulario::Fila("pnTasa", QStringLiteral("Tasa")),
        {.tipo = TTipo::Texto, .nombre = "EdTasa", .dentro = "pnTasa", .largo = 5, .alLado = true},
        TFormulario::Leyenda("%", "pnTasa", "lblPorcentaje"),
        {.tipo = TTipo::Panel, .nombre = "pnlArchivo"},
        {.tipo = TTipo::Texto, .nombre = "EdArchivo", .titulo = QStringLiteral("Archivo"), .dentro = "pnlArchivo"},
        TFormulario::Puntos("BtnArchivo", "pnlArchivo"),
        {.tipo = TTipo::Grupo, .nombre = "GrpDatos"},
        {.tipo = TTipo::Texto, .nombre = "EdDato", .titulo = QStringLiteral("Dato"), .dentro = "GrpDatos"},
    };
    const TFormulario forma(&ventana, campos);
    forma.EnFilas(&ventana);
    auto* fin = new QLineEdit(&ventana);
    filas->addRow(QStringLiteral("Fin"), fin);
    MostrarActiva(ventana);
    EXPECT_EQ(revision::Paginas(ventana, QStringLiteral("Terceros")), QStringList());
    EXPECT_EQ(forma.Campo<QLabel>("lblPorcentaje")->text(), QStringLiteral("%"));
    EXPECT_EQ(forma.Orden(), forma.Campos({"EdNombre", "ChkActivo", "EdTasa", "EdArchivo", "EdDato"}));

    const auto x = [&ventana](const QWidget* w) { return w->mapTo(&ventana, QPoint(0, 0)).x(); };
    const auto revisar = [&](const char* momento) {
        SCOPED_TRACE(momento);
        const auto* etiquetaNumero = filas->labelForField(numero);
        ASSERT_NE(etiquetaNumero, nullptr);
        for (const char* nombre : {"EdNombre", "pnTasa", "EdArchivo"}) {
            SCOPED_TRACE(nombre);
            ASSERT_NE(forma.Etiqueta(nombre), nullptr);
            EXPECT_EQ(x(forma.Etiqueta(nombre)), x(etiquetaNumero));
        }
        for (const char* nombre : {"EdNombre", "ChkActivo", "pnTasa", "EdArchivo", "GrpDatos"}) {
            SCOPED_TRACE(nombre);
            EXPECT_EQ(x(forma.Campo(nombre)), x(numero));
        }
        EXPECT_EQ(x(fin), x(numero));
    };
    revisar("as made");
    qobject_cast<QLabel*>(filas->labelForField(fin))->setText(QStringLiteral("Fin de la vigencia del registro"));
    QApplication::processEvents();
    QApplication::processEvents();
    revisar("a caption of the window's own grown wider");
}

// A field that names a container the table has not made before it, or a page outside a set of
// pages, is a fault of the table: refused when the window is made, never placed at random.
TEST(Formulario, AFieldOutsideAKnownContainerIsRefused) {
    const struct {
        const char* caso;
        std::vector<TFormulario::TCampo> campos;
    } casos[] = {
        {"container not made", {{.tipo = TTipo::Texto, .nombre = "EdNombre", .dentro = "GrpFalta"}}},
        {"container made after",
         {{.tipo = TTipo::Texto, .nombre = "EdNombre", .dentro = "GrpDatos"},
          {.tipo = TTipo::Grupo, .nombre = "GrpDatos"}}},
        {"own control not given", {{.tipo = TTipo::Propio, .nombre = "GridNovedades"}}},
        {"page outside pages",
         {{.tipo = TTipo::Grupo, .nombre = "GrpDatos"},
          {.tipo = TTipo::Pagina, .nombre = "Pagina1", .dentro = "GrpDatos"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QWidget ventana;
        EXPECT_THROW(TFormulario(&ventana, c.campos), std::invalid_argument);
    }
}

// What a row says of a box beyond its kind holds: a width kept (a code's box too), a label's first
// text and least width, a shown value out of the way of the focus and to the right, a field in the
// cell of the one before it, a field that begins a row its container still has room on, and a
// panel taller than its fields keeping them at its top.
TEST(Formulario, ARowsWidthTextFocusAndRowHold) {
    QWidget ventana;
    const TFormulario::TCampo campos[] = {
        {.tipo = TTipo::Panel, .nombre = "PnlTotales", .porFila = 2, .arriba = true},
        {.tipo = TTipo::Texto,
         .nombre = "EdPlazo",
         .titulo = QStringLiteral("Plazo"),
         .dentro = "PnlTotales",
         .ancho = 60},
        {.tipo = TTipo::Texto,
         .nombre = "EdTotal",
         .titulo = QStringLiteral("Total"),
         .dentro = "PnlTotales",
         .soloLectura = true,
         .sinFoco = true,
         .alineacion = Qt::AlignRight,
         .filaNueva = true},
        {.tipo = TTipo::Rotulo,
         .nombre = "lblNombre",
         .titulo = QStringLiteral("Nombre"),
         .dentro = "PnlTotales",
         .ancho = 120},
        {.tipo = TTipo::Rotulo, .nombre = "lblDias", .texto = QStringLiteral("Días")},
        {.tipo = TTipo::Codigo,
         .nombre = "EdCiudad",
         .titulo = QStringLiteral("Ciudad"),
         .boton = "BtnCiudad",
         .ancho = 80},

        {.tipo = TTipo::Texto, .nombre = "EdDesde", .titulo = QStringLiteral("Desde"), .ancho = 90},
        {.tipo = TTipo::Texto, .nombre = "EdHasta", .titulo = QStringLiteral("Hasta"), .ancho = 90, .junto = true},
    };
    TFormulario forma(&ventana, campos);
    (new QVBoxLayout(&ventana))->addWidget(forma.Raiz());
    // The panel taller than its fields.
    forma.Campo("PnlTotales")->setMinimumHeight(400);
    MostrarActiva(ventana);

    auto* plazo = forma.Campo<QLineEdit>("EdPlazo");
    EXPECT_EQ(plazo->minimumWidth(), 60);
    EXPECT_EQ(plazo->maximumWidth(), 60);
    const QLineEdit* ciudad = forma.Codigo("EdCiudad").Caja;
    EXPECT_EQ(ciudad->minimumWidth(), 80);
    EXPECT_EQ(ciudad->maximumWidth(), 80);
    EXPECT_EQ(forma.Campo<QLabel>("lblDias")->text(), QStringLiteral("Días"));
    EXPECT_EQ(forma.Campo<QLabel>("lblNombre")->minimumWidth(), 120);
    auto* total = forma.Campo<QLineEdit>("EdTotal");
    EXPECT_EQ(total->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(total->alignment() & Qt::AlignRight);
    EXPECT_TRUE(total->isReadOnly());
    EXPECT_EQ(forma.Campo<QLineEdit>("EdPlazo")->focusPolicy(), Qt::StrongFocus);

    // The second date shares the cell of the first, its caption between them.
    QWidget* desde = forma.Campo("EdDesde");
    QWidget* hasta = forma.Campo("EdHasta");
    QLabel* titulo = forma.Etiqueta("EdHasta");
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->text(), QStringLiteral("Hasta"));
    EXPECT_EQ(hasta->parentWidget(), desde->parentWidget());
    EXPECT_EQ(titulo->parentWidget(), desde->parentWidget());
    EXPECT_NE(desde->parentWidget(), forma.Raiz());
    EXPECT_EQ(titulo->y() + titulo->height() / 2, hasta->y() + hasta->height() / 2);
    EXPECT_LE(desde->geometry().right(), titulo->x());
    EXPECT_LE(titulo->geometry().right(), hasta->x());
    EXPECT_EQ(hasta->width(), 90);

    // The total begins the second row though the first holds one field of two; the name stands
    // beside it.
    const auto fila = [&forma](const char* nombre) {
        auto* rejilla = qobject_cast<QGridLayout*>(forma.Campo("PnlTotales")->layout());
        int f = -1, c = -1, filas = 0, columnas = 0;
        rejilla->getItemPosition(rejilla->indexOf(forma.Campo(nombre)), &f, &c, &filas, &columnas);
        return f;
    };
    EXPECT_EQ(fila("EdPlazo"), 0);
    EXPECT_EQ(fila("EdTotal"), 1);
    EXPECT_EQ(fila("lblNombre"), 1);
    // The panel's rows stay together at its top.
    EXPECT_LT(total->geometry().top() - plazo->geometry().bottom(), plazo->height());
}

} // namespace
