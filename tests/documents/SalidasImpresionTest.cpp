#include "tests/documents/SalidasPrueba.h"

#include "app/U_Correo.h"
#include "tests/support/ServidorSmtp.h"
#include "tests/support/VistaPdf.h"

#include <QDir>
#include <QFile>

using interaction::MessageKind;

namespace {

// Posted exits of A001 (valued 100 in March, its group's accounts 1635 in service and 1636 in the
// warehouse) and A002, which has no balance row in March, with the exit layouts in the
// installation folder; the previews are written to a PDF and read back.
class SalidasImpresion : public SalidasVentana {
protected:
    void SetUp() override {
        SalidasVentana::SetUp();
        m_global.Rutas = TRutas(m_folder.path());
        QDir(m_folder.path()).mkpath(QStringLiteral("usuario"));
        m_global.RutaUsuario = m_folder.file(QStringLiteral("usuario/"));
        for (const char* f : {"RepAF_Salida.fr3", "RepAF_SalidaBaja.fr3", "RepAF_SalidaDCN.fr3",
                              "RepAF_SalidaBajaDCN.fr3", "RepAF_ActadeSalida.fr3"})
            QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/") + QLatin1String(f),
                        m_folder.file(QString::fromLatin1(f)));
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (900, '1635', 'BIENES EN "
                                 "SERVICIO')"));
        b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (901, '1636', 'BIENES EN "
                                 "BODEGA')"));
        b.execute(QStringLiteral("UPDATE GCMAT SET CTA_INV = 900, CTA_INV_BO = 901"));
        b.execute(QStringLiteral("DELETE FROM SALAJUSTES WHERE MATID = ?"), {m_mesa});
    }
    int posteada(const char* numero, const char* tipoSal) {
        const int id = salida(numero, tipoSal);
        linea(id, m_silla, 100);
        linea(id, m_mesa, 50);
        posted(id);
        m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET COSTOT = 150 WHERE TRANSAID = ?"), {id});
        return id;
    }
    void posted(int transaId) {
        m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = ? WHERE TRANSAID = ?"),
                                 {QDateTime(QDate(2024, 3, 12), QTime(0, 0)), transaId});
    }
    TSalidas& mostrar(const char* numero) {
        TSalidas& v = ventana();
        v.Reglas().Abrir();
        v.DataSet()->locate(QStringLiteral("NUMERO"), {QString::fromLatin1(numero)});
        v.ActualizaLookup();
        return v;
    }

    VistaPdf m_vista{m_folder.file(QStringLiteral("vista.pdf"))};
    interaction::ScopedService m_alcance{m_vista};
};

TEST_F(SalidasImpresion, EachKindPrintsWithItsLayoutAndOnlyTheLinesWithTheirMonth) {
    const struct {
        const char* tipo;
        bool costoNeto;
        const char* reporte;
        const char* titulo;
    } casos[] = {
        {"ES", false, "Salidas -  RepAF_Salida.fr3", "SALIDA A SERVICIO"},
        {"BJ", false, "Salidas -  RepAF_SalidaBaja.fr3", "COMPROBANTE DE SALIDA"},
        {"PV", false, "Salidas -  RepAF_SalidaBaja.fr3", "COMPROBANTE DE SALIDA"},
        {"BJ", true, "Salidas -  RepAF_SalidaBajaDCN.fr3", "BAJA CON DEPRECIACION Y COSTO NETO"},
        {"PV", true, "Salidas -  RepAF_SalidaDCN.fr3", "SALIDA CON DEPRECIACION Y COSTO NETO"},
        {"ES", true, "Salidas -  RepAF_SalidaDCN.fr3", "SALIDA CON DEPRECIACION Y COSTO NETO"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + (c.costoNeto ? " DCN" : ""));
        const QByteArray numero = QByteArray::number(++n).rightJustified(4, '0');
        posteada(numero.constData(), c.tipo);
        TSalidas& v = mostrar(numero.constData());
        m_vista.m_nombres.clear();
        m_vista.m_textos.clear();
        (c.costoNeto ? v.BtnImprimir1 : v.btnImprimir)->click();
        ASSERT_EQ(m_vista.m_nombres, QStringList{QString::fromLatin1(c.reporte)})
            << m_vista.transcript().join(u'\n').toStdString();
        const QString& t = m_vista.m_textos.front();
        EXPECT_TRUE(t.contains(QString::fromLatin1(c.titulo))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("A001"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("1635 BIENES EN SERVICIO"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("A002"))) << "no balance row in March";
    }
}

TEST_F(SalidasImpresion, ThePendingExitIsNotPrinted) {
    salida("0001", "BJ");
    TSalidas& v = mostrar("0001");
    v.btnImprimir->click();
    v.BtnImprimir1->click();
    EXPECT_EQ(m_vista.messageTexts(),
              (QStringList{QStringLiteral("Debe Asentar la Salida "), QStringLiteral("Debe Asentar la Salida ")}));
    EXPECT_TRUE(m_vista.m_textos.isEmpty());
}

TEST_F(SalidasImpresion, TheNetCostIsTheExitsMonthsWhenTheCostChangedDuringTheYear) {
    // February bought for 100; in March the cost in force is 150, increased by 20, depreciated 10
    // before the month and 5 in it.
    saldo(m_silla, servicio("S1"), {.mes = "02", .valorCompra = 100});
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET VALORCOMP = 150, AUMENTO = 20, SADEPRECIACION = "
                                            "10, DEPRECIACION = 5 WHERE MATID = ? AND MES = '03'"),
                             {m_silla});
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET DEPRECIACION = 40 WHERE MATID = ? AND MES = '02'"),
                             {m_silla});
    posteada("0001", "BJ");
    TSalidas& v = mostrar("0001");
    v.BtnImprimir1->click();
    ASSERT_EQ(m_vista.m_textos.size(), 1);
    const QString& t = m_vista.m_textos.front();
    EXPECT_TRUE(t.contains(QStringLiteral("155.00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("15.00"))) << t.toStdString();
}

} // namespace
