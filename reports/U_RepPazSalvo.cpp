/*
 * Asks for one responsible person and prints the clearance for them. The typed text is first
 * resolved by UDatosPazSalvo::Responsable; the identifier it returns opens the data, while the
 * text as typed goes to the printing step.
 */
#include "reports/U_RepPazSalvo.h"

#include "reports/U_DatosPazSalvo.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepPazSalvo::TRepPazSalvo(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepPazSalvo"), QStringLiteral("Paz y Salvo Responsable"), parent) {
    TRango& responsable = CrearCampo("Edresponsable", "btnresponsable", QStringLiteral("TTerceros"), true);
    responsable.abrirEnCodigo = false;
    responsable.argumentos = {{QStringLiteral("terceros"), QStringLiteral("empleados")}};
    m_responsable = responsable.inicio;
    QGroupBox* filtro =
        CajaCampos(QStringLiteral("Filtro"),
                   {{QStringLiteral("Responsable"), ConBoton(responsable.inicio, responsable.botonInicio)}});
    CrearImprimir();
    CrearCancelar();
    Disponer({filtro});
    OrdenRetorno({m_responsable});
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(); });
}

void TRepPazSalvo::BtnimprimirClick() {
    const QString nit = m_responsable->text();
    const QString terId = UDatosPazSalvo::Responsable(m_global, nit);
    // An empty identifier means there is nobody to report on, so the focus returns to the box and
    // Ejecutar is not called.
    if (terId.isEmpty()) {
        m_responsable->setFocus();
        return;
    }
    Ejecutar([&] { return UDatosPazSalvo::Abrir(m_global, terId); }, [&] { UDatosPazSalvo::Imprimir(m_global, nit); });
}

void RegistrarRepPazSalvo(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepPazSalvo>(ventanas, QStringLiteral("TRepPazSalvo"), global);
}
