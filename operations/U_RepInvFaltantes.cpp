/*
 * Asks for the limits of a missing and surplus report and starts its printing. Service and
 * responsible exclude each other: a filled box disables the other one with its button, and a
 * disabled box counts as empty in the filter. The rule is applied by Excluir when either box loses
 * the focus or receives Return. The print run hides and shows the dialog through two callbacks and
 * may answer with a rejected filter, which sends the focus back to the box concerned.
 */
#include "operations/U_RepInvFaltantes.h"

#include "operations/U_CajasReporte.h"
#include "operations/U_DatosRepInvFaltantes.h"

#include "app/U_GlobalC.h"
#include "app/U_TeclasDialogo.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/TitleRoom.h"
#include "reports/U_MarcoReporte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TRepInvFaltantes::TRepInvFaltantes(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("TRepInvFaltantes"));
    setWindowTitle(QStringLiteral("Faltantes/Sobrantes del Sistema con respecto al Fisico"));
    ui::makeRoomForTitle(*this);
    auto* disposicion = new QVBoxLayout(this);
    auto* rango = new QGroupBox(QStringLiteral("Rango a imprimir "), this);
    auto* campos = new QFormLayout(rango);
    // Creates one code box with its picker button and stores both in the members passed by
    // reference. The label is read as UTF-8 because of its accents.
    const auto caja = [&](const char* etiqueta, const char* nombre, const char* boton, const char* inicial,
                          QLineEdit*& e, QPushButton*& b) {
        const TCajaReporte c =
            CajaReporte(rango, *campos, QString::fromUtf8(etiqueta), nombre, boton, QString::fromLatin1(inicial));
        e = c.Caja;
        b = c.Boton;
    };
    caja("Artículo Inicial", "EdcodArtIni", "BtnArtIni", "", EdcodArtIni, BtnArtIni);
    caja("Artículo Final", "EdCodArtFin", "BtnArtFin", "ZZ", EdCodArtFin, BtnArtFin);
    caja("Servicio", "EdServicio", "BtnServini", "", EdServicio, BtnServini);
    caja("Responsable", "EdResponsable", "Btnresponsable", "", EdResponsable, Btnresponsable);
    CmbMes = new QComboBox(rango);
    CmbMes->setObjectName(QStringLiteral("CmbMes"));
    CmbMes->addItems(NombresMeses());
    campos->addRow(QStringLiteral("Periodo"), CmbMes);
    ChkOrden = new QCheckBox(QStringLiteral("Orden Alfabético"), rango);
    ChkOrden->setObjectName(QStringLiteral("ChkOrden"));
    campos->addRow(QString(), ChkOrden);
    disposicion->addWidget(rango);
    const TBotonesReporte botones = BotonesReporte(*this, *disposicion);
    BtnImprimir = botones.Imprimir;
    BtnCancelar = botones.Cancelar;
    CmbMes->setCurrentIndex(PosicionMesTrabajo(m_global.MesTrabajo));

    auto* teclas = new TTeclasDialogo(*this);
    teclas->Campo(EdcodArtIni, EdCodArtFin, [this] { BtnArtIni->click(); });
    teclas->Campo(EdCodArtFin, EdServicio, [this] { BtnArtFin->click(); });
    // Both exclusive boxes name the month as their next field; the step from service to
    // responsible depends on the contents and is decided in eventFilter.
    teclas->Campo(EdServicio, CmbMes, [this] { BtnServini->click(); });
    teclas->Campo(EdResponsable, CmbMes, [this] { Btnresponsable->click(); });
    teclas->Cadena({CmbMes, ChkOrden}, BtnImprimir);
    // Return in the service box moves on as the exclusion leaves the boxes.
    EdServicio->installEventFilter(this);
    EdResponsable->installEventFilter(this);
    connect(BtnArtIni, &QPushButton::clicked, this,
            [this] { ElegirCodigo(m_global, EdcodArtIni, QStringLiteral("TMaterial")); });
    connect(BtnArtFin, &QPushButton::clicked, this,
            [this] { ElegirCodigo(m_global, EdCodArtFin, QStringLiteral("TMaterial")); });
    connect(BtnServini, &QPushButton::clicked, this, [this] {
        ElegirCodigo(m_global, EdServicio, QStringLiteral("TServicio"), {{QStringLiteral("seleccion"), true}});
    });
    connect(Btnresponsable, &QPushButton::clicked, this, [this] {
        ElegirCodigo(m_global, EdResponsable, QStringLiteral("TTerceros"),
                     {{QStringLiteral("seleccion"), true}, {QStringLiteral("terceros"), QStringLiteral("empleados")}});
    });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
}

// Takes the working month again because it may have changed since the dialog was created.
// Spontaneous events, such as restoring a minimised window, are left out so they don't reset the
// chosen month or move the focus.
void TRepInvFaltantes::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    CmbMes->setCurrentIndex(PosicionMesTrabajo(m_global.MesTrabajo));
    EdcodArtIni->setFocus();
}

// Works in both directions: "S1" in the service box disables the responsible and its button, and
// emptying it enables them again. Blanks alone count as empty. The text of the disabled box is
// kept, not cleared.
void TRepInvFaltantes::Excluir(QLineEdit* caja) {
    const bool servicio = caja == EdServicio;
    const bool libre = caja->text().trimmed().isEmpty();
    (servicio ? EdResponsable : EdServicio)->setEnabled(libre);
    (servicio ? Btnresponsable : BtnServini)->setEnabled(libre);
}

bool TRepInvFaltantes::eventFilter(QObject* watched, QEvent* event) {
    auto* caja = qobject_cast<QLineEdit*>(watched);
    // The cast gives null for anything but a line edit, and null differs from both boxes, so such
    // events take this path too.
    if (caja != EdServicio && caja != EdResponsable)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        Excluir(caja);
    } else if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Must come before the move: the focus has not left yet, and the target depends on the
            // new state. From an empty service box Return goes to the responsible, from a filled
            // one to the month; from the responsible it goes to the month.
            Excluir(caja);
            (caja == EdServicio && EdResponsable->isEnabled() ? static_cast<QWidget*>(EdResponsable) : CmbMes)
                ->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TRepInvFaltantes::BtnImprimirClick() {
    // The list counts months from 0 and the filter from 1, so the first entry is passed as 1. A
    // disabled box is passed as an empty string even if it still holds text.
    const TFiltroFaltantes filtro{.articuloIni = EdcodArtIni->text(),
                                  .articuloFin = EdCodArtFin->text(),
                                  .servicio = EdServicio->isEnabled() ? EdServicio->text() : QString(),
                                  .responsable = EdResponsable->isEnabled() ? EdResponsable->text() : QString(),
                                  .mes = CmbMes->currentIndex() + 1,
                                  .alfabetico = ChkOrden->isChecked()};
    // Hidden as a widget: hiding the dialog itself would end its modal run.
    const TImpresionFaltantes r = ImprimirFaltantes(
        m_global, filtro, [this] { QWidget::setVisible(false); },
        [this] {
            QWidget::setVisible(true);
            raise();
            activateWindow();
        });
    // Done after the run has returned, because a showing during it puts the focus on EdcodArtIni.
    if (r.rechazo == TFiltroRechazado::Servicio)
        EdServicio->setFocus();
    else if (r.rechazo == TFiltroRechazado::Responsable)
        EdResponsable->setFocus();
}

void RegistrarRepInvFaltantes(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TRepInvFaltantes>(QStringLiteral("TRepInvFaltantes"),
                                         [&global] { return std::make_unique<TRepInvFaltantes>(global); }, {}, {});
}
