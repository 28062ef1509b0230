/*
 * Builds a modal dialog whose four boxes, a range of asset codes and a range of groups, limit what
 * ImprimirInvFisico2 prints. One local table drives the work: the first loop creates each box and
 * button and stores them in the members, the second reads the members back to wire keys and
 * pickers, so the loops cannot change places. The four texts go to the printing call as typed.
 */
#include "operations/U_RepInvFisico2.h"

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

TRepInvFisico2::TRepInvFisico2(TGlobalC& global, const TDatosAc& datos, QWidget* parent)
    : QDialog(parent), m_global(global), m_datos(datos) {
    setObjectName(QStringLiteral("TRepInvFisico2"));
    setWindowTitle(QStringLiteral("Inventario Físico "));
    auto* disposicion = new QVBoxLayout(this);
    auto* rango = new QGroupBox(QStringLiteral("Rango a imprimir "), this);
    auto* campos = new QFormLayout(rango);
    // Each row holds the addresses of the two members to fill. The order of the rows is also the
    // order on the form.
    const struct {
        QLineEdit** caja;
        QPushButton** boton;
        const char* nombreCaja;
        const char* nombreBoton;
        const char* etiqueta;
        const char* inicial;
    } cajas[] = {{&EdcodArtIni, &BtnArtIni, "EdcodArtIni", "BtnArtIni", "Artículo Inicial", ""},
                 {&EdCodArtFin, &BtnArtFin, "EdCodArtFin", "BtnArtFin", "Artículo Final", "ZZ"},
                 {&EdGrupArtIni, &BtnGrupIni, "EdGrupArtIni", "BtnGrupIni", "Grupo Inicial", ""},
                 {&EdGrupArtFin, &BtnGrupFin, "EdGrupArtFin", "BtnGrupFin", "Grupo Final", "ZZ"}};
    for (const auto& c : cajas) {
        const TCajaReporte caja = CajaReporte(rango, *campos, QString::fromUtf8(c.etiqueta), c.nombreCaja,
                                              c.nombreBoton, QString::fromLatin1(c.inicial));
        *c.caja = caja.Caja;
        *c.boton = caja.Boton;
    }
    disposicion->addWidget(rango);
    const TBotonesReporte botones = BotonesReporte(*this, *disposicion);
    BtnImprimir = botones.Imprimir;
    BtnCancelar = botones.Cancelar;

    auto* teclas = new TTeclasDialogo(*this);
    // Entry i is the widget that follows box i, so this list has to keep step with cajas. It
    // copies pointers, so it comes after the members are filled.
    QWidget* siguiente[] = {EdCodArtFin, EdGrupArtIni, EdGrupArtFin, BtnImprimir};
    for (std::size_t i = 0; i < std::size(cajas); ++i) {
        QLineEdit* caja = *cajas[i].caja;
        QPushButton* boton = *cajas[i].boton;
        // Rows 0 and 1 are asset codes, rows 2 and 3 are groups.
        const QString ventana = i < 2 ? QStringLiteral("TMaterial") : QStringLiteral("TGrupmat");
        teclas->Campo(caja, siguiente[i], [boton] { boton->click(); });
        // caja and ventana are locals of this pass of the loop, so the click handler takes copies.
        connect(boton, &QPushButton::clicked, this, [this, caja, ventana] {
            ElegirCodigo(m_global, caja, ventana,
                         ventana == u"TGrupmat" ? QVariantMap{{QStringLiteral("seleccion"), true}} : QVariantMap{});
        });
    }
    connect(BtnImprimir, &QPushButton::clicked, this, [this] {
        ImprimirInvFisico2(m_global, m_datos,
                           {EdcodArtIni->text(), EdCodArtFin->text(), EdGrupArtIni->text(), EdGrupArtFin->text()});
    });
}

void TRepInvFisico2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    EdcodArtIni->setFocus();
}

void RegistrarRepInvFisico2(interaction::ModalWindows& ventanas, TGlobalC& global, const TDatosAc& datos) {
    // The dialog keeps both references, so global and datos must outlive it.
    ventanas.addDialog<TRepInvFisico2>(QStringLiteral("TRepInvFisico2"),
                                       [&global, &datos] { return std::make_unique<TRepInvFisico2>(global, datos); },
                                       {}, {});
}
