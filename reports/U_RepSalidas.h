#pragma once

#include "reports/U_DatosRelaciones.h"
#include "reports/U_DialogoReporte.h"

class QCheckBox;

// The dialog of a document list: the date pair of its box, its option when it has one, "Imprimir"
// and "Cancelar". The dates are proposed once, when it is made; it stays visible under its preview.
// The exit list is this dialog; the exclusion and transfer lists are its twins.
class TRepRelacion : public TDialogoReporte {
    Q_OBJECT
public:
    TRepRelacion(TGlobalC& global, UDatosRelaciones::TRelacion relacion, QWidget* parent = nullptr);

private:
    void BtnAceptarClick();

    UDatosRelaciones::TRelacion m_relacion;
    QCheckBox* m_opcion = nullptr;
};

// "Relacion de Salidas": the posted exit documents.
class TRepSalidas : public TRepRelacion {
    Q_OBJECT
public:
    explicit TRepSalidas(TGlobalC& global, QWidget* parent = nullptr)
        : TRepRelacion(global, UDatosRelaciones::TRelacion::Salidas, parent) {}
};

void RegistrarRepSalidas(interaction::ModalWindows& ventanas, TGlobalC& global);
