/*
 * Builds the filter dialog that the maintenance reports share and sends its contents to
 * ImprimirMantenimiento. The report kind given to the constructor decides whether the pending
 * check box exists, and it is kept to be passed on when printing. Controls are created first and
 * wired afterwards, because the key chain takes their pointers. Printing gets two callbacks, one
 * to hide the dialog and one to bring it back.
 */
#include "operations/U_RepMantenimiento.h"

#include "operations/U_CajasReporte.h"

#include "app/U_GlobalC.h"
#include "app/U_TeclasDialogo.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Makes a date box, adds it to the form as a row and returns it. The preset is written day first
// with leading zeros, 1 January 2024 as 01/01/2024, because the mask has places for two, two and
// four digits.
QLineEdit* CajaFecha(QWidget* padre, QFormLayout& campos, const QString& etiqueta, const char* nombre,
                     const QDate& dia) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setText(dia.toString(QStringLiteral("dd/MM/yyyy")));
    campos.addRow(etiqueta, e);
    return e;
}

} // namespace

TRepMantenimiento::TRepMantenimiento(TGlobalC& global, TReporteMantenimiento reporte, const QString& nombre,
                                     const QString& titulo, QWidget* parent)
    : QDialog(parent), m_global(global), m_reporte(reporte) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    auto* disposicion = new QVBoxLayout(this);
    auto* filtro = new QGroupBox(QStringLiteral("Filtro"), this);
    auto* campos = new QFormLayout(filtro);
    const TCajaReporte responsable =
        CajaReporte(filtro, *campos, QStringLiteral("Responsable"), "Edresponsable", "btnresponsable");
    Edresponsable = responsable.Caja;
    btnresponsable = responsable.Boton;
    const TCajaReporte activo =
        CajaReporte(filtro, *campos, QStringLiteral("Artículo Inicial"), "EdActivo", "BtnActivo");
    EdActivo = activo.Caja;
    BtnActivo = activo.Boton;
    // The year is read only during construction, so a later change of the working year does not
    // move the dates of a dialog that already exists.
    const int ano = m_global.AnoDeTrabajo();
    EdfechaIni = CajaFecha(filtro, *campos, QStringLiteral("Fecha Inicio"), "EdfechaIni", QDate(ano, 1, 1));
    EdfechaFin = CajaFecha(filtro, *campos, QStringLiteral("Fecha Fin"), "EdfechaFin", QDate(ano, 12, 31));
    // For the other report chkMantPend stays nullptr, so code that uses it has to test it first,
    // as the key chain and the filter do.
    if (reporte == TReporteMantenimiento::Programado) {
        chkMantPend = new QCheckBox(QStringLiteral("Solo Pendientes por Ejecutar"), filtro);
        chkMantPend->setObjectName(QStringLiteral("chkMantPend"));
        campos->addRow(QString(), chkMantPend);
    }
    disposicion->addWidget(filtro);
    const TBotonesReporte botones = BotonesReporte(*this, *disposicion);
    BtnImprimir = botones.Imprimir;
    BtnCancelar = botones.Cancelar;

    auto* teclas = new TTeclasDialogo(*this);
    teclas->Campo(Edresponsable, EdActivo, [this] { btnresponsable->click(); });
    teclas->Campo(EdActivo, EdfechaIni, [this] { BtnActivo->click(); });
    if (chkMantPend)
        teclas->Cadena({EdfechaIni, EdfechaFin, chkMantPend}, BtnImprimir);
    else
        teclas->Cadena({EdfechaIni, EdfechaFin}, BtnImprimir);
    connect(btnresponsable, &QPushButton::clicked, this, [this] {
        // The extra values ask the picker for a selection among employees only.
        ElegirCodigo(m_global, Edresponsable, QStringLiteral("TTerceros"),
                     {{QStringLiteral("seleccion"), true}, {QStringLiteral("terceros"), QStringLiteral("empleados")}});
    });
    connect(BtnActivo, &QPushButton::clicked, this,
            [this] { ElegirCodigo(m_global, EdActivo, QStringLiteral("TMaterial")); });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
}

void TRepMantenimiento::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show that comes from the window system leaves the focus alone; opening the dialog, or
    // bringing it back after printing, sets it.
    if (!event->spontaneous())
        Edresponsable->setFocus();
}

void TRepMantenimiento::BtnImprimirClick() {
    // The dates travel as text, exactly as the masked boxes hold them. Without the check box
    // soloPendientes is false.
    const TFiltroMantenimiento filtro{.responsable = Edresponsable->text(),
                                      .activo = EdActivo->text(),
                                      .fechaIni = EdfechaIni->text(),
                                      .fechaFin = EdfechaFin->text(),
                                      .soloPendientes = chkMantPend && chkMantPend->isChecked()};
    // Hidden as a widget: hiding the dialog itself would end its modal run.
    ImprimirMantenimiento(
        m_global, m_reporte, filtro, [this] { QWidget::setVisible(false); },
        [this] {
            // Undoes the hiding through the same QWidget call, then puts the window in front and
            // gives it the keyboard.
            QWidget::setVisible(true);
            raise();
            activateWindow();
        });
}
