#pragma once

#include <QString>

#include <functional>

class TContextoReglas;
class TDatosC;

namespace data {
class ClientDataSet;
}
namespace interaction {
class View;
}

// What the console's permission window gives the rules of its dataset: its boxes, the user whose
// permitted groups or warehouses are being edited, and the refresh of its labels.
struct TVentanaPermitidos {
    interaction::View* Vista = nullptr;
    QString UsuarioId;
    std::function<void()> Actualizalockup;
};

// The record rules of TGrupMatPermitidos and TServiciosPermitidos: fields, calculated names,
// the insert written directly, the audit rows once each change is stored and the refusals.
class TReglasPermitidos {
public:
    enum class Tipo { Grupos, Bodegas };
    struct Config;

    TReglasPermitidos(Tipo tipo, data::ClientDataSet& dataset, TContextoReglas& contexto, TVentanaPermitidos& ventana);
    TReglasPermitidos(const TReglasPermitidos&) = delete;
    TReglasPermitidos& operator=(const TReglasPermitidos&) = delete;

    // The rows of the user being edited.
    void Abrir();

private:
    void AntesDeGrabar();
    void Calcular();
    QString CodigoEscrito() const;
    [[noreturn]] void Rechazar(const QString& mensaje) const;

    const Config& m_config;
    data::ClientDataSet& m_dataset;
    TContextoReglas& m_contexto;
    TVentanaPermitidos& m_ventana;
    QString m_codigoBorrado;
};
