#pragma once

#include "app/U_Maestra.h"

#include <QVariantMap>

class QLabel;
class QLineEdit;
class QToolButton;

namespace interaction {
class ModalWindows;
}

// The constructions in progress of the accounting database of the working year, shown and never
// changed: its navigator is disabled, its dataset read-only, and the keys that would insert, edit,
// delete or save do nothing. The rows are read again at every showing. As a picker it answers the
// chosen construction's code ("codigo").
class TConstrucciones : public TfrmMaestra {
    Q_OBJECT
public:
    explicit TConstrucciones(TGlobalC& global, QWidget* parent = nullptr);

    // Before each showing: what the last showing returned is forgotten.
    void Preparar();
    const QVariantMap& Resultado() const noexcept { return m_resultado; }
    // Fills the record panel's unbound parts from the current row.
    void Actualizalockup();

    QLineEdit* DBCODPREFIJO;
    QToolButton* BtnPrefijo1;
    QLineEdit* DBNOMBRE;
    QLineEdit* EdCuenta;
    QLabel* LbCuenta;
    QLabel* LbAsentad;
    QLabel* LbFec_liqui;
    ui::DBEdit* DBfecha;

protected:
    void FormShow() override;
    void btnListaClick() override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    bool AplicarFiltro(const QString& texto) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    void btnExportaClick() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ElegirPrefijo();

    TGlobalC& m_global;
    QVariantMap m_resultado;
};

void RegistrarConstrucciones(interaction::ModalWindows& ventanas, TGlobalC& global);
