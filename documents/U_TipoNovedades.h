#pragma once

#include "documents/U_ReglasVentanaNovedad.h"

#include "app/U_Maestra.h"

#include <QVariantMap>

namespace interaction {
class ModalWindows;
}

// "Tipo de Novedades": the novelty types on the novelties' dataset TTiponovedad, the name in upper
// case. The window is created once and kept, so the search field and the filter stay in force for
// the whole run; as a picker opened on a code it shows only that type until a search with "*",
// and Tab returns the chosen code.
class TTipoNovedades : public TfrmMaestra {
    Q_OBJECT
public:
    TTipoNovedades(TGlobalC& global, TNovedades& novedades, QWidget* parent = nullptr);
    ~TTipoNovedades() override;

    // Before each showing: {"codigo": a code} reopens the types on that code; without one they
    // stay as they were left.
    void Preparar(const QVariantMap& argumentos);
    // {"codigo": the code returned with Tab}, empty when closed without a choice.
    const QVariantMap& Resultado() const noexcept { return m_resultado; }
    TReglasTiposNovedad& Reglas() noexcept { return m_reglas; }

    ui::DBEdit* DBdescripcion;

protected:
    bool AplicarFiltro(const QString& texto) override;
    void btnListaClick() override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    void btnExportaClick() override;

private:
    void MostrarTitulo(const QString& inicio);

    TGlobalC& m_global;
    TNovedades& m_novedades;
    TReglasTiposNovedad m_reglas;
    QVariantMap m_resultado;
};

// Registers TTipoNovedades, created on first use and kept, shown modally.
void RegistrarTipoNovedades(interaction::ModalWindows& ventanas, TGlobalC& global, TNovedades& novedades);
