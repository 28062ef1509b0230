#pragma once

#include "platform/data/ClientDataSet.h"

#include <QDate>
#include <QDialog>
#include <QVariant>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TfrmMaestraMD;
class TDatosCompras;
class TGlobalC;
class TMotorCompras;

namespace interaction {
class ModalWindows;
}

// "Importar": the pending lines of the supplier's posted purchase orders brought into the current
// purchase invoice, all of them for the order and dates typed ("&Aceptar"), or the lines ticked of
// one order in the check list "TImpArtxPed" (BtnArticulo). Created once and kept; it is given the
// invoice before each showing.
class TImportarArt : public QDialog {
    Q_OBJECT
public:
    TImportarArt(TGlobalC& global, const TMotorCompras& motor, TDatosCompras& datos, QWidget* parent = nullptr);

    // Before each showing: the invoice's KARDEXID.
    void Preparar(const QVariant& kardexId);

    QLineEdit* Edprefijo;
    QLineEdit* EdNumero;
    QPushButton* BtnDocumento;
    QGroupBox* grpOpciones;
    QLineEdit* Edfechaini;
    QLineEdit* EdFechafin;
    QCheckBox* chkReeCenCost;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;
    QPushButton* BtnArticulo;

private:
    void FormShow();
    void BtnDocumentoClick();
    void BtnAceptarClick();
    void BtnArticuloClick();
    // A refusal told and its field focused.
    void Rechazar(const QString& mensaje, const QString& campo);
    static QDate Fecha(const QLineEdit* caja);

    TGlobalC& m_global;
    const TMotorCompras& m_motor;
    TDatosCompras& m_datos;
    QString m_kardexId;
    data::ClientDataSet m_pedidos;
};

// The invoice window's "Importar Artículos de Documentos": nothing without a current purchase, a
// posted one refused, then the dialog on it; whatever came of it, the focus back in the window's
// list, its lines refreshed and, in record view, its captions (through the data module's window
// hooks).
void ImportarArticulosDocumentos(TfrmMaestraMD& ventana, TGlobalC& global, TDatosCompras& datos);

// Registers "TImportarArt" with the argument "kardexid" (the invoice).
void RegistrarImportarArt(interaction::ModalWindows& ventanas, TGlobalC& global, const TMotorCompras& motor,
                          TDatosCompras& datos);
