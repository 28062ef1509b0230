#include "app/U_Arranque.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"

bool TArranque::Ejecutar() {
    interaction::Service& ui = interaction::service();
    m_global.CalcularTerminal();
    m_global.CargarClaveBaseDatos();
    if (!m_global.ConectarAdmin())
        return false;

    ui.showModal(QStringLiteral("TPresentaSig"));

    m_global.Datos().BDActual.close();
    // The selection window opens the company it accepts; leaving it otherwise opens none.
    if (!ui.showModal(QStringLiteral("TfrmSelEmpresaSig")).accepted)
        m_global.EmpresaNoAbierta = true;
    m_global.CodigoSeleccionado.clear();
    if (m_global.EmpresaNoAbierta)
        return false;

    // The login window accepts only once it has set the user.
    if (!ui.showModal(QStringLiteral("TPassword")).accepted)
        return false;
    m_global.Transaccion = db::Isolation::ReadCommitted;
    m_global.Transaccion2 = db::Isolation::RepeatableRead;

    // The update period is asked only while it is missing; refusing it ends the program.
    if (!m_global.ConfigurarPeriodoActualizacion())
        return false;
    return ui.showModal(QStringLiteral("TSelPeriodo")).accepted;
}
