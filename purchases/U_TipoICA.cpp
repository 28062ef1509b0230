/*
 * Edits the ICA rates in a catalogue window whose activity list and three account boxes are filled
 * and read by hand. The base class handles list, search and navigation; each override lets it act
 * first and then brings the unbound controls into line with the current record. While a record is
 * being edited they are left alone, because they hold what the user has typed. The account boxes
 * share one set of handlers, told apart by their address.
 */
#include "purchases/U_TipoICA.h"

#include "app/U_DatosAc.h"
#include "app/U_GlobalC.h"
#include "purchases/U_FilasCompras.h"
#include "purchases/U_ReglasArticulosCompras.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

namespace ca = cajas_articulos;

// The three boxes look up the same chart of accounts and differ just in the column of the rate
// that holds the account's id.
TCajaCodigo::Tabla CuentaIca(const char* columna) {
    return {QStringLiteral("TCodcontable"), QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"),
            QStringLiteral("CODIGO"),       QStringLiteral("NOMBRE"),      QString::fromLatin1(columna)};
}

} // namespace

TTipoICA::TTipoICA(TGlobalC& global, TDatosAc& datos, QWidget* parent)
    : TfrmCatalogo(global, InstalarReglasTipoICA(datos, global), datos.DTICa,
                   {.clase = QStringLiteral("TTipoICA"),
                    .titulo = QStringLiteral("Tipos de Rete ICA"),
                    .banner = QStringLiteral("Tipos de Rete ICA"),
                    .noEncontrado = QStringLiteral("Tipo de Ica no Encontrado!!!"),
                    .columnas = {{QStringLiteral("CODICA"), QStringLiteral("Codigo")},
                                 {QStringLiteral("ACTIVIDAD"), QStringLiteral("Actividad"), 300},
                                 {QStringLiteral("PORCICA"), QStringLiteral("Tasa x Mil")},
                                 {QStringLiteral("CUENTA"), QStringLiteral("Cuenta Compras"), 140}},
                    .busqueda = {{QStringLiteral("CODICA"), QStringLiteral("Codigo")},
                                 {QStringLiteral("ACTIVIDAD"), QStringLiteral("Actividad")},
                                 {QStringLiteral("PORCICA"), QStringLiteral("Porcentaje")}},
                    .etiquetaNombre = QStringLiteral("Actividad"),
                    .bannerFiltro = QStringLiteral("Modo Filtrado: "),
                    .largoCodigo = 6,
                    .largoNombre = 40,
                    .campoRetorno = QStringLiteral("CODICA")},
                   parent),
      EdCtaICA(pnCampos, "EdCtaICA", "btnCtaICA", "lbCtaICA", 20, CuentaIca("PUCID")),
      EdCtaVent(pnCampos, "EdCtaVent", "btnCtaVent", "lbCtaVent", 20, CuentaIca("PUCIDV")),
      EdCtaAutoReteIcaV(pnCampos, "EdCtaAutoReteIcaV", "btnCtaAutoReteIcaV", "lbCtaAutoReteIcaV", 20,
                        CuentaIca("CTAAUTOICAV")),
      m_global(global) {
    // The base is built before the account boxes, so pnCampos already exists when they are created
    // on it.
    setFixedSize(720, 460);
    Centrar();
    ui::DBEdit* tasa = AgregarEditor("DBPorcIca", QStringLiteral("Tasa (x Mil)"), QStringLiteral("PORCICA"), false);
    CBoxTipo = new QComboBox(pnCampos);
    CBoxTipo->setObjectName(ca::kTipoActividad);
    CBoxTipo->addItems(ActividadesIca());
    AgregarCampo(QStringLiteral("Act. Desarrollada"), CBoxTipo);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so refreshing
    // the list never writes to the record. The position is stored as two digits: entry 3 becomes
    // "03".
    connect(CBoxTipo, &QComboBox::activated, this, [this](int i) {
        if (Editando() && i >= 0)
            DataSet()->setValue(u"CODACT", QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    });
    AgregarCampo(QStringLiteral("Cuenta Compras"), FilaCodigo(pnCampos, EdCtaICA));
    AgregarCampo(QStringLiteral("Cuenta Ventas"), FilaCodigo(pnCampos, EdCtaVent));
    AgregarCampo(QStringLiteral("Cta AutoReteIca Venta"), FilaCodigo(pnCampos, EdCtaAutoReteIcaV));
    // Return moves through the boxes in this order, which includes the unbound ones.
    OrdenRetorno({EdCampo1, Nombre(), tasa, CBoxTipo, EdCtaICA.Caja, EdCtaVent.Caja, EdCtaAutoReteIcaV.Caja});
    // The lambdas keep pointers to members of this window, which is also the receiver of the
    // connections, so they are not called after it is gone.
    for (const TCajaCodigo* k : {&EdCtaICA, &EdCtaVent, &EdCtaAutoReteIcaV}) {
        connect(k->Boton, &QToolButton::clicked, this, [this, k] { Elegir(*k); });
        connect(k->Caja, &QLineEdit::editingFinished, this, [this, k] { k->ActualizarEtiqueta(m_global); });
    }
    elegirColumna(0);
    // Skipped in list mode, where btnListaClick catches up on leaving, and during an edit, where a
    // refresh would wipe accounts typed but not yet saved.
    connect(&datos.DTICa, &data::DataSource::scrolled, this, [this] {
        if (!ModoLista() && !Editando())
            ActualizaLookup();
    });
}

void TTipoICA::ActualizaLookup() {
    // Cleared before the checks, so that an empty table or a record without an id does not keep
    // showing the previous rate's accounts.
    for (const TCajaCodigo* k : {&EdCtaICA, &EdCtaVent, &EdCtaAutoReteIcaV})
        k->Limpiar();
    CBoxTipo->setCurrentIndex(0);
    const data::ClientDataSet* ds = DataSet();
    if (!ds || !ds->isActive() || ds->isEmpty() || ds->value(u"TIPOICA2ID").isNull())
        return;
    CBoxTipo->setCurrentIndex(EntradaActividad(ds->value(u"CODACT").toString()));
    // Each box knows its own column, so the stored account id is turned into the code and name
    // shown without a case per box.
    for (const TCajaCodigo* k : {&EdCtaICA, &EdCtaVent, &EdCtaAutoReteIcaV})
        k->MostrarId(m_global, ds->value(k->Datos().columna).toString());
}

void TTipoICA::btnListaClick() {
    TfrmCatalogo::btnListaClick();
    // Moves made in the list did not refresh the controls, so they are filled when the record view
    // returns.
    if (!ModoLista())
        ActualizaLookup();
}

bool TTipoICA::AplicarFiltro(const QString& texto) {
    const bool hallado = TfrmCatalogo::AplicarFiltro(texto);
    // Refreshed whether or not the text was found, since the search may have changed the current
    // record.
    ActualizaLookup();
    return hallado;
}

void TTipoICA::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmCatalogo::DBNavigatorClick(boton);
    if (boton == ui::NavigateButton::Insert) {
        for (const TCajaCodigo* k : {&EdCtaICA, &EdCtaVent, &EdCtaAutoReteIcaV})
            k->Limpiar();
        // Setting the list's position does not raise activated, so the matching code "00" has to
        // be written to the record as well.
        CBoxTipo->setCurrentIndex(0);
        DataSet()->setValue(u"CODACT", QStringLiteral("00"));
    } else if (!ModoLista() && boton != ui::NavigateButton::Edit) {
        // Covers moves, saves and cancels: after a cancel the typed accounts give way to the
        // stored ones. An edit is left out because its boxes already show the record.
        ActualizaLookup();
    }
}

void TTipoICA::Elegir(const TCajaCodigo& caja) {
    if (!Editando())
        return;
    // The purchase account's picker opens on the account typed; the others on the whole chart.
    caja.AbrirSelector(m_global,
                       &caja == &EdCtaICA ? caja.ArgumentosCodigo() : QVariantMap{{QStringLiteral("todas"), true}});
}

bool TTipoICA::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    // Space opens the picker instead of being typed into an account code; in other boxes, or
    // outside an edit, the key goes to the base.
    if (Editando() && tecla->key() == Qt::Key_Space)
        for (const TCajaCodigo* k : {&EdCtaICA, &EdCtaVent, &EdCtaAutoReteIcaV})
            if (k->Caja == campo) {
                Elegir(*k);
                return true;
            }
    return TfrmCatalogo::CampoKeyDown(campo, tecla);
}
