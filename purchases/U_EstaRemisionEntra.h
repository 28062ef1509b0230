#pragma once

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"

#include <QDialog>
#include <QVariantMap>

class QGroupBox;
class QLabel;
class QPushButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}
namespace ui {
class DBGrid;
}

// "Datos Inventario  ": the lines of a posted order with the quantities ordered, invoiced and
// pending, and the latest posted invoice that invoices it.
class TEstaRemisionEntra : public QDialog {
    Q_OBJECT
public:
    explicit TEstaRemisionEntra(TGlobalC& global, QWidget* parent = nullptr);

    // Before each showing: {"kardexid": the order, "titulo": the ordered column's title}.
    void Preparar(const QVariantMap& argumentos);

    ui::DBGrid* DBGdDatosRemi;
    QGroupBox* GroupBox1;
    QLabel* FecUltCli;
    QLabel* UltCli;
    QLabel* UltFactu;
    QPushButton* BtnAceptar;

private:
    void FormShow();

    TGlobalC& m_global;
    data::ClientDataSet m_resumen;
    data::DataSource m_fuente{&m_resumen};
    QVariant m_kardexId;
    QString m_titulo;
};

void RegistrarEstaRemisionEntra(interaction::ModalWindows& ventanas, TGlobalC& global);
