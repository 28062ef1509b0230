/*
 * Adds to the common document window the percentage in the header and the value to impair in each
 * line. Leaving the asset box runs ArticuloSalida, which shows the asset's figures and, in a new
 * line, works out the value from the header's percentage. eventFilter checks both boxes as the
 * focus leaves them, and FormatoValor switches the value's edit format between those steps.
 */
#include "documents/U_Deterioro.h"

#include "documents/U_ImpresionDocumento.h"
#include "documents/U_ReglasEstimaciones.h"

#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/interaction/Service.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

const QString kFormatoValores = QStringLiteral("###,###,##0.00");

} // namespace

TDeterioro::TDeterioro(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina,
                       QWidget* parent)
    : TfrmDocumento(global, globalAC, datos, ParametrosDeterioro(), std::move(rutina), parent) {
    TDocumento& d = Reglas().Documento();
    EtiquetaNumero(QStringLiteral("Deterioro Nro."));
    DBPorcentaje = EditorCampo(pnCampos, "DBPorcentaje", &d.DCabecera, "PORCDETE");
    DBPorcentaje->setUpperCase(true);
    // "100.00" is the widest percentage its edit format shows.
    DBPorcentaje->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,6}")), this));
    AgregarCampo(QStringLiteral("% a Deteriorar"), DBPorcentaje);
    d.Cabecera.fieldDef(d.Cabecera.fieldIndex(u"PORCDETE")).editFormat = QStringLiteral("##0.00");
    TerminarCampos();
    // The datasets of this kind declare neither COSTOT nor COSTOU, so the common cost boxes have
    // nothing to show here.
    for (QWidget* w : std::initializer_list<QWidget*>{DBCostot, DBCostou, lblSerial})
        MostrarCampo(w, false);
    DBvalordete = EditorCampo(pnCamposDe, "DBvalordete", &d.DLineas, "VALDETE");
    AgregarCampoDe(QStringLiteral("Valor a Deteriorar"), DBvalordete);
    // These are plain labels without a field behind them; MostrarValores fills them and nothing in
    // them is saved.
    const auto etiqueta = [this](const char* nombre, const QString& titulo) {
        auto* l = new QLabel(pnCamposDe);
        l->setObjectName(QString::fromLatin1(nombre));
        AgregarCampoDe(titulo, l);
        return l;
    };
    lblValCompra = etiqueta("lblValCompra", QStringLiteral("Valor Compra"));
    lblAumenDismin = etiqueta("lblAumenDismin", QStringLiteral("Aumento / Disminución"));
    lblDeprecia = etiqueta("lblDeprecia", QStringLiteral("Deprec. Acumulada"));
    lblDeterioro = etiqueta("lblDeterioro", QStringLiteral("Deterioro Acumulado"));
    OrdenCabecera({DBPrefijo, EdCampo1, DBFecha, DBRetendoc, DBPorcentaje, DBDetalle, DBRegistro});
    OrdenLinea({EdArticulo, DBvalordete});
    DBGdDatos->setColumns({{QStringLiteral("CODPREFIJO"), QStringLiteral("Prefijo")},
                           {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                           {QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                           {QStringLiteral("PORCDETE"), QStringLiteral("% Deterioro")},
                           {QStringLiteral("FECHASENTAD"), QStringLiteral("Asentada")}});
    DBGdDatosDe->setColumns({{QStringLiteral("codmat"), QStringLiteral("Codigo")},
                             {QStringLiteral("desmat"), QStringLiteral("Artículo")},
                             {QStringLiteral("VALDETE"), QStringLiteral("Valor a Deteriorar")}});
}

// The labels are cleared first, so an asset without figures does not keep those of the one before.
// Increases of 1500 and decreases of 500 show as a single 1,000.00, and a negative result means
// more was taken off than added.
void TDeterioro::MostrarValores(const QString& matId) {
    for (QLabel* l : {lblValCompra, lblAumenDismin, lblDeprecia, lblDeterioro})
        l->clear();
    const std::optional<TValoresDeterioro> v = ValoresDeterioro(m_global, matId);
    if (!v)
        return;
    lblValCompra->setText(TLib::FormatoNumero(kFormatoValores, v->compra));
    lblAumenDismin->setText(TLib::FormatoNumero(kFormatoValores, v->aumento - v->disminucion));
    lblDeprecia->setText(TLib::FormatoNumero(kFormatoValores, v->depreciacion));
    lblDeterioro->setText(TLib::FormatoNumero(kFormatoValores, v->deterioro));
}

// Clears the labels itself because MostrarValores is not reached when the document has no lines or
// the line has no asset yet.
void TDeterioro::ActualizaLookupDe() {
    TfrmDocumento::ActualizaLookupDe();
    for (QLabel* l : {lblValCompra, lblAumenDismin, lblDeprecia, lblDeterioro})
        l->clear();
    const data::ClientDataSet& ds = Reglas().Documento().Lineas;
    if (ds.isActive() && !ds.isEmpty() && !ds.value(u"MATID").isNull())
        MostrarValores(ds.value(u"MATID").toString());
}

// The format belongs to the field and not to a row, so it holds for the whole line dataset until
// the next call.
void TDeterioro::FormatoValor(const char* formato) {
    data::ClientDataSet& ds = Reglas().Documento().Lineas;
    ds.fieldDef(ds.fieldIndex(u"VALDETE")).editFormat = QString::fromLatin1(formato);
}

std::optional<TArticuloLinea> TDeterioro::ArticuloSalida() {
    std::optional<TArticuloLinea> a = TfrmDocumento::ArticuloSalida();
    if (!a)
        return a;
    MostrarValores(a->MatId);
    data::ClientDataSet* ds = DataSetDe();
    // Only a line being inserted gets a proposal; in an existing one the stored value stays, even
    // if its asset is chosen again. With 10 percent and a net value of 1234.56 the field takes
    // 123.456, and an asset without figures gives 0.
    if (ds->state() == data::State::Insert) {
        // The share of the net book value, unrounded, of the percentage the header shows.
        const double porcentaje = Reglas().Documento().Cabecera.value(u"PORCDETE").toDouble();
        const std::optional<TValoresDeterioro> v = ValoresDeterioro(m_global, a->MatId);
        ds->setValue(u"VALDETE", porcentaje / 100 * (v ? v->Neto() : 0.0));
    }
    if (EditandoDe())
        FormatoValor("###,###,###,##0");
    return a;
}

void TDeterioro::PorcentajeSalida() {
    if (!Editando())
        return;
    bool numero = false;
    // Thousands separators are dropped before reading the number, and both ends of the range are
    // allowed: "12.5" and "100" pass. "0.5", "150" and an empty box, which is no number, bring the
    // message and the focus back.
    const double valor = DBPorcentaje->text().remove(u',').trimmed().toDouble(&numero);
    if (numero && valor >= 1 && valor <= 100)
        return;
    interaction::service().message(
        QStringLiteral("El porcentaje a deteriorar debe ser un valor numerico entre 1 y 100."));
    Reenfocar(DBPorcentaje);
}

void TDeterioro::ValorSalida() {
    if (!EditandoDe())
        return;
    // The number read here serves only to accept or refuse the text. A refused text returns before
    // the format changes, so the box keeps the one it was being typed in.
    const std::optional<double> v = ValorTecleado(DBvalordete->text());
    if (!v) {
        interaction::service().warning(QStringLiteral("Valor a deteriorar Inválido."));
        Reenfocar(DBvalordete);
        return;
    }
    // An emptied box would otherwise stand for no value at all; the field is given an explicit 0.
    if (DBvalordete->text().trimmed().isEmpty())
        DataSetDe()->setValue(u"VALDETE", 0.0);
    FormatoValor("###,###,###,##0.00");
}

// Nothing is checked while the window is not visible, so focus changes during its building or
// closing raise no message. On entering the value in an edited line the separators go, "1,250,000"
// becoming "1250000" for typing. The event goes on to the base class in every case.
bool TDeterioro::eventFilter(QObject* watched, QEvent* event) {
    if (isVisible()) {
        if (event->type() == QEvent::FocusOut && watched == DBPorcentaje)
            PorcentajeSalida();
        else if (event->type() == QEvent::FocusOut && watched == DBvalordete)
            ValorSalida();
        else if (event->type() == QEvent::FocusIn && watched == DBvalordete && EditandoDe())
            DBvalordete->setText(DBvalordete->text().remove(u','));
    }
    return TfrmDocumento::eventFilter(watched, event);
}

void TDeterioro::Imprimir() {
    ImprimirDocumento(UImpresion::AbrirDeterioro, QStringLiteral("RepAF_Deterioro.fr3"),
                      QStringLiteral("Deterioro de bienes - RepAF_Deterioro.fr3"), QString(), true, {},
                      QStringLiteral("DataDete"));
}

// The three references are kept by the lambda and must outlive the registered window. Each window
// built is given padre as its Qt parent.
void RegistrarDeterioro(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos) {
    ventanas.Registrar(QStringLiteral("TDeterioro"), [&global, &globalAC, &datos](QWidget* padre) {
        return new TDeterioro(global, globalAC, datos, {}, padre);
    });
}
