#pragma once

#include "platform/data/ClientDataSet.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The audit log query "Consultar Log de Auditoría", created on first use and kept: the period
// (" Rango de Fechas ", empty dates set to today when it is created), the filters by user,
// terminal and document, and "Aceptar", which prints the rows of the company's log in the report
// "RepLogEmpresa.fr3"; the window and the audit menu give way to the preview and come back
// after it.
class TConsultarLog : public QDialog {
    Q_OBJECT
public:
    explicit TConsultarLog(TGlobalC& global, QWidget* parent = nullptr);

    QLineEdit* EdDesdeFec;
    QLineEdit* EdHastaFec;
    QLineEdit* EdUsuario;
    QLineEdit* EdTerminal;
    QLineEdit* EdDocumento;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

    // The audit menu the window was shown from, hidden with it during the preview.
    void AsignarMenu(QWidget* menu) { m_menu = menu; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BtnAceptarClick();
    void Visibles(bool visibles);

    TGlobalC& m_global;
    data::ClientDataSet m_filas;
    QPointer<QWidget> m_menu;
    bool m_volviendo = false;
};

// Registers "TConsultarLog", kept from its first showing; argument "menu", the audit menu (a
// QObject*).
void RegistrarConsultarLog(interaction::ModalWindows& ventanas, TGlobalC& global);
