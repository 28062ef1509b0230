/*
 * Builds a modal dialog that collects a date and an asset code range and hands them on as text to
 * ImprimirInvFisico. The constructor creates the boxes and buttons first and then wires keys and
 * clicks to them, so that order has to stay. A click on print packs the three texts into a filter
 * and goes on only with a date that FechaInventario accepts.
 */
#include "operations/U_RepInvFisico.h"

#include "operations/U_CajasReporte.h"
#include "operations/U_DatosRepInvFisico.h"

#include "app/U_TeclasDialogo.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TRepInvFisico::TRepInvFisico(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("TRepInvFisico"));
    setWindowTitle(QStringLiteral("Inventario Físico "));
    auto* disposicion = new QVBoxLayout(this);
    auto* rango = new QGroupBox(QStringLiteral("Rango a imprimir "), this);
    auto* campos = new QFormLayout(rango);
    Edfecha = new QLineEdit(rango);
    Edfecha->setObjectName(QStringLiteral("Edfecha"));
    // The mask keeps the slashes in the text, so an untouched box gives "//" and not an empty
    // string.
    Edfecha->setInputMask(QStringLiteral("99/99/9999;_"));
    campos->addRow(QStringLiteral("Fecha"), Edfecha);
    const TCajaReporte ini =
        CajaReporte(rango, *campos, QStringLiteral("Artículo Inicial"), "EdcodArtIni", "BtnArtIni");
    const TCajaReporte fin =
        CajaReporte(rango, *campos, QStringLiteral("Artículo Final"), "EdCodArtFin", "BtnArtFin", QStringLiteral("ZZ"));
    EdcodArtIni = ini.Caja;
    BtnArtIni = ini.Boton;
    EdCodArtFin = fin.Caja;
    BtnArtFin = fin.Boton;
    disposicion->addWidget(rango);
    const TBotonesReporte botones = BotonesReporte(*this, *disposicion);
    BtnImprimir = botones.Imprimir;
    BtnCancelar = botones.Cancelar;

    auto* teclas = new TTeclasDialogo(*this);
    teclas->Campo(Edfecha, EdcodArtIni);
    // The key clicks the button, so key and mouse reach the picker through the same connection
    // below.
    teclas->Campo(EdcodArtIni, EdCodArtFin, [this] { BtnArtIni->click(); });
    teclas->Campo(EdCodArtFin, BtnImprimir, [this] { BtnArtFin->click(); });
    connect(BtnArtIni, &QPushButton::clicked, this,
            [this] { ElegirCodigo(m_global, EdcodArtIni, QStringLiteral("TMaterial")); });
    connect(BtnArtFin, &QPushButton::clicked, this,
            [this] { ElegirCodigo(m_global, EdCodArtFin, QStringLiteral("TMaterial")); });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
}

void TRepInvFisico::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Edfecha->setFocus();
}

void TRepInvFisico::BtnImprimirClick() {
    const TFiltroInvFisico filtro{Edfecha->text(), EdcodArtIni->text(), EdCodArtFin->text()};
    // A date that is not accepted ends here: nothing is printed and the focus returns to the date
    // box.
    if (!FechaInventario(filtro.fecha)) {
        Edfecha->setFocus();
        return;
    }
    ImprimirInvFisico(m_global, filtro);
}

void RegistrarRepInvFisico(interaction::ModalWindows& ventanas, TGlobalC& global) {
    // The factory runs later and keeps a reference, so global must outlive the registration.
    ventanas.addDialog<TRepInvFisico>(QStringLiteral("TRepInvFisico"),
                                      [&global] { return std::make_unique<TRepInvFisico>(global); }, {}, {});
}
