#pragma once

#include "reports/U_DatosArtxRespons.h"
#include "reports/U_DatosEnvioInvResp.h"
#include "reports/U_DialogoReporte.h"

class QLabel;

// "Bienes por Responsable": the assets each responsible holds in the working period, or at a
// cut-off date by the movement documents. The dialog hides behind its preview.
class TRepArtxRespons : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepArtxRespons(TGlobalC& global, QWidget* parent = nullptr);

    UDatosArtxRespons::TOpciones OpcionesResponsable() const;

    // The period listing of the responsibles whose tax number lies between the two (both bounds
    // applied), the long description always in it; previewed while the show-the-preview flag is
    // set, else prepared and handed to `destino` when one is given.
    bool imprimirInven(const QString& nitDesde, const QString& nitHasta, const TDestinoReporte& destino = {});
    // The show-the-preview flag: set at each opening; the mailing clears it while it prints.
    bool MostrarVista() const noexcept { return m_mostrarVista; }
    void MostrarVista(bool mostrar) noexcept { m_mostrarVista = mostrar; }

protected:
    void AlMostrar() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BtnimprimirClick();
    // The mailing of each ticked responsible's inventory, and the list of when each was mailed.
    void BtnCorreoClick();
    void BitBtn1Click();
    void ActualizarSaltos();
    // The copy of one responsible for the mailing, written to `pdf`.
    UDatosEnvioInvResp::TImpresion ImprimirCorreo(const QString& nit, const QString& pdf);
    UDatosEnvioInvResp::TParametros ParametrosCorreo() const;

    const TRango* m_responsables = nullptr;
    QLineEdit* m_fecha = nullptr;
    QLineEdit* m_ciudad = nullptr;
    QLineEdit* m_zona = nullptr;
    QLabel* m_nomCiudad = nullptr;
    QLabel* m_nomZona = nullptr;
    QLineEdit* m_plantilla = nullptr;
    QLineEdit* m_fechaEnvio = nullptr;
    QCheckBox* m_reenviar = nullptr;
    QCheckBox *m_hoja = nullptr, *m_caract = nullptr, *m_mostrarBajas = nullptr, *m_soloExc = nullptr,
              *m_ordenarCodigo = nullptr, *m_ordenarServicio = nullptr, *m_todos = nullptr, *m_valDesval = nullptr,
              *m_artBod = nullptr, *m_detComp = nullptr, *m_conFecha = nullptr, *m_valorNeto = nullptr,
              *m_soloEmpleados = nullptr, *m_descrip = nullptr, *m_bajaConf = nullptr;
    bool m_mostrarVista = true;
};

void RegistrarRepArtxRespons(interaction::ModalWindows& ventanas, TGlobalC& global);
