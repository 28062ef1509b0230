/*
 * Lets the user edit the loan document and its start and end dates, then has UComodato::Grabar
 * store them for the card asset given at construction. Preparar fills the boxes before a showing,
 * and BtnAceptarClick hands their texts over; the dialog closes as accepted only if Grabar returns
 * true.
 */
#include "register/U_InformacionComodato.h"

#include "platform/ui/DBControls.h"
#include "register/U_MarcoDialogo.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TInformacionComodato::TInformacionComodato(TGlobalC& global, TBienTarjeta tarjeta, QWidget* parent)
    : QDialog(parent), interaction::WidgetView(static_cast<QWidget&>(*this)), m_global(global), m_tarjeta(tarjeta) {
    setObjectName(QStringLiteral("TInformacionComodato"));
    setWindowTitle(QStringLiteral("Información Comodato"));
    auto* marco = new QGroupBox(this);
    auto* campos = new QFormLayout(marco);
    const auto caja = [marco](const char* nombre) {
        auto* c = new QLineEdit(marco);
        c->setObjectName(QString::fromLatin1(nombre));
        return c;
    };
    EdDocumento = caja("EdDocumento");
    ui::makeUpperCase(EdDocumento);
    MEFechaIni = caja("MEFechaIni");
    MEFechaFin = caja("MEFechaFin");
    // Qt's text() drops the blanks of a mask but keeps its separators, so an unfilled date is read
    // back as "//" and not as an empty string.
    for (QLineEdit* fecha : {MEFechaIni, MEFechaFin})
        fecha->setInputMask(QStringLiteral("99/99/9999;_"));
    campos->addRow(QStringLiteral("Documento"), EdDocumento);
    campos->addRow(QStringLiteral("Fecha Inicial"), MEFechaIni);
    campos->addRow(QStringLiteral("Fecha Final"), MEFechaFin);
    const TBotonesDialogo botones = MarcoConBotones(*this, marco, "BtnAceptar", "Btncancelar");
    BtnAceptar = botones.Aceptar;
    Btncancelar = botones.Cancelar;
    auto* teclas = new TTeclasDialogo(*this);
    teclas->Campo(EdDocumento, MEFechaIni);
    teclas->Campo(MEFechaIni, MEFechaFin);
    teclas->Campo(MEFechaFin, BtnAceptar);
    connect(BtnAceptar, &QPushButton::clicked, this, &TInformacionComodato::BtnAceptarClick);
}

void TInformacionComodato::Preparar(const UComodato::TDatos& datos) {
    EdDocumento->setText(datos.Documento.toUpper());
    MEFechaIni->setText(datos.FechaIni);
    MEFechaFin->setText(datos.FechaFin);
    EdDocumento->setFocus();
}

void TInformacionComodato::BtnAceptarClick() {
    // Parallel to the values below: the same struct, filled with the object names of the boxes
    // they come from. When Grabar returns false the dialog stays open with what was typed.
    const UComodato::TDatos cajas{EdDocumento->objectName(), MEFechaIni->objectName(), MEFechaFin->objectName()};
    if (UComodato::Grabar(m_global, m_tarjeta, {EdDocumento->text(), MEFechaIni->text(), MEFechaFin->text()}, this,
                          cajas))
        accept();
}
