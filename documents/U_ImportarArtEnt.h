#pragma once

#include "platform/data/ClientDataSet.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// "Importar Datos de Compras": the entry an exit into service takes its assets from, named by
// prefix and number or chosen among the posted entries, whose assets still in the main warehouse
// the checklist then offers, valued as on the entry. Created once and kept; the prefix stays
// between showings, the number is cleared at each.
class TImportarArtEnt : public QDialog {
    Q_OBJECT
public:
    TImportarArtEnt(TGlobalC& global, QWidget* parent = nullptr);

    // The exit the assets go to, set before each showing.
    QString IdSalida;
    // The posted entries last listed.
    data::ClientDataSet& Entradas() noexcept { return m_entradas; }

    QLineEdit* EdCodPrefijo;
    QToolButton* btnPrefijo;
    QLineEdit* EdNumero;
    QPushButton* BtnDocumento;
    QPushButton* BtnArticulo;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool NumeroDigitado();
    void AbrirLista(bool cargados);
    void BtnDocumentoClick();

    TGlobalC& m_global;
    data::ClientDataSet m_entradas;
};

// Registers "TImportarArtEnt" with the argument "idDocumento" (the exit).
void RegistrarImportarArtEnt(interaction::ModalWindows& ventanas, TGlobalC& global);
