/*
 * Runs a modal pick list over a dataset supplied by the caller. Preparar stores the arguments and
 * empties the result, FormShow turns them into grid and search columns, and btnExportaClick copies
 * the current row into m_resultado before accepting. Escape rejects without writing a result, so
 * the map stays as Preparar left it.
 */
#include "app/U_MaestraSel.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
constexpr int kColumnas = 7;
constexpr int kColumnasBusqueda = 3;
} // namespace

TfrmMaestraSel::TfrmMaestraSel(TGlobalC& global, QWidget* parent) : TfrmMaestra(global, parent), m_global(global) {
    setObjectName(QStringLiteral("frmMaestraSel"));
    setWindowTitle(QStringLiteral("Seleccionar"));
    lblBuscar->setObjectName(QStringLiteral("Label1"));
    lblBuscar->setText(QStringLiteral("Buscar"));
    lbltitulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    popMenu->setObjectName(QStringLiteral("popMenuSel"));
    btnLista->hide();
    using B = ui::NavigateButton;
    DBNavigator->setVisibleButtons({B::First, B::Prior, B::Next, B::Last, B::Refresh});
}

TfrmMaestraSel::~TfrmMaestraSel() = default;

void TfrmMaestraSel::Preparar(const QVariantMap& argumentos) {
    m_argumentos = argumentos;
    m_resultado.clear();
}

void TfrmMaestraSel::FormShow() {
    TfrmMaestra::FormShow();
    Centrar();
    // The pointer travels as void*, so the caller must store exactly a data::ClientDataSet*; a
    // missing argument gives null and selects QSeleccion.
    auto* dataset = static_cast<data::ClientDataSet*>(m_argumentos.value(QStringLiteral("dataset")).value<void*>());
    m_fuente.setDataSet(dataset ? dataset : &m_global.Datos().QSeleccion);
    setTitulo(m_argumentos.value(QStringLiteral("titulo")).toString());
    const QStringList campos = m_argumentos.value(QStringLiteral("campos")).toStringList();
    const QStringList titulos = m_argumentos.value(QStringLiteral("titulos")).toStringList();
    const QVariantList anchos = m_argumentos.value(QStringLiteral("anchos")).toList();
    m_campos.clear();
    QList<ui::GridColumn> columnas;
    QList<TColumnaBusqueda> busqueda;
    for (int i = 0; i < kColumnas; ++i) {
        const QString campo = campos.value(i).trimmed();
        // Blank names are kept so that positions match the arguments: campos {"A", "", "C"} gives
        // two grid columns, yet m_campos.value(1) stays empty and no name is returned. It also
        // keeps first() valid when campos is empty.
        m_campos << campo;
        const QString titulo = titulos.value(i);
        if (!campo.isEmpty())
            columnas.append({campo, titulo, anchos.value(i).toInt()});
        // A titled field in the fourth position or later is shown but cannot be searched.
        if (i < kColumnasBusqueda && !campo.isEmpty() && !titulo.isEmpty())
            busqueda.append({campo, titulo});
    }
    Enlazar(&m_fuente, m_campos.first());
    DBGdDatos->setColumns(columnas);
    ColumnasBusqueda(busqueda);
    DBGdDatos->setFocus();
}

bool TfrmMaestraSel::FormKeyDown(QKeyEvent* tecla) {
    if (tecla->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return Teclas_Comunes(tecla);
}

bool TfrmMaestraSel::FormKeyPress(QKeyEvent* tecla) {
    return InicioDeBusqueda(tecla, u"") && TfrmMaestra::FormKeyPress(tecla);
}

bool TfrmMaestraSel::Teclas_Comunes(QKeyEvent* tecla) {
    switch (tecla->key()) {
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_Tab:
        return TfrmMaestra::Teclas_Comunes(tecla);
    default:
        return false;
    }
}

void TfrmMaestraSel::bbtnBuscarClick() {
    const QString texto = EdBuscar->text().trimmed();
    data::ClientDataSet* ds = DataSet();
    const int columna = ColumnaBusqueda();
    // A partial-key locate moves the cursor and filters nothing, so the other rows stay in the
    // list.
    if (!texto.isEmpty() && ds && ds->isActive() && columna < Columnas().size())
        ds->locate(Columnas()[columna].campo, {texto}, data::PartialKey);
    volverAlGrid();
}

void TfrmMaestraSel::btnExportaClick() {
    // An empty or closed dataset still accepts, but with an empty map, so acceptance alone does
    // not prove a selection.
    m_resultado.clear();
    if (const data::ClientDataSet* ds = DataSet(); ds && ds->isActive() && !ds->isEmpty()) {
        m_resultado.insert(QStringLiteral("codigo"), ds->value(m_campos.first()).toString().trimmed());
        if (!m_campos.value(1).isEmpty())
            m_resultado.insert(QStringLiteral("nombre"), ds->value(m_campos.value(1)).toString().trimmed());
    }
    accept();
}

void RegistrarMaestraSel(interaction::ModalWindows& ventanas, TGlobalC& global) {
    // The factory holds global by reference, so global must outlive the registration. The last
    // lambda returns by value, so its map survives the next Preparar.
    ventanas.addDialog<TfrmMaestraSel>(
        QStringLiteral("TfrmMaestraSel"), [&global] { return std::make_unique<TfrmMaestraSel>(global); },
        [](TfrmMaestraSel& ventana, const QVariantMap& argumentos) { ventana.Preparar(argumentos); },
        [](TfrmMaestraSel& ventana) { return ventana.Resultado(); });
}
