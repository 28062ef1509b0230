#pragma once

#include "reports/U_DatosDevUbicacion.h"
#include "reports/U_DialogoReporte.h"

// "Devolutivos Por Ubicación": the assets of the working month by location. Each showing clears
// the account and the title and shows the NIIF box unless the company is of type "O"; the dialog
// hides behind its preview.
class TRepDevxUbica : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepDevxUbica(TGlobalC& global, QWidget* parent = nullptr);

    UDatosDevUbicacion::TOpciones OpcionesUbicacion() const;

protected:
    void AlMostrar() override;

private:
    void BtnImprimirClick();

    const TRango* m_ubicaciones = nullptr;
    QLineEdit* m_cuenta = nullptr;
    QCheckBox *m_hoja = nullptr, *m_caract = nullptr, *m_exist0 = nullptr, *m_soloExc = nullptr, *m_descrip = nullptr;
};

void RegistrarRepDevxUbica(interaction::ModalWindows& ventanas, TGlobalC& global);
