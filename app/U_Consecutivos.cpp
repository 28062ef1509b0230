/*
 * Puts the dataset of document counters into the common layout of TfrmMaestra, adding prefix and
 * number fields to the base's document field. The constructor ties the fields to one data source,
 * describes the grid and search columns, and opens the dataset through TDatosC.
 * RegistrarConsecutivos has to run before the window can be asked for by name, since it installs
 * the dataset's rules and supplies the function that creates the window.
 */
#include "app/U_Consecutivos.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>

TConsecutivos::TConsecutivos(TGlobalC& global, QWidget* parent) : TfrmMaestra(global, parent), m_datos(global.Datos()) {
    setObjectName(QStringLiteral("Consecutivos"));
    setWindowTitle(QStringLiteral("Consecutivos"));
    m_fuente.setDataSet(&global.Datos().TConsecutivo);
    Enlazar(&m_fuente, QStringLiteral("DOCUMENTO"));
    // The base form made this label, so it is reached through the layout; if either cast fails,
    // the base's caption simply stays.
    if (auto* formulario = qobject_cast<QFormLayout*>(pnCampos->layout()))
        if (auto* etiqueta = qobject_cast<QLabel*>(formulario->labelForField(EdCampo1)))
            etiqueta->setText(QStringLiteral("Tipo Comprobante"));
    DBPrefijo = new ui::DBEdit(pnCampos);
    DBPrefijo->setObjectName(QStringLiteral("DBPrefijo"));
    DBPrefijo->setField(&m_fuente, QStringLiteral("CODPREFIJO"));
    AgregarCampo(QStringLiteral("Prefijo"), DBPrefijo);
    DBConsecutivo = new ui::DBEdit(pnCampos);
    DBConsecutivo->setObjectName(QStringLiteral("DBConsecutivo"));
    DBConsecutivo->setField(&m_fuente, QStringLiteral("CONSECUTIVO"));
    AgregarCampo(QStringLiteral("Consecutivo"), DBConsecutivo);
    DBGdDatos->setColumns({{QStringLiteral("DOCUMENTO"), QStringLiteral("Tipo Comprobante"), 115},
                           {QStringLiteral("CODPREFIJO"), QStringLiteral("Prefijo"), 60},
                           {QStringLiteral("CONSECUTIVO"), QStringLiteral("Consecutivo"), 100}});
    MensajeNoEncontrado = QStringLiteral("Consecutivo no Encontrado!!!");
    setTitulo(QStringLiteral("Consecutivos"));
    Abrir();
    ColumnasBusqueda({{QStringLiteral("DOCUMENTO"), QStringLiteral("Tipo"), QStringLiteral("TIPO")},
                      {QStringLiteral("CODPREFIJO"), QStringLiteral("Prefijo"), QStringLiteral("PREFIJO")}});
}

void TConsecutivos::Abrir() {
    m_datos.AbrirConsecutivos();
}

bool TConsecutivos::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    // Only an edit in progress is posted here, through the navigator as its own button would do
    // it. In another field or state the key goes on to the base form.
    if (campo == DBConsecutivo && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
        DataSet()->state() == data::State::Edit) {
        DBNavigator->btnClick(ui::NavigateButton::Post);
        return true;
    }
    return TfrmMaestra::CampoKeyDown(campo, tecla);
}

void RegistrarConsecutivos(interaction::ModalWindows& ventanas, TGlobalC& global) {
    global.Datos().InstalarReglasConsecutivo(global);
    // The creating function holds a reference to global, which must therefore outlive the
    // registration.
    ventanas.addDialog<TConsecutivos>(
        QStringLiteral("TConsecutivos"), [&global] { return std::make_unique<TConsecutivos>(global); },
        [](TConsecutivos& ventana, const QVariantMap&) { ventana.Abrir(); }, {});
}
