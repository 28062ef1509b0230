/*
 * Lists and edits dated exchange rates in a maintenance window, and registers that window so it
 * can be opened by name. The constructor binds the grid and the two boxes to one dataset. Preparar
 * then reads the rows again before each showing, and the overrides adapt insertion, search and the
 * Enter key to a record keyed by date.
 */
#include "purchases/U_TasaCambio.h"

#include "app/U_DatosAc.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QDate>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>

TTasaCambio::TTasaCambio(TGlobalC& global, TDatosAc& datos, QWidget* parent)
    : TfrmMaestra(global, parent), m_datos(datos) {
    setObjectName(QStringLiteral("TTasaCambio"));
    setWindowTitle(QStringLiteral("Tasas de Cambio Forma de Pago "));
    setFixedSize(640, 420);
    Centrar();
    Enlazar(&datos.DDeFPTasa, QStringLiteral("FECHA"));
    DBGdDatos->setColumns({{QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                           {QStringLiteral("FACTORCONV"), QStringLiteral("Tasa de Cambio"), 160}});
    ColumnasBusqueda({{QStringLiteral("FECHA"), QStringLiteral("Fecha")}});
    // The first box comes from the base window with its own label, which is found through the form
    // layout and renamed; with another kind of layout the label simply stays.
    if (auto* filas = qobject_cast<QFormLayout*>(pnCampos->layout()))
        if (auto* etiqueta = qobject_cast<QLabel*>(filas->labelForField(EdCampo1)))
            etiqueta->setText(QStringLiteral("Fecha"));
    DBFactor = new ui::DBEdit(pnCampos);
    DBFactor->setObjectName(QStringLiteral("DBFactor"));
    DBFactor->setField(&datos.DDeFPTasa, QStringLiteral("FACTORCONV"));
    AgregarCampo(QStringLiteral("Tasa de Cambio"), DBFactor);
}

void TTasaCambio::Preparar(const QVariantMap& argumentos) {
    setWindowTitle(argumentos.value(QStringLiteral("titulo")).toString());
    setTitulo(windowTitle());
    QuitarFiltro();
    data::ClientDataSet& ds = m_datos.TDeFPTasa;
    // The window is reused between showings, so a dataset left open is closed first and its rows
    // are read afresh.
    if (ds.isActive())
        ds.close();
    ds.open();
    ds.first();
}

void TTasaCambio::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmMaestra::DBNavigatorClick(boton);
    // Midnight matters: AplicarFiltro looks for dates with a 00:00 time, so both must be built
    // alike.
    if (boton == ui::NavigateButton::Insert)
        m_datos.TDeFPTasa.setValue(u"FECHA", QDateTime(QDate::currentDate(), QTime(0, 0)));
}

bool TTasaCambio::AplicarFiltro(const QString& texto) {
    // The text must be a full date: "05/03/2024" is 5 March 2024, while an empty or partial text
    // gives an invalid date and goes to the warning.
    const QDate fecha = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    data::ClientDataSet& ds = m_datos.TDeFPTasa;
    if (fecha.isValid() && ds.locate(QStringLiteral("FECHA"), {QDateTime(fecha, QTime(0, 0))}))
        return true;
    interaction::service().warning(MensajeNoEncontrado);
    return false;
}

bool TTasaCambio::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    // Enter in the last box saves through the navigator, following the same path as its button.
    if (campo == DBFactor && Editando() && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
        DBNavigator->btnClick(ui::NavigateButton::Post);
        return true;
    }
    return TfrmMaestra::CampoKeyDown(campo, tecla);
}

void RegistrarTasaCambio(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datos) {
    // The factory keeps references, so global and datos must outlive the registry.
    ventanas.addDialog<TTasaCambio>(
        QStringLiteral("TTasaCambio"), [&global, &datos] { return std::make_unique<TTasaCambio>(global, datos); },
        [](TTasaCambio& ventana, const QVariantMap& argumentos) { ventana.Preparar(argumentos); }, {});
}
