#include "posting/U_GlobalAC.h"
#include "tests/support/EmpresaPrueba.h"

namespace {

class ConfiguracionCompletaTest : public EmpresaPrueba {
protected:
    TGLobalAC m_ac{m_global};
};

TEST_F(ConfiguracionCompletaTest, RefusesWithTheMessageOfWhatIsMissing) {
    const QString integracion =
        QStringLiteral("Debe acceder al Menu Archivo/Configuracion/Generales y configurar la integracion contable !!");
    const QString reiniciar =
        QStringLiteral("Debe Reiniciar la Aplicacion Para Refrescar Las Configuracion del Sistema!!");
    const QString inicial = QStringLiteral("Debe acceder al Menu Archivo/Configuracion/Generales y configurar Saldos "
                                           "Iniciales Acumulados al Mes de y Año !!");
    const struct {
        const char* integra;
        bool conectada;
        const char *mesIni, *anoIni, *ultPeriodo, *ultAno;
        QString mensaje; // empty: complete
    } casos[] = {
        {"S", false, "01", "2020", "12", "2024", integracion}, {"S", true, "01", "2020", "12", "2024", {}},
        {"N", false, "01", "2020", "12", "2024", {}},          {"N", false, "01", "2020", "", "2024", reiniciar},
        {"N", false, "01", "2020", "12", "", reiniciar},       {"N", false, "", "2020", "", "", inicial},
        {"N", false, "01", "", "12", "2024", inicial},         {"S", false, "", "", "", "", integracion},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString() + " " + c.integra + c.mesIni + "/" + c.anoIni + " " + c.ultPeriodo + "/" +
                     c.ultAno);
        m_ui.clearCalls();
        m_global.GrabaVariable(QStringLiteral("GAF_INTEGRACONTA"), QString::fromLatin1(c.integra));
        m_global.ContaConectada = c.conectada;
        m_global.GrabaVariable(QStringLiteral("GAF_MESINI"), QString::fromLatin1(c.mesIni));
        m_global.GrabaVariable(QStringLiteral("GAF_ANOINI"), QString::fromLatin1(c.anoIni));
        m_global.GrabaVariable(QStringLiteral("GAF_ULTPERIODOCREA"), QString::fromLatin1(c.ultPeriodo));
        m_global.GrabaVariable(QStringLiteral("GAF_ULTANOCREA"), QString::fromLatin1(c.ultAno));
        EXPECT_EQ(m_ac.ConfiguracionCompleta(), c.mensaje.isEmpty());
        EXPECT_EQ(m_ui.messageTexts(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(m_ui.messages().front().kind, interaction::MessageKind::Warning);
        }
        EXPECT_EQ(m_global.ContaConectada, c.conectada);
    }
}

} // namespace
