#pragma once

#include "tests/purchases/CompraPrueba.h"

#include "purchases/U_DekardexAct.h"
#include "purchases/U_DekardexActComp.h"

#include "platform/ui/DBNavigator.h"
#include "tests/support/VentanaPrueba.h"

#include <memory>

// A stored purchase of March 2024 with a line of three units of the article PC "COMPUTADOR"
// (movable), the service S1 "SISTEMAS" whose responsible is 901, the location U1, the area A1
// "GERENCIA", and ANA holding the right to change a purchase ("342").
class CodificacionPrueba : public CompraPrueba {
protected:
    void SetUp() override {
        CompraPrueba::SetUp();
        sql("INSERT INTO MATERIALCOM (CODIGO, DESCRIP, UNIDAD, TIPOBIEN, TIPOIVAID) SELECT 'PC', 'COMPUTADOR', "
            "'UNIDAD', 'Mueble', MIN(TIPOIVAID) FROM TIPOIVA");
        sql("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, TERID) SELECT 'S1', 'SISTEMAS', TERID FROM TERCEROS WHERE "
            "NIT = '901'");
        sql("INSERT INTO UBICACION (CODUBICA, NOMUBICA) VALUES ('U1', 'PISO UNO')");
        sql("INSERT INTO AREAD (CODAREAD, NOMAREAD) VALUES ('A1', 'GERENCIA')");
        sql("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, '342')");
        m_compra = guardada();
        m_linea = lineaGuardada("PC", 3);
    }
    void TearDown() override {
        m_comp.reset();
        m_act.reset();
        CompraPrueba::TearDown();
    }

    void sql(const char* texto, std::initializer_list<QVariant> valores = {}) {
        m_datos.BDActual.execute(QString::fromUtf8(texto), valores);
    }
    QVariant valor(const char* texto, std::initializer_list<QVariant> valores = {}) {
        return m_datos.BDActual.scalar(QString::fromUtf8(texto), valores);
    }
    // A stored line of the current purchase.
    QVariant lineaGuardada(const char* articulo, double cantidad) {
        linea(articulo, cantidad, 100);
        grabar(lineas());
        return lineas().value(u"DEKARDEXID");
    }
    // A second stored purchase with a line of the article, left current.
    QVariant otraLinea(const char* numero, const char* articulo = "PC") {
        guardada(QString::fromLatin1(numero));
        return lineaGuardada(articulo, 1);
    }
    // A coded row of a line written directly; its id.
    QVariant activo(const QVariant& linea, const char* codigo) {
        sql("INSERT INTO DEKARDEXACT (DEKARDEXID, CODIGOACTIV, MARCA, SERIAL) VALUES (?, ?, 'DELL', 'S-1')",
            {linea, QString::fromLatin1(codigo)});
        return valor("SELECT MAX(DEKARDEXACTID) FROM DEKARDEXACT");
    }
    void componente(const QVariant& activo, const char* codigo, int porcentaje = 50) {
        sql("INSERT INTO DEKARDEXACTCOMP (DEKARDEXACTID, CODIGOCOMP, DESMAT, SERIAL, PORCENTAJEVALOR) VALUES (?, ?, "
            "'PARTE', 'SC', ?)",
            {activo, QString::fromLatin1(codigo), porcentaje});
    }
    void asentar() { sql("UPDATE KARDEX SET FECASENTAD = '03/20/2024' WHERE KARDEXID = ?", {m_compra}); }
    QStringList codigos(const char* consulta = "SELECT CODIGOACTIV FROM DEKARDEXACT ORDER BY DEKARDEXACTID") {
        return PrimeraColumna(m_datos.BDActual, QString::fromUtf8(consulta));
    }
    TCodificacionCompras& reglas() { return m_compras->Codificacion; }

    // The coding window on the line, shown.
    TDekardexAct& ventana(const QVariant& linea) {
        reglas().AbrirActivos(linea);
        if (!m_act)
            m_act = std::make_unique<TDekardexAct>(m_global, reglas());
        MostrarActiva(*m_act);
        return *m_act;
    }
    TDekardexAct& ventana() { return ventana(m_linea); }
    TDekardexActComp& componentes(const QVariant& activo) {
        reglas().AbrirComponentes(activo);
        if (!m_comp)
            m_comp = std::make_unique<TDekardexActComp>(m_global, reglas());
        MostrarActiva(*m_comp);
        return *m_comp;
    }
    // A new coded row with the responsible 901, saved.
    void insertar(TDekardexAct& d, const char* nit = "901") {
        d.DBNavigator->btnClick(ui::NavigateButton::Insert);
        d.Edcodres.Caja->setText(QString::fromLatin1(nit));
        d.DBNavigator->btnClick(ui::NavigateButton::Post);
    }

    QVariant m_compra;
    QVariant m_linea;
    std::unique_ptr<TDekardexAct> m_act;
    std::unique_ptr<TDekardexActComp> m_comp;
};
