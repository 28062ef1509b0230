#pragma once

#include "reports/U_DatosHojaVida.h"
#include "reports/U_DialogoReporte.h"

// The dialogs of the life sheets: the service and asset ranges in the box "Rango a imprimir "
// (leaving a start that holds a code copies it into its end), the page-per-asset box and the
// equipment kind list where the report has them, the print and cancel buttons. The focus starts
// in the asset start at each opening; the dialog stays visible under its preview.
class TDialogoHojaVida : public TDialogoReporte {
    Q_OBJECT
public:
    UDatosHojaVida::TOpciones OpcionesHoja() const;

protected:
    // `casilla` is the page-per-asset box's caption (none when empty); `conTipo` adds the kind list.
    TDialogoHojaVida(TGlobalC& global, const QString& clase, const QString& titulo, const QString& casilla = {},
                     bool conTipo = false);
    virtual bool Abrir(const UDatosHojaVida::TOpciones& opciones) = 0;
    virtual void Imprimir(const UDatosHojaVida::TOpciones& opciones) = 0;
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit *m_servIni = nullptr, *m_servFin = nullptr, *m_artIni = nullptr, *m_artFin = nullptr;
    QCheckBox* m_artxHoja = nullptr;
    QComboBox* m_tipoEquipo = nullptr;
};

// "Hoja de Vida Estandar", "Armamento", "Chaleco" and "Vehículo": one dialog, its member chosen by
// the class it is registered under.
class TRepHojaVidaClase : public TDialogoHojaVida {
    Q_OBJECT
public:
    TRepHojaVidaClase(TGlobalC& global, const UDatosHojaVida::TMiembroHojaVida& miembro);

private:
    bool Abrir(const UDatosHojaVida::TOpciones& opciones) override;
    void Imprimir(const UDatosHojaVida::TOpciones& opciones) override;
    const UDatosHojaVida::TMiembroHojaVida& m_miembro;
};

// The four members registered under their class names.
void RegistrarRepHojaVidaClase(interaction::ModalWindows& ventanas, TGlobalC& global);
