/*
 * Adds two things to the sheet dialog it inherits: the kind chosen switches the land asset's code
 * box on or off, and that code can be picked from a list. Both controls are looked up by name
 * after the base class has built them.
 */
#include "register/U_DatosAdicBienInmueble.h"

#include "register/U_FichasMaterial.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

TDatosAdicBienInmueble::TDatosAdicBienInmueble(TGlobalC& global, TDatosAc& datosAc, QWidget* parent)
    : TDialogoFicha(global, datosAc, UFichasMaterial::Inmueble(), {}, parent),
      m_tipo(qobject_cast<QComboBox*>(Control(QStringLiteral("CmbTipo")))),
      m_codigoMat(qobject_cast<QLineEdit*>(Control(QStringLiteral("EdCodigoMat")))) {
    connect(m_tipo, &QComboBox::activated, this, [this] { CmbTipoClick(); });
    connect(findChild<QToolButton*>(QStringLiteral("BtnArticuloIni")), &QToolButton::clicked, this,
            [this] { BtnArticuloIniClick(); });
}

void TDatosAdicBienInmueble::FormShow() {
    // The base class goes first; `activated` fires only on a user's choice, so the box must be
    // matched to the kind by hand.
    TDialogoFicha::FormShow();
    CmbTipoClick();
}

void TDatosAdicBienInmueble::CmbTipoClick() {
    m_codigoMat->setEnabled(m_tipo->currentText() != u"Terreno");
}

void TDatosAdicBienInmueble::BtnArticuloIniClick() {
    const QString codigo = UFicha::ElegirTerreno(Global());
    Enfocar(m_codigoMat);
    // A picker left without a choice keeps the code already there.
    if (!codigo.isEmpty())
        m_codigoMat->setText(codigo);
}

bool TDatosAdicBienInmueble::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (campo == m_codigoMat && tecla->key() == Qt::Key_Space) {
        BtnArticuloIniClick();
        return true;
    }
    return TDialogoFicha::CampoKeyDown(campo, tecla);
}
