/*
 * Maintains the list of novelty types and also serves as a modal picker that hands back a code.
 * The grid and fields work on the dataset owned by the shared novelties object, while the rules
 * object opens, filters and searches it. For each showing, Preparar clears the result and may
 * narrow the rows, btnExportaClick stores the choice, and Resultado returns it.
 */
#include "documents/U_TipoNovedades.h"

#include "app/U_GlobalC.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QKeyEvent>
#include <QLabel>

namespace {
const QString kTitulo = QStringLiteral("Tipo de Novedades");
}

TTipoNovedades::TTipoNovedades(TGlobalC& global, TNovedades& novedades, QWidget* parent)
    : TfrmMaestra(global, parent), m_global(global), m_novedades(novedades), m_reglas(novedades) {
    setObjectName(QStringLiteral("TTipoNovedades"));
    setWindowTitle(kTitulo);
    m_reglas.Abrir();
    Enlazar(&novedades.DTiponovedad, QStringLiteral("CODIGO"));
    EdCampo1->setUpperCase(true);
    EdCampo1->setMaxLength(4);
    DBGdDatos->setColumns({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                           {QStringLiteral("DESCRIPCION"), QStringLiteral("Descripción")}});
    setTitulo(kTitulo);
    MensajeNoEncontrado = QStringLiteral("Tipo de Novedad no Encontrada!!!");
    DBdescripcion = new ui::DBEdit(pnCampos);
    DBdescripcion->setObjectName(QStringLiteral("DBdescripcion"));
    DBdescripcion->setField(&novedades.DTiponovedad, QStringLiteral("DESCRIPCION"));
    DBdescripcion->setUpperCase(true);
    AgregarCampo(QStringLiteral("Descripción"), DBdescripcion);
    ColumnasBusqueda({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                      {QStringLiteral("DESCRIPCION"), QStringLiteral("Descripción")}});
    // The novelties object gets a pointer to this window and a callback that uses it, so it must
    // outlive the window. Focus goes to the grid in list mode and to the search box otherwise.
    m_novedades.VistaTipos = this;
    m_novedades.EnfocarTipos = [this] {
        if (ModoLista())
            DBGdDatos->setFocus();
        else
            EdBuscar->setFocus();
    };
}

// Both links are cut here, or the novelties object would keep a dangling pointer and a callback
// into a destroyed window.
TTipoNovedades::~TTipoNovedades() {
    m_novedades.VistaTipos = nullptr;
    m_novedades.EnfocarTipos = {};
}

void TTipoNovedades::Preparar(const QVariantMap& argumentos) {
    // Cleared at each showing because the window is reused; closing without a choice would
    // otherwise return the previous code.
    m_resultado = {{QStringLiteral("codigo"), QString()}};
    const QString codigo = argumentos.value(QStringLiteral("codigo")).toString().trimmed();
    if (codigo.isEmpty())
        return;
    m_reglas.AbrirCodigo(codigo);
    MostrarTitulo(QStringLiteral("Modo Filtrado: "));
}

void TTipoNovedades::MostrarTitulo(const QString& inicio) {
    // With filter A1 and the start "Modo Filtrado: " the title reads "Modo Filtrado: A1"; with no
    // filter it goes back to the plain title.
    lbltitulo->setText(m_reglas.Filtro().isEmpty() ? kTitulo : inicio + m_reglas.Filtro());
}

bool TTipoNovedades::AplicarFiltro(const QString& texto) {
    const data::ClientDataSet* ds = DataSet();
    // Searching is refused unless the dataset is browsing, so it cannot disturb a record being
    // inserted or edited.
    if (!ds || ds->state() != data::State::Browse)
        return false;
    const bool hallado = m_reglas.Buscar(Columnas().at(ColumnaBusqueda()).campo, texto);
    if (ModoLista())
        MostrarTitulo(QStringLiteral("Modo Filtrado: "));
    return hallado;
}

void TTipoNovedades::btnListaClick() {
    // The base call comes first because the mode tested next is the one it leaves. On entering the
    // list, the remaining rows are fetched so the grid holds them all.
    TfrmMaestra::btnListaClick();
    if (!ModoLista())
        return;
    if (data::ClientDataSet* ds = DataSet(); ds && ds->isActive())
        ds->fetchAll();
    MostrarTitulo(QStringLiteral("Modo Filtrado "));
}

bool TTipoNovedades::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    const bool retorno = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    // Only Return or keypad Enter, pressed while editing in one of these two fields, is handled
    // here: the code moves on to the description, and the description posts the record.
    if (!Editando() || !retorno || (campo != EdCampo1 && campo != DBdescripcion))
        return TfrmMaestra::CampoKeyDown(campo, tecla);
    if (campo == EdCampo1)
        DBdescripcion->setFocus();
    else
        DBNavigator->btnClick(ui::NavigateButton::Post);
    return true;
}

void TTipoNovedades::btnExportaClick() {
    // Emptied before the base runs, so that a call which selects nothing yields an empty code and
    // not one left by another window.
    m_global.CodigoSeleccionado.clear();
    TfrmMaestra::btnExportaClick();
    m_resultado = {{QStringLiteral("codigo"), m_global.CodigoSeleccionado}};
}

void RegistrarTipoNovedades(interaction::ModalWindows& ventanas, TGlobalC& global, TNovedades& novedades) {
    ventanas.addDialog<TTipoNovedades>(
        QStringLiteral("TTipoNovedades"),
        [&global, &novedades] { return std::make_unique<TTipoNovedades>(global, novedades); },
        [](TTipoNovedades& v, const QVariantMap& argumentos) { v.Preparar(argumentos); },
        [](TTipoNovedades& v) { return v.Resultado(); });
}
