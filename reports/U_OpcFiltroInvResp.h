#pragma once

#include "platform/interaction/qt/ModalWindows.h"

#include <QDialog>

class QRadioButton;

// "Filtrar": the choice of the mailing-date list: 1 the mails not sent before the send date, 2 all;
// 0 when closed without "Aceptar".
class TOpcFiltroInvResp : public QDialog {
    Q_OBJECT
public:
    explicit TOpcFiltroInvResp(QWidget* parent = nullptr);

    int Resultado() const noexcept { return m_resultado; }
    void Reiniciar() noexcept { m_resultado = 0; }

private:
    QRadioButton* m_periodo = nullptr;
    QRadioButton* m_todos = nullptr;
    int m_resultado = 0;
};

// Registered by name ("opcion" out), made once and kept.
void RegistrarOpcFiltroInvResp(interaction::ModalWindows& ventanas);
