/*
 * Edits the accounts of one group through two code boxes that the code itself fills from the
 * current row. AsignarGrupo opens the group's rows and Act_Lookup copies the row's ids into the
 * boxes, which the list and navigator handlers repeat after the base has acted. Space and the
 * picker buttons meet in Elegir, and leaving a box refreshes its label. RegistrarDeprexcc installs
 * the rules and ties the dialog's arguments to AsignarGrupo.
 */
#include "catalogs/U_deprexcc.h"

#include "app/U_DatosAc.h"
#include "app/U_GlobalC.h"
#include "catalogs/U_ReglasCtaxcc.h"
#include "platform/data/Errors.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

TFormaCatalogo FormaDeprexcc() {
    TFormaCatalogo f;
    f.clase = QStringLiteral("Tdeprexcc");
    f.titulo = QStringLiteral("Cuentas por Centro de Costos");
    // Copies the title, so it has to come after it.
    f.banner = f.titulo;
    f.noEncontrado = QStringLiteral("Dato no Encontrado!!!");
    f.columnas = {{QStringLiteral("codcentro"), QStringLiteral("Codigo")},
                  {QStringLiteral("centro"), QStringLiteral("Centro de Costo")},
                  {QStringLiteral("cuentadepre"), QStringLiteral("Cuenta Depreciacion DB")}};
    f.busqueda = {{QStringLiteral("codcentro"), QStringLiteral("Código"), QStringLiteral("u.codigo")}};
    f.bannerFiltro = QStringLiteral("Modo Filtrado: ");
    return f;
}

} // namespace

// Both code boxes are built on pnCampos, which exists by then because the base is constructed
// before the members.
Tdeprexcc::Tdeprexcc(TGlobalC& global, TReglasCtaxcc& reglas, TDatosAc& datos, QWidget* parent)
    : TfrmCatalogo(global, reglas, datos.DCtaxcc, FormaDeprexcc(), parent), m_global(global), m_reglasCtaxcc(reglas),
      m_unidad(pnCampos, "Edunidadf", "Btnunidadf", "Lblblunidadf", 6,
               {QStringLiteral("TUnidadF"), QStringLiteral("UNIDADF"), QStringLiteral("UNIDADFID"),
                QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"), QStringLiteral("UNIDADFID")}),
      m_cuenta(pnCampos, "EdDepeDB", "BtnDepeDB", "LbCuentadepre", 20,
               {QStringLiteral("TCodcontable"), QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"),
                QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"), QStringLiteral("CTADEPRE")}) {
    // The record's id and the unit's name stay behind the unit box.
    if (auto* filas = qobject_cast<QFormLayout*>(pnCampos->layout())) {
        // The rows are hidden rather than removed, since the base form still owns and uses these
        // two boxes.
        filas->setRowVisible(EdCampo1, false);
        filas->setRowVisible(Nombre(), false);
    }
    m_unidad.Caja->setToolTip(QStringLiteral("Unidad Funcional ó Centro de Costo"));
    AgregarCampo(QStringLiteral("Unidad Func.(Centro)"), m_unidad.Fila(pnCampos));
    // One holder widget lets the account box and the "DB" mark share a single form row.
    auto* fila = new QWidget(pnCampos);
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(m_cuenta.Fila(fila));
    h->addWidget(new QLabel(QStringLiteral("DB"), fila));
    AgregarCampo(QStringLiteral("Depreciación"), fila);
    OrdenRetorno({m_unidad.Caja, m_cuenta.Caja});
    // The loop takes addresses so that each connection works on the member itself and not on a
    // copy; with this window as context, the connections end with it.
    for (const TCajaCodigo* c : {&m_unidad, &m_cuenta})
        connect(c->Boton, &QToolButton::clicked, this, [this, c] { Elegir(*c); });
}

void Tdeprexcc::AsignarGrupo(const QString& gcmatId, const QString& titulo) {
    setWindowTitle(titulo);
    // The filter goes before the rows are opened, so one left from an earlier group does not carry
    // over.
    QuitarFiltro();
    // An empty id becomes a null value and not 0; "12" becomes the number 12.
    m_reglasCtaxcc.AbrirGrupo(gcmatId.isEmpty() ? QVariant() : QVariant(gcmatId.toLongLong()));
    Act_Lookup();
}

// Clearing comes first, so each early return leaves the boxes blank: no dataset, a closed or empty
// one, or a row that has no CTAXCCID yet.
void Tdeprexcc::Act_Lookup() {
    m_unidad.Limpiar();
    m_cuenta.Limpiar();
    const data::ClientDataSet* ds = DataSet();
    if (!ds || !ds->isActive() || ds->isEmpty() || ds->value(u"CTAXCCID").isNull())
        return;
    m_unidad.MostrarId(m_global, ds->value(u"UNIDADFID").toString());
    m_cuenta.MostrarId(m_global, ds->value(u"CTADEPRE").toString());
}

void Tdeprexcc::btnListaClick() {
    TfrmCatalogo::btnListaClick();
    Act_Lookup();
}

void Tdeprexcc::btnExportaClick() {
    accept();
}

void Tdeprexcc::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    // In a closed period the catalogue's own actions stop before the base sees them; buttons
    // classed as Otra still work.
    if (AccionCatalogo(boton) != TReglasCatalogo::Accion::Otra && m_global.PeriodoCerrado())
        throw data::Abort();
    TfrmCatalogo::DBNavigatorBeforeAction(boton);
}

void Tdeprexcc::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmCatalogo::DBNavigatorClick(boton);
    // Edit stays on the same row, so the boxes already hold its values.
    if (boton == ui::NavigateButton::Edit)
        return;
    // Insert refreshes the boxes even in list mode; the other buttons do so only outside it.
    if (boton == ui::NavigateButton::Insert || !ModoLista())
        Act_Lookup();
    if (!ModoLista())
        m_unidad.Caja->setFocus();
}

void Tdeprexcc::Elegir(const TCajaCodigo& c) {
    if (Editando())
        c.AbrirSelector(m_global, c.ArgumentosCodigo());
}

bool Tdeprexcc::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    // Space is consumed only while editing and only in these two boxes, so it opens the picker and
    // does not reach the base handler.
    if (Editando() && tecla->key() == Qt::Key_Space)
        for (const TCajaCodigo* c : {&m_unidad, &m_cuenta})
            if (c->Caja == campo) {
                Elegir(*c);
                return true;
            }
    return TfrmCatalogo::CampoKeyDown(campo, tecla);
}

bool Tdeprexcc::eventFilter(QObject* watched, QEvent* event) {
    // The visibility test avoids a lookup when focus is lost because the window is going away.
    if (event->type() == QEvent::FocusOut && isVisible())
        for (const TCajaCodigo* c : {&m_unidad, &m_cuenta})
            if (c->Caja == watched)
                c->ActualizarEtiqueta(m_global);
    return TfrmCatalogo::eventFilter(watched, event);
}

void RegistrarDeprexcc(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datos) {
    // The lambdas run after this function has returned, so the rules, global and datos must live
    // as long as the registration.
    TReglasCtaxcc& reglas = InstalarReglasCtaxcc(datos, global);
    ventanas.addDialog<Tdeprexcc>(
        QStringLiteral("Tdeprexcc"),
        [&global, &reglas, &datos] { return std::make_unique<Tdeprexcc>(global, reglas, datos); },
        [](Tdeprexcc& v, const QVariantMap& a) {
            // A missing argument arrives as an empty text, which means a null group or an empty
            // caption.
            v.AsignarGrupo(a.value(QStringLiteral("gcmatid")).toString(), a.value(QStringLiteral("titulo")).toString());
        },
        {});
}
