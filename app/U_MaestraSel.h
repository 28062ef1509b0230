#pragma once

#include "app/U_Maestra.h"

#include <QVariantMap>

namespace interaction {
class ModalWindows;
}

// The modal selection list: any dataset with up to seven columns; the user finds a row and
// returns it with Tab, and the caller reads the code (the first field) and the name (the second,
// when one is given). Shown by name ("TfrmMaestraSel") with the arguments "dataset" (the
// ClientDataSet* as void*; the connections module's QSeleccion when absent), "titulo", "campos",
// "titulos" and "anchos"; it answers "codigo" and, with a second field, "nombre".
class TfrmMaestraSel : public TfrmMaestra {
    Q_OBJECT
public:
    explicit TfrmMaestraSel(TGlobalC& global, QWidget* parent = nullptr);
    ~TfrmMaestraSel() override;

    void Preparar(const QVariantMap& argumentos);
    // What the last showing returned; empty when it was closed without a selection.
    const QVariantMap& Resultado() const noexcept { return m_resultado; }

protected:
    void FormShow() override;
    void btnListaClick() override {}
    bool FormKeyDown(QKeyEvent* tecla) override;
    bool FormKeyPress(QKeyEvent* tecla) override;
    bool Teclas_Comunes(QKeyEvent* tecla) override;
    void bbtnBuscarClick() override;
    void btnExportaClick() override;

private:
    TGlobalC& m_global;
    data::DataSource m_fuente;
    QVariantMap m_argumentos;
    QStringList m_campos;
    QVariantMap m_resultado;
};

// Registers the selection list under its name, created on first use and kept.
void RegistrarMaestraSel(interaction::ModalWindows& ventanas, TGlobalC& global);
