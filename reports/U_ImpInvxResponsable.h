#pragma once

#include "platform/interaction/qt/ModalWindows.h"

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;

// "Terceros Inventario por Responsable": the check list of the responsibles a mailing goes to,
// rebuilt at each showing with every entry unticked; the select-all box keeps its last state.
class TImpInvxResponsable : public QDialog {
    Q_OBJECT
public:
    explicit TImpInvxResponsable(QWidget* parent = nullptr);

    // Clears the list and adds the entries, in order (FormShow).
    void Llenar(const QStringList& entradas);
    // The entries ticked, in order.
    QStringList Marcadas() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* m_lista = nullptr;
    QCheckBox* m_marcarTodos = nullptr;
    QPushButton* m_aceptar = nullptr;
    QPushButton* m_cancelar = nullptr;
};

// Registered by name ("entradas" in, "marcadas" out), made once and kept.
void RegistrarImpInvxResponsable(interaction::ModalWindows& ventanas);
