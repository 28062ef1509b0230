/*
 * Builds the catalogue window for banks on top of TfrmCatalogo and keeps its unbound code boxes
 * and combo in step with the current record. The constructor lays out the visible fields, then
 * adds the hidden ones and wires the events. Actualizalockup carries data from record to boxes; it
 * runs after scrolling, after a return from the list and after navigator actions other than Insert
 * and Edit. Choosing an account or third party goes through Elegir, by button or space bar, and
 * works only while a record is being edited.
 */
#include "purchases/U_Bancos.h"

#include "app/U_DatosAc.h"
#include "app/U_GlobalC.h"
#include "purchases/U_FilasCompras.h"
#include "purchases/U_ReglasCatalogosCompras.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace c = cajas_compras;

TBancos::TBancos(TGlobalC& global, TDatosAc& datos, QWidget* parent)
    : TfrmCatalogo(global, InstalarReglasBanco(datos, global), datos.DBanco,
                   {.clase = QStringLiteral("TBancos"),
                    .titulo = QStringLiteral("Bancos"),
                    .banner = QStringLiteral("Bancos"),
                    .noEncontrado = QStringLiteral("Dato no Encontrado!!!"),
                    .columnas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), 300},
                                 {QStringLiteral("NROCTABCO"), QStringLiteral("Cuenta No.")}},
                    .busqueda = {{QStringLiteral("NOMBRE"), QStringLiteral("Nombre")},
                                 {QStringLiteral("CODIGO"), QStringLiteral("Código")}},
                    .etiquetaNombre = QStringLiteral("Nombre"),
                    .bannerFiltro = QStringLiteral("Modo Filtrado "),
                    .largoCodigo = 5,
                    .largoNombre = 8},
                   parent),
      Edcodcta(pnCampos, "Edcodcta", "btncodcta", "lbnomcta", 20,
               {QStringLiteral("TCodcontable"), QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"),
                QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"), QStringLiteral("PUCID")}),
      EdNitTer(pnCampos, "EdNitTer", "btnnitter", "lbnomter", 20,
               {QStringLiteral("TTerceros"), QStringLiteral("TERCEROS"), QStringLiteral("TERID"), QStringLiteral("NIT"),
                QStringLiteral("NOMBRE"), QStringLiteral("TERBAN")}),
      m_global(global) {
    setFixedSize(720, 480);
    Centrar();
    m_nroCuenta = AgregarEditor("DBNroCtaBco", QStringLiteral("Cuenta No."), QStringLiteral("NROCTABCO"), true);
    Limitar(m_nroCuenta, 11);
    AgregarCampo(QStringLiteral("Cuenta Contable"), FilaCodigo(pnCampos, Edcodcta));
    connect(Edcodcta.Boton, &QToolButton::clicked, this, [this] { Elegir(Edcodcta); });
    connect(EdNitTer.Boton, &QToolButton::clicked, this, [this] { Elegir(EdNitTer); });
    // The handler keeps a copy of the pointer, which stays valid because both boxes are members of
    // this window.
    for (const TCajaCodigo* k : {&Edcodcta, &EdNitTer})
        connect(k->Caja, &QLineEdit::editingFinished, this, [this, k] { k->ActualizarEtiqueta(m_global); });

    // Present but hidden: the payment voucher's format, the cheques, the branches allowed, the
    // online-payment code and the credit-card group.
    CmbTipoEgreso = new QComboBox(pnCampos);
    CmbTipoEgreso->setObjectName(c::kTipoEgreso);
    CmbTipoEgreso->addItems(FormatosEgreso());
    AgregarCampo(QStringLiteral("Formato Comprobante Egreso"), CmbTipoEgreso);
    MostrarFila(pnCampos, CmbTipoEgreso, false);
    const struct {
        const char* caja;
        const char* titulo;
        const char* campo;
    } ocultas[] = {{"DBConseCheq", "Consecutivo Cheque", "CONSECHEQ"},
                   {"DBChInicial", "Cheque Inicial", "CHINICIAL"},
                   {"DBChFinal", "Cheque Final", "CHFINAL"},
                   {"DBSucPer", "Sucursales permitidas", "SUCPER"},
                   {"DBCodPagLin", "Codigo Pago en Linea", "CODPAGLIN"},
                   {"DBPorComi", "Comisión", "PORCOMI"},
                   {"DBPorGrava", "Gravamen Mov. Financiero (xM)", "PORGRAVA"}};
    for (const auto& o : ocultas) {
        ui::DBEdit* caja = AgregarEditor(o.caja, QString::fromUtf8(o.titulo), QString::fromLatin1(o.campo), true);
        MostrarFila(pnCampos, caja, false);
    }
    QWidget* tercero = FilaCodigo(pnCampos, EdNitTer);
    AgregarCampo(QStringLiteral("Tercero Banco"), tercero);
    MostrarFila(pnCampos, tercero, false);
    btnConfigurarCheque = new QPushButton(QStringLiteral("Configurar Cheque"), pnCampos);
    btnConfigurarCheque->setObjectName(QStringLiteral("btnConfigurarCheque"));
    AgregarCampo(QString(), btnConfigurarCheque);
    MostrarFila(pnCampos, btnConfigurarCheque, false);

    // The Return key walks through the four visible boxes alone, so it cannot land on a hidden
    // one.
    OrdenRetorno({EdCampo1, Nombre(), m_nroCuenta, Edcodcta.Caja});
    elegirColumna(0);
    // Scrolling refreshes the boxes only outside list mode and outside editing. During an edit a
    // refresh would overwrite codes typed but not yet saved, because these boxes are not bound to
    // the dataset.
    connect(&datos.DBanco, &data::DataSource::scrolled, this, [this] {
        if (!ModoLista() && !Editando())
            Actualizalockup();
    });
}

// Clears both boxes before looking at the dataset, so an inactive or empty one leaves them blank
// instead of showing the previous bank's codes.
void TBancos::Actualizalockup() {
    Edcodcta.Limpiar();
    EdNitTer.Limpiar();
    const data::ClientDataSet* ds = DataSet();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    Edcodcta.MostrarId(m_global, ds->value(u"PUCID").toString());
    // FORMATOCE is used directly as the position in the combo, so the order of FormatosEgreso
    // matters to stored records. Null selects nothing (-1).
    CmbTipoEgreso->setCurrentIndex(ds->value(u"FORMATOCE").isNull() ? -1 : ds->value(u"FORMATOCE").toInt());
    EdNitTer.MostrarId(m_global, ds->value(u"TERBAN").toString());
}

void TBancos::btnListaClick() {
    TfrmCatalogo::btnListaClick();
    Actualizalockup();
}

void TBancos::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmCatalogo::DBNavigatorClick(boton);
    using B = ui::NavigateButton;
    // Unlocks both boxes on every action, since an earlier edit of a fixed bank may have left them
    // read-only.
    EdCampo1->setReadOnly(false);
    Nombre()->setReadOnly(false);
    btnConfigurarCheque->setEnabled(boton != B::Insert && boton != B::Edit);
    if (boton == B::Insert) {
        Edcodcta.Limpiar();
        EdNitTer.Limpiar();
        // A new record has no stored format to show, so the combo starts at position 3, its fourth
        // entry.
        CmbTipoEgreso->setCurrentIndex(3);
        return;
    }
    if (boton != B::Edit) {
        Actualizalockup();
        return;
    }
    // On an edit, a fixed name locks code and name and sends the focus to the account number; a
    // fixed code locks the code alone and starts at the name. Other banks keep both boxes open.
    const QString codigo = DataSet()->value(u"CODIGO").toString();
    if (BancoNombreFijo(codigo)) {
        EdCampo1->setReadOnly(true);
        Nombre()->setReadOnly(true);
        m_nroCuenta->setFocus();
    } else if (BancoCodigoFijo(codigo)) {
        EdCampo1->setReadOnly(true);
        Nombre()->setFocus();
    }
}

// Tells the boxes apart by address, so callers must pass the member itself and not a copy. The
// third-party picker is asked for all third parties; the account picker gets the box's own
// arguments.
void TBancos::Elegir(const TCajaCodigo& caja) {
    if (!Editando())
        return;
    caja.AbrirSelector(m_global, &caja == &EdNitTer ? QVariantMap{{QStringLiteral("terceros"), QStringLiteral("todos")}}
                                                    : caja.ArgumentosCodigo());
}

// While editing, the space bar in a code box opens its picker and is consumed, so no blank enters
// the code. Other keys and boxes go on to the base class.
bool TBancos::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (Editando() && tecla->key() == Qt::Key_Space)
        for (const TCajaCodigo* k : {&Edcodcta, &EdNitTer})
            if (k->Caja == campo) {
                Elegir(*k);
                return true;
            }
    return TfrmCatalogo::CampoKeyDown(campo, tecla);
}
