#pragma once

#include "app/U_AbrirEmpresa.h"
#include "app/U_GlobalC.h"
#include "app/U_InstalacionDemo.h"
#include "app/U_Lib.h"
#include "app/U_Password.h"
#include "app/U_Periodo.h"
#include "platform/interaction/ScriptedService.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QWidget>

// The double in front of the program's windows: what is registered in the windows is shown, the
// rest is answered from its queues.
class ConVentanas : public interaction::ScriptedService {
public:
    explicit ConVentanas(interaction::ModalWindows& ventanas) : m_ventanas(ventanas) {}
    bool hasModal(const QString& name) const override {
        return m_ventanas.contains(name) || ScriptedService::hasModal(name);
    }
    interaction::ModalResult showModal(const QString& name, const QVariantMap& arguments) override {
        if (m_ventanas.contains(name))
            return m_ventanas.show(name, arguments);
        return ScriptedService::showModal(name, arguments);
    }

private:
    interaction::ModalWindows& m_ventanas;
};

// A new user's machine: the demonstration installation made in `instalacion` unattended on the day
// `hoy`, with the password of ADMIN given, a company opened as start-up opens it (the one proposed
// when no code is given), ADMIN logged in on the month of `hoy`, the weekly customer-service notice
// already shown.
inline void AbrirDemo(TGlobalC& global, const QString& instalacion, const QString& layouts, const QString& clave,
                      const QDate& hoy = QDate::currentDate(), const QString& codigo = {}) {
    QDir().mkpath(layouts);
    qputenv(TInstalacionDemo::VariableClave, clave.toUtf8());
    ASSERT_TRUE(TInstalacionDemo(TRutas(instalacion), layouts, hoy).Ejecutar());
    global.Rutas = TRutas(instalacion);
    global.CargarClaveBaseDatos();
    ASSERT_TRUE(global.ConectarAdmin());
    const auto empresa = UAbrirEmpresa::LeerEmpresa(
        global, codigo.isEmpty() ? global.LeeVariableAdmin(QStringLiteral("ULTEMP")) : codigo);
    ASSERT_TRUE(empresa);
    global.EmpresaNoAbierta = true;
    UAbrirEmpresa::AbrirEmpresa(global, *empresa);
    ASSERT_EQ(TPassword::Aceptar(global, QStringLiteral("admin"), clave), TPassword::Foco::Aceptado);
    ASSERT_TRUE(global.ConfigurarPeriodoActualizacion()) << "the update period is already set";
    ASSERT_TRUE(UPeriodo::AceptarSelPeriodo(global, QString::number(hoy.year()), hoy.month()));
    global.GrabaVariable(QStringLiteral("GMOSTRARINFOSAC") + global.UsuarioId, TLib::TextoFecha(QDate::currentDate()));
}

// The main window as a small screen leaves it (1024 by 600 less a panel and a title bar): the
// documents open maximised in less room than their fields ask for.
inline void ComoPantallaPequena(QWidget& principal) {
    principal.setWindowState(Qt::WindowNoState);
    principal.resize(1024, 540);
}
