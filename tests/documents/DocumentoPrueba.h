#pragma once

#include "documents/U_DatosDocumentos.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/StubView.h"
#include "tests/support/EmpresaPrueba.h"

#include <QDate>

#include <memory>

// Every kind, for tables of cases, named by its code.
inline std::vector<TTipoMov> TodosLosTipos() {
    std::vector<TTipoMov> tipos;
    for (const TTipoDocumento& t : TiposDocumento())
        tipos.push_back(t.tipo);
    return tipos;
}
inline std::string NombreTipo(const ::testing::TestParamInfo<TTipoMov>& info) {
    return TipoDocumento(info.param).codigo;
}

// A message box with OK, as the double records it.
inline interaction::MessageRequest Mensaje(interaction::MessageKind tipo, const QString& texto) {
    interaction::MessageRequest m;
    m.kind = tipo;
    m.text = texto;
    return m;
}

// A company in March 2024 (user ANA) with two assets, A001 "SILLA" and A002 "MESA", both of the
// system's asset group, and the document datasets; a kind's form is opened by abrir(), its view
// holding the shared boxes and its callbacks written down in order in m_llamadas.
class DocumentoPrueba : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_documentos = std::make_unique<TDatosDocumentos>(m_global);
        for (const char* caja : {"EdCampo1", "DBFecha", "EdArticulo", "EdBuscar", "DBGdDatos"})
            m_vista.addBox(QString::fromLatin1(caja));
        m_grupo = m_datos.BDActual.scalar(QStringLiteral("SELECT MIN(GRUPMATID) FROM GRUPMAT")).toInt();
        m_silla = articulo("A001", "SILLA");
        m_mesa = articulo("A002", "MESA");
    }

    int articulo(const char* codigo, const char* nombre) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO, DESMAT, GRUPMATID) VALUES (?, ?, ?)"),
                                 {QString::fromLatin1(codigo), QString::fromLatin1(nombre), m_grupo});
        return m_datos.BDActual.scalar(QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = ?"),
                                       {QString::fromLatin1(codigo)})
            .toInt();
    }

    TDocumento& abrir(TTipoMov tipo) {
        TDocumento& d = m_documentos->Documento(tipo);
        d.Ventana.Vista = &m_vista;
        d.Ventana.ListaVisible = [this] { return m_listaVisible; };
        d.Ventana.ActualizaLookup = [this] { m_llamadas << QStringLiteral("ActualizaLookup"); };
        d.Ventana.ActualizaLookupDe = [this] { m_llamadas << QStringLiteral("ActualizaLookupDe"); };
        d.Ventana.ActualizarTot = [this, tipo](const QString& id) {
            m_llamadas << QStringLiteral("ActualizarTot ") + id;
            m_documentos->ActualizarTotal(tipo, id);
            return true;
        };
        d.Ventana.Enfocar = [this] { m_llamadas << QStringLiteral("Enfocar"); };
        m_documentos->AbrirDocumentos(tipo, {});
        m_llamadas.clear();
        return d;
    }

    // A document stored directly, pending, dated in the working month.
    int documento(TTipoMov tipo, const QString& numero, const QString& prefijo = QStringLiteral("00"),
                  const QDate& fecha = QDate(2024, 3, 10)) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, "
                                                "COSTOT) VALUES (?, ?, ?, ?, '03', 2024, 0)"),
                                 {QDateTime(fecha, QTime(0, 0)), TipoDocumento(tipo).Codigo(), prefijo, numero});
        return m_datos.BDActual.scalar(QStringLiteral("SELECT MAX(TRANSAID) FROM TRANSA")).toInt();
    }
    int linea(int transaId, int matId, double costo = 0) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID, COSTOU) VALUES (?, ?, ?)"),
                                 {transaId, matId, costo});
        return m_datos.BDActual.scalar(QStringLiteral("SELECT MAX(DETRANSAID) FROM DETRANSA")).toInt();
    }
    void contador(TTipoMov tipo, const QString& valor, const QString& prefijo = QStringLiteral("00")) {
        m_datos.BDActual.execute(QStringLiteral("UPDATE OR INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, "
                                                "CONSECUTIVO) VALUES (?, ?, ?) MATCHING (DOCUMENTO, CODPREFIJO)"),
                                 {TipoDocumento(tipo).Codigo(), prefijo, valor});
    }
    // The counter of the kind's series; null when it has no row.
    QVariant consecutivo(TTipoMov tipo, const QString& prefijo = QStringLiteral("00")) {
        return m_datos.BDActual.scalar(
            QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = ? AND CODPREFIJO = ?"),
            {TipoDocumento(tipo).Codigo(), prefijo});
    }
    int cuenta(const QString& sql, std::initializer_list<QVariant> valores = {}) {
        return m_datos.BDActual.scalar(sql, valores).toInt();
    }
    // A new header of the kind with its number and date typed.
    void nuevo(TDocumento& d, const QString& numero, const QDate& fecha = QDate(2024, 3, 15)) {
        d.Cabecera.append();
        d.Cabecera.setValue(u"NUMERO", numero);
        d.Cabecera.setValue(u"FECHA", QDateTime(fecha, QTime(0, 0)));
    }
    QString texto(const char* t) const { return QString::fromUtf8(t); }

    std::unique_ptr<TDatosDocumentos> m_documentos;
    interaction::StubView m_vista;
    bool m_listaVisible = false;
    QStringList m_llamadas;
    int m_grupo = 0;
    int m_silla = 0;
    int m_mesa = 0;
};
