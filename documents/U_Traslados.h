#pragma once

#include "documents/U_VentanaDocumento.h"

class TVentanas;

// "Traslados entre Servicios": transfers of assets from an origin service to a destination,
// handed over by a deliverer and taken by a receiver, each line with the location the asset goes
// to. Choosing a service proposes its responsible; the origin and the deliverer are fixed once
// the document is saved.
class TTraslados : public TfrmDocumento {
    Q_OBJECT
public:
    TTraslados(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina = {},
               QWidget* parent = nullptr);

    TCajaCodigo* Origen;
    TCajaCodigo* Destino;
    TCajaCodigo* Entrega;
    TCajaCodigo* Recibe;
    TCajaCodigo* Ubicacion;
    ui::DBMemo* DBObserv;
    QPushButton* btnImportar;
    QPushButton* btnActa;
    QPushButton* btnEliminarBienes;

    // The names of a transfer window's boxes and buttons; the origin and the deliverer (TR), or the
    // origin and the destination (TB), are fixed once the document is saved.
    struct TFormaTraslado {
        const char* origen[4]; // label, box, button, name label
        const char* destino[4];
        const char* entrega[4];
        const char* recibe[4];
        bool destinoFijo;
        const char* importar;
        const char* acta;
        const char* eliminar;
        const char* codigo; // the title of the line grid's code column
    };

protected:
    TTraslados(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, const TParametrosDocumento& parametros,
               const TFormaTraslado& forma, TRutinaAsiento rutina, QWidget* parent);

    void Imprimir() override;
    virtual void ImprimirActa();
    void CajaSalida(TCajaCodigo& caja) override;
    void AbrirSelector(TCajaCodigo& caja) override;
    bool CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) override;
};

// Registers TTraslados and Tcambioresp, each created on first use, maximised and non-modal.
void RegistrarTraslados(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos);
