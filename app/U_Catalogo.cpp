#include "app/U_Catalogo.h"

#include "app/U_GlobalC.h"
#include "app/U_ReglasCatalogo.h"
#include "platform/data/Errors.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>

TfrmCatalogo::TfrmCatalogo(TGlobalC& global, TReglasCatalogo& reglas, data::DataSource& fuente, TFormaCatalogo forma,
                           QWidget* parent)
    : TfrmMaestra(global, parent), m_global(global), m_reglas(reglas), m_fuente(fuente), m_forma(std::move(forma)) {
    setObjectName(m_forma.clase);
    setWindowTitle(m_forma.titulo);
    m_reglas.AsignarVista(this);
    m_reglas.Abrir();
    Enlazar(&m_fuente, m_reglas.Config().campoCodigo);
    EdCampo1->setUpperCase(m_forma.codigoMayusculas);
    DBGdDatos->setColumns(m_forma.columnas);
    MensajeNoEncontrado = m_forma.noEncontrado;
    setTitulo(m_forma.banner);
    ColumnasBusqueda(m_forma.busqueda);
    const TConfigCatalogo& config = m_reglas.Config();
    m_nombre = AgregarEditor(config.cajaNombre.toLatin1().constData(), m_forma.etiquetaNombre, config.campoNombre,
                             m_forma.nombreMayusculas);
    m_orden = {EdCampo1, m_nombre};
}

TfrmCatalogo::~TfrmCatalogo() {
    m_reglas.AsignarVista(nullptr);
}

ui::DBEdit* TfrmCatalogo::AgregarEditor(const char* nombre, const QString& etiqueta, const QString& campo,
                                        bool mayusculas) {
    auto* caja = new ui::DBEdit(pnCampos);
    caja->setObjectName(QString::fromLatin1(nombre));
    caja->setField(&m_fuente, campo);
    caja->setUpperCase(mayusculas);
    AgregarCampo(etiqueta, caja);
    return caja;
}

void TfrmCatalogo::Preparar(const QVariantMap& argumentos) {
    m_resultado = {{QStringLiteral("codigo"), QString()}};
    const QString codigo = argumentos.value(QStringLiteral("codigo")).toString();
    const bool creada = !m_mostrada;
    m_mostrada = true;
    if (codigo.isEmpty() || (creada && m_forma.todasAlCrear))
        return;
    QuitarFiltro();
    m_reglas.AbrirCodigo(codigo);
}

void TfrmCatalogo::FormShow() {
    TfrmMaestra::FormShow();
    if (m_forma.reiniciarBusqueda)
        elegirColumna(0);
}

void TfrmCatalogo::btnListaClick() {
    TfrmMaestra::btnListaClick();
    if (!ModoLista())
        return;
    if (data::ClientDataSet* ds = DataSet(); ds && ds->isActive())
        ds->fetchAll();
    if (m_forma.bannerAlListar && !DescripcionFiltro().trimmed().isEmpty())
        lbltitulo->setText(QStringLiteral("Modo Filtrado ") + DescripcionFiltro());
}

TReglasCatalogo::Accion AccionCatalogo(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    using A = TReglasCatalogo::Accion;
    return boton == B::Insert ? A::Insertar : boton == B::Edit ? A::Editar : boton == B::Delete ? A::Borrar : A::Otra;
}

void TfrmCatalogo::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    TfrmMaestra::DBNavigatorBeforeAction(boton);
    m_reglas.AntesDeAccion(AccionCatalogo(boton));
}

void TfrmCatalogo::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmMaestra::DBNavigatorClick(boton);
    if (boton == ui::NavigateButton::Edit && m_forma.codigoSistemaFijo && m_reglas.EsSistema()) {
        EdCampo1->setReadOnly(true);
        if (m_orden.size() > 1)
            m_orden[1]->setFocus();
    }
}

bool TfrmCatalogo::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    const data::ClientDataSet* ds = DataSet();
    const bool editando = ds && (ds->state() == data::State::Insert || ds->state() == data::State::Edit);
    const qsizetype i = m_orden.indexOf(campo);
    if (!editando || i < 0 || (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter))
        return TfrmMaestra::CampoKeyDown(campo, tecla);
    if (i + 1 < m_orden.size())
        m_orden[i + 1]->setFocus();
    else
        DBNavigator->btnClick(ui::NavigateButton::Post);
    return true;
}

void TfrmCatalogo::btnExportaClick() {
    m_global.CodigoSeleccionado.clear();
    TfrmMaestra::btnExportaClick();
    m_resultado = {{QStringLiteral("codigo"), m_global.CodigoSeleccionado}};
}

bool TfrmCatalogo::eventFilter(QObject* watched, QEvent* event) {
    // Entering the code of the system row while it is edited moves on to the next box.
    if (watched == EdCampo1 && event->type() == QEvent::FocusIn && m_forma.codigoSistemaFijo && m_orden.size() > 1 &&
        m_reglas.EsSistema() && DataSet()->state() == data::State::Edit) {
        m_orden[1]->setFocus();
        return false;
    }
    return TfrmMaestra::eventFilter(watched, event);
}
