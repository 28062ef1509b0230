#pragma once

#include "operations/U_ImpresionBarras2.h"
#include "tests/operations/InvFisicoPrueba.h"
#include "tests/support/Pseudoterminal.h"
#include "tests/support/ServidorCups.h"

// The thermal labels of the company of the counts in March 2024, named "MUNICIPIO DE PRUEBA" with
// NIT "890123456-1": A001 "SILLA" in S1 at U1 "BODEGA CENTRAL"; C001, a name of fifty characters
// whose barcode holds a backslash, in S1 at U1; C002 "LAMPARA" in S2 without a location; A002
// without a row in March, B001 with a row but no service, D001 with a row in February only, C003
// in December only. The copy delivery goes to a pseudo-terminal, the raw one to the private
// scheduler's queue ZEBRA_GK420t.
class Barras2Prueba : public InvFisicoPrueba {
protected:
    static inline const QString kNombreLargo = QStringLiteral("ARCHIVADOR METALICO DE CUATRO GAVETAS CON LLAVE 50");

    void SetUp() override {
        InvFisicoPrueba::SetUp();
        m_global.Rutas = TRutas(m_folder.path());
        m_global.GrabaVariable(QStringLiteral("GAF_EMPRESA"), QStringLiteral("  MUNICIPIO DE PRUEBA"));
        m_global.GrabaVariable(QStringLiteral("GAF_NITEMP"), QStringLiteral("890123456-1"));
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO UBICACION (CODUBICA, NOMUBICA) VALUES ('U1', 'BODEGA CENTRAL')"));
        const int u1 = id("SELECT UBICACIONID FROM UBICACION WHERE CODUBICA = ?", "U1");
        const int archivador = articulo("C001", "X", m_grupo, "ARCH\\01");
        m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET DESMAT = ? WHERE MATID = ?"),
                                 {kNombreLargo, archivador});
        const int lampara = articulo("C002", "LAMPARA", m_grupo, "7700000000022");
        const int viejo = articulo("D001", "ARMARIO", m_grupo, nullptr);
        const int monitor = articulo("C003", "MONITOR", m_grupo, nullptr);
        saldo(m_silla, "03", servicio("S1"), u1);
        saldo(archivador, "03", servicio("S1"), u1);
        saldo(lampara, "03", servicio("S2"), {});
        saldo(m_pc, "03", {}, u1);
        saldo(viejo, "02", servicio("S1"), {});
        saldo(monitor, "12", servicio("S2"), {});
        m_global.ProgramaTexto = m_pty.dispositivo();
    }
    void saldo(int matId, const char* mes, const QVariant& servicioId, const QVariant& ubicacionId) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, SERVICIOID, UBICACIONID) "
                                                "VALUES (?, 2024, ?, ?, ?)"),
                                 {matId, QString::fromLatin1(mes), servicioId, ubicacionId});
    }
    // The edits of the layouts' worked examples on A001: 40 x 30 mm, left margin 2, gap 3, bottom
    // margin 2, font 1, 2 labels a row.
    static TEdicionesBarras2 Geometria() {
        TEdicionesBarras2 e;
        e.codIni = e.codFin = QStringLiteral("A001");
        e.ancho = QStringLiteral("40");
        e.alto = QStringLiteral("30");
        e.margenIzq = QStringLiteral("2");
        e.entretiq = QStringLiteral("3");
        e.margenInf = QStringLiteral("2");
        e.fuente = QStringLiteral("1");
        e.etiqLinea = QStringLiteral("2");
        return e;
    }
    TDialogoBarras2 Dialogo() {
        return {.mostrar = [this](bool visible) { m_visible << visible; }, .enfocarImprimir = {}};
    }
    // The run, and what the pseudo-terminal received.
    QByteArray Imprimir(TEdicionesBarras2& e) {
        ImprimirBarras2(m_global, e, Dialogo());
        return m_pty.leer(300);
    }
    // The run on the GK420t's queue, and what it received.
    QByteArray ImprimirCrudo(TEdicionesBarras2& e) {
        m_cups.borrarColas();
        m_cups.cola(QStringLiteral("ZEBRA_GK420t"));
        m_global.ProgramaTexto = QStringLiteral("gk420");
        ImprimirBarras2(m_global, e, Dialogo());
        return m_cups.recibido(QStringLiteral("ZEBRA_GK420t"));
    }

    testsupport::Pseudoterminal m_pty;
    testsupport::ServidorCups& m_cups = testsupport::ServidorCups::instancia();
    QList<bool> m_visible;
};
