#pragma once

#include "app/U_MaestraSel.h"

class TEditorTablaScript;

namespace interaction {
class ModalWindows;
}

// The custom events' table editor "Seleccionar": the selection list of a table's or statement's
// rows whose insert (Ins), edit (F9, Return, a double click) and delete (Del) go to the record
// rules of TEditorTablaScript, which hand them to the event the script named. Tab returns the
// current row's field 1; Esc closes. Shown by name ("TFSMaestra") with the selection list's
// arguments and "tabla" and "evento"; it answers "codigo".
class TFSMaestra : public TfrmMaestraSel {
    Q_OBJECT
public:
    TFSMaestra(TGlobalC& global, TEditorTablaScript& reglas, QWidget* parent = nullptr);
    ~TFSMaestra() override;

    void Preparar(const QVariantMap& argumentos);

protected:
    void btnListaClick() override;
    bool FormKeyDown(QKeyEvent* tecla) override;
    bool Teclas_Comunes(QKeyEvent* tecla) override;

private:
    TEditorTablaScript& m_reglas;
};

// Registers the table editor under its name, created on first use and kept.
void RegistrarFSMaestra(interaction::ModalWindows& ventanas, TGlobalC& global, TEditorTablaScript& reglas);
