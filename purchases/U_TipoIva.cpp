/*
 * Adds a deductible-VAT account to the shared rate window. The account box is unbound, so the
 * overrides for showing, listing, searching and navigating run the base action first and then call
 * ActualizaLookup to match the box to the current rate. Scrolling does the same unless a record is
 * being edited, when the box holds text not yet saved.
 */
#include "purchases/U_TipoIva.h"

#include "app/U_DatosAc.h"
#include "app/U_GlobalC.h"
#include "purchases/U_FilasCompras.h"
#include "purchases/U_ReglasArticulosCompras.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// The common look is completed with the account column before the base receives it, since the base
// constructor takes the finished description.
TTipoIva::TTipoIva(TGlobalC& global, TDatosAc& datos, QWidget* parent)
    : TfrmTasa(
          global, InstalarReglasTipoIva(datos, global), datos.DTIva,
          [] {
              TFormaCatalogo f =
                  FormaTasa("TTipoIva", "Tipos de IVA", "Tipo de Iva no Encontrado!!!", "PORCIVA", "Porcentaje", 6, 0);
              f.columnas.append({QStringLiteral("CTAIVADES"), QStringLiteral("Cuenta IVA Descontable"), 160});
              return f;
          }(),
          true, parent),
      EdCtaIVAdes(pnCampos, "EdCtaIVAdes", "btnCtaIVAdes", "lbCtaIVAdes", 20,
                  {QStringLiteral("TCodcontable"), QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"),
                   QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"), QStringLiteral("PUCIDIVADES")}),
      m_global(global) {
    // Replaces the smaller size set by the base constructor, so the window has to be centred
    // again.
    setFixedSize(760, 420);
    Centrar();
    AgregarCampo(QStringLiteral("Cuenta IVA Descontable"), FilaCodigo(pnCampos, EdCtaIVAdes));
    EdCtaIVAdes.TomarLargo(global);
    OrdenRetorno({EdCampo1, Nombre(), EdCtaIVAdes.Caja});
    connect(EdCtaIVAdes.Boton, &QToolButton::clicked, this, [this] { Elegir(); });
    connect(EdCtaIVAdes.Caja, &QLineEdit::editingFinished, this, [this] { EdCtaIVAdes.ActualizarEtiqueta(m_global); });
    connect(&datos.DTIva, &data::DataSource::scrolled, this, [this] {
        if (!Editando())
            ActualizaLookup();
    });
}

void TTipoIva::ActualizaLookup() {
    // Clearing first leaves the box blank when there is no current rate, instead of keeping the
    // last account shown.
    EdCtaIVAdes.Limpiar();
    const data::ClientDataSet* ds = DataSet();
    if (!ds || !ds->isActive() || ds->isEmpty() || ds->value(u"TIPOIVAID").isNull())
        return;
    EdCtaIVAdes.MostrarId(m_global, ds->value(u"PUCIDIVADES").toString());
}

void TTipoIva::FormShow() {
    TfrmTasa::FormShow();
    // The box must be filled here because the first record may already be current before any
    // scroll signal arrives.
    ActualizaLookup();
}

void TTipoIva::btnListaClick() {
    TfrmTasa::btnListaClick();
    ActualizaLookup();
}

void TTipoIva::cboxBuscarClick() {
    TfrmTasa::cboxBuscarClick();
    ActualizaLookup();
}

bool TTipoIva::AplicarFiltro(const QString& texto) {
    const bool hallado = TfrmTasa::AplicarFiltro(texto);
    // Runs on a failed search too, as the base may have moved or reread the list.
    ActualizaLookup();
    return hallado;
}

void TTipoIva::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmTasa::DBNavigatorClick(boton);
    using B = ui::NavigateButton;
    // The system rate keeps its code and percentage; its account stays editable.
    if (boton == B::Edit && Reglas().EsSistema())
        EdCtaIVAdes.Caja->setFocus();
    // After a cancel this puts the stored account back over whatever was typed. Edit is excluded
    // so the box is not reloaded at the start of the user's changes.
    if (boton != B::Insert && boton != B::Edit)
        ActualizaLookup();
}

void TTipoIva::Elegir() {
    // Outside an edit the button and the space key do nothing, so no account can be picked for a
    // record that is not open for changes.
    if (Editando())
        EdCtaIVAdes.AbrirSelector(m_global, EdCtaIVAdes.ArgumentosCodigo());
}

bool TTipoIva::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (campo == EdCtaIVAdes.Caja && Editando() && tecla->key() == Qt::Key_Space) {
        Elegir();
        return true;
    }
    return TfrmTasa::CampoKeyDown(campo, tecla);
}
