/*
 * Shows the constructions in progress in a read-only master form and lets another window pick one.
 * The constructor binds the form to DContable1 and adds the fields; FormShow then has
 * UDatosConstrucciones read the rows. Only the date and the base's own fields are bound to the
 * dataset, so Actualizalockup has to copy the rest from the current row after whatever may change
 * that row. For a pick, Preparar empties the result, btnExportaClick fills it and the registered
 * dialog hands it back.
 */
#include "catalogs/U_Construcciones.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "catalogs/U_DatosConstrucciones.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// A null date gives an empty text, so a construction not yet settled or posted shows a blank; 5
// March 2024 at 14:30 gives 05/03/2024, the time being dropped.
QString Fecha(const QVariant& valor) {
    return valor.isNull() ? QString() : valor.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}

// The box is owned by its parent and is not bound to any field, so its text changes only when code
// sets it.
QLineEdit* Muestra(QWidget* padre, const char* nombre) {
    auto* caja = new QLineEdit(padre);
    caja->setObjectName(QString::fromLatin1(nombre));
    caja->setReadOnly(true);
    return caja;
}

QLabel* Etiqueta(QWidget* padre, const char* nombre) {
    auto* etiqueta = new QLabel(padre);
    etiqueta->setObjectName(QString::fromLatin1(nombre));
    return etiqueta;
}

} // namespace

TConstrucciones::TConstrucciones(TGlobalC& global, QWidget* parent) : TfrmMaestra(global, parent), m_global(global) {
    setObjectName(QStringLiteral("TConstrucciones"));
    setWindowTitle(QStringLiteral("Construcciones en Curso"));
    setTitulo(QStringLiteral("Construcciones en Curso"));
    data::DataSource& fuente = global.Datos().DContable1;
    Enlazar(&fuente, QStringLiteral("CODIGO"));
    DBNavigator->setEnabled(false);
    EdCampo1->setReadOnly(true);
    DBGdDatos->setColumns({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                           {QStringLiteral("NOMBRE"), QStringLiteral("Nombre")},
                           {QStringLiteral("CODPREFIJO"), QStringLiteral("Prefijo")},
                           {QStringLiteral("CUENTA"), QStringLiteral("Cuenta DB")},
                           {QStringLiteral("FEC_LIQUI"), QStringLiteral("Liquidación")},
                           {QStringLiteral("FECASENTAD"), QStringLiteral("Asentado")}});
    ColumnasBusqueda(
        {{QStringLiteral("CODIGO"), QStringLiteral("Código")}, {QStringLiteral("NOMBRE"), QStringLiteral("Nombre")}});

    DBfecha = new ui::DBEdit(pnCampos);
    DBfecha->setObjectName(QStringLiteral("DBfecha"));
    DBfecha->setField(&fuente, QStringLiteral("FECHA"));
    DBfecha->setReadOnly(true);
    AgregarCampo(QStringLiteral("Fecha"), DBfecha);

    // AgregarCampo takes one widget for each title, so the box and its button are first joined in
    // a row without margins.
    auto* prefijo = new QWidget(pnCampos);
    auto* fila = new QHBoxLayout(prefijo);
    fila->setContentsMargins(0, 0, 0, 0);
    DBCODPREFIJO = Muestra(prefijo, "DBCODPREFIJO");
    BtnPrefijo1 = new QToolButton(prefijo);
    BtnPrefijo1->setObjectName(QStringLiteral("BtnPrefijo1"));
    BtnPrefijo1->setText(QStringLiteral("..."));
    fila->addWidget(DBCODPREFIJO);
    fila->addWidget(BtnPrefijo1);
    AgregarCampo(QStringLiteral("Prefijo"), prefijo);

    DBNOMBRE = Muestra(pnCampos, "DBNOMBRE");
    AgregarCampo(QStringLiteral("Nombre"), DBNOMBRE);

    auto* cuenta = new QWidget(pnCampos);
    auto* filaCuenta = new QHBoxLayout(cuenta);
    filaCuenta->setContentsMargins(0, 0, 0, 0);
    EdCuenta = Muestra(cuenta, "EdCuenta");
    LbCuenta = Etiqueta(cuenta, "LbCuenta");
    filaCuenta->addWidget(EdCuenta);
    filaCuenta->addWidget(LbCuenta);
    AgregarCampo(QStringLiteral("Cuenta DB"), cuenta);

    LbAsentad = Etiqueta(pnCampos, "LbAsentad");
    AgregarCampo(QStringLiteral("Asentado"), LbAsentad);
    LbFec_liqui = Etiqueta(pnCampos, "LbFec_liqui");
    AgregarCampo(QStringLiteral("Fecha Liquidación"), LbFec_liqui);

    connect(BtnPrefijo1, &QToolButton::clicked, this, [this] { ElegirPrefijo(); });
}

// The key stays present with an empty code, so a showing that ends without a choice still answers
// "codigo".
void TConstrucciones::Preparar() {
    m_resultado = {{QStringLiteral("codigo"), QString()}};
}

// The rows are read before the panel is filled, since filling needs a current row. The answer of
// Abrir is not examined: Actualizalockup checks for itself whether there is an open dataset with
// rows.
void TConstrucciones::FormShow() {
    TfrmMaestra::FormShow();
    UDatosConstrucciones::Abrir(m_global);
    elegirColumna(0);
    Actualizalockup();
}

void TConstrucciones::Actualizalockup() {
    // Everything is cleared before the checks, so that a closed or empty dataset leaves blanks and
    // not the values of the row shown before.
    for (QLineEdit* caja : {EdCuenta, DBNOMBRE, DBCODPREFIJO})
        caja->clear();
    for (QLabel* etiqueta : {LbCuenta, LbAsentad, LbFec_liqui})
        etiqueta->clear();
    const data::ClientDataSet* ds = DataSet();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    // The row holds only the account's id for this purpose; its code and name are looked up in the
    // chart, and both come back empty when the id is null.
    const auto cuenta = UDatosConstrucciones::Cuenta(m_global, ds->value(u"PUCID"));
    EdCuenta->setText(cuenta.codigo);
    LbCuenta->setText(cuenta.nombre);
    DBNOMBRE->setText(ds->value(u"NOMBRE").toString());
    DBCODPREFIJO->setText(ds->value(u"CODPREFIJO").toString());
    LbAsentad->setText(Fecha(ds->value(u"FECASENTAD")));
    LbFec_liqui->setText(Fecha(ds->value(u"FEC_LIQUI")));
}

void TConstrucciones::btnListaClick() {
    TfrmMaestra::btnListaClick();
    Actualizalockup();
}

void TConstrucciones::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmMaestra::DBNavigatorClick(boton);
    // The other buttons may change the current row, so the panel is filled again after the base
    // has acted.
    if (boton != ui::NavigateButton::Insert && boton != ui::NavigateButton::Edit)
        Actualizalockup();
}

// The rows are read anew before the base filters them, so the search works on current data. When
// the reading fails the answer is false and the panel is left alone.
bool TConstrucciones::AplicarFiltro(const QString& texto) {
    if (!UDatosConstrucciones::Abrir(m_global))
        return false;
    const bool hallado = TfrmMaestra::AplicarFiltro(texto);
    Actualizalockup();
    return hallado;
}

// Enter walks from the code or the date to the prefix, then the name, then the account. From the
// account box, and for other keys, the base decides.
bool TConstrucciones::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
        if (campo == DBfecha || campo == EdCampo1) {
            DBCODPREFIJO->setFocus();
            return true;
        }
        if (campo == DBCODPREFIJO) {
            DBNOMBRE->setFocus();
            return true;
        }
        if (campo == DBNOMBRE) {
            EdCuenta->setFocus();
            return true;
        }
    }
    return TfrmMaestra::CampoKeyDown(campo, tecla);
}

// Space in the prefix box does what its button does. Answering true ends the handling of the key,
// so neither the box nor the base receives it.
bool TConstrucciones::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBCODPREFIJO && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        ElegirPrefijo();
        return true;
    }
    return TfrmMaestra::eventFilter(watched, event);
}

void TConstrucciones::ElegirPrefijo() {
    const interaction::ModalResult elegido = interaction::service().showModal(QStringLiteral("TPrefijo"));
    const QString codigo = elegido.values.value(QStringLiteral("codigo")).toString();
    // An empty code means that nothing was picked, and the box keeps its text. A picked code goes
    // into the box only, not into the dataset, and the next Actualizalockup replaces it with the
    // row's own prefix.
    if (!codigo.isEmpty())
        DBCODPREFIJO->setText(codigo);
    DBCODPREFIJO->setFocus();
}

void TConstrucciones::btnExportaClick() {
    // CodigoSeleccionado is shared through TGlobalC, so it is emptied first; otherwise a code left
    // by an earlier selection could be returned as this one's when the base chooses nothing.
    m_global.CodigoSeleccionado.clear();
    TfrmMaestra::btnExportaClick();
    m_resultado = {{QStringLiteral("codigo"), m_global.CodigoSeleccionado}};
}

// A new window is built by the factory from the captured reference, so global must outlive the
// registration.
void RegistrarConstrucciones(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TConstrucciones>(
        QStringLiteral("TConstrucciones"), [&global] { return std::make_unique<TConstrucciones>(global); },
        [](TConstrucciones& ventana, const QVariantMap&) { ventana.Preparar(); },
        [](TConstrucciones& ventana) { return ventana.Resultado(); });
}
