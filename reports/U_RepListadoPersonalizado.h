#pragma once

#include "reports/U_DatosListadoPersonalizado.h"
#include "reports/U_DialogoReporte.h"

#include <QHash>

// "Listado Personalizado": the assets that came in through a posted entry, written into a workbook
// with the columns ticked. The dialog stays open under the workbook.
class TRepListadoPersonalizado : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepListadoPersonalizado(TGlobalC& global);

    UDatosListadoPersonalizado::TOpciones OpcionesListado() const;

private:
    void BtnimprimirClick();

    QLineEdit *m_artIni = nullptr, *m_artFin = nullptr, *m_grupo = nullptr;
    QCheckBox* m_excluirBajas = nullptr;
    QHash<QString, QCheckBox*> m_columnas;
    QList<QVariantList> m_filas;
};

void RegistrarRepListadoPersonalizado(interaction::ModalWindows& ventanas, TGlobalC& global);
