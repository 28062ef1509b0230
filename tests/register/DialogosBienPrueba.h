#pragma once

#include "platform/data/ClientDataSet.h"
#include "platform/db/Statement.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "register/U_DialogosBien.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include <QLineEdit>

// A company whose working period is March 2024 with the last period created in February 2025,
// the locations U1 "BODEGA" and U2 "OFICINA", and the asset A100 with balance rows in both books
// for every month from "00" of 2024 to February 2025, its location U1 and condition "R" in the
// local books, "M" and no location in the second books. The card's asset dataset stands on A100,
// its balance dataset on A100's local row of the working month; the single-asset dialogs are
// registered on them. The user ANA holds every right the dialogs ask for.
class DialogosBienPrueba : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        db::Attachment& b = m_datos.BDActual;
        for (const auto& [codigo, nombre] : {std::pair{"U1", "BODEGA"}, std::pair{"U2", "OFICINA"}})
            b.execute(QStringLiteral("INSERT INTO UBICACION (CODUBICA, NOMUBICA) VALUES (?, ?)"),
                      {QString::fromLatin1(codigo), QString::fromLatin1(nombre)});
        m_matId = crearBien(QStringLiteral("A100"));
        m_global.GrabaVariable(QStringLiteral("GAF_ULTPERIODOCREA"), QStringLiteral("02"));
        m_global.GrabaVariable(QStringLiteral("GAF_ULTANOCREA"), QStringLiteral("2025"));
        for (const char* c : {"041", "X02", "X03"})
            b.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"), {QString::fromLatin1(c)});
        m_material.setCommandText(QStringLiteral("SELECT * FROM MATERIAL WHERE CODIGO <> '00' ORDER BY CODIGO"));
        m_material.open();
        ASSERT_TRUE(m_material.locate(QStringLiteral("CODIGO"), {QStringLiteral("A100")}));
        abrirMes();
        RegistrarDialogosBien(m_ventanas, m_global, {m_material, m_salajustes});
    }

    // An asset with rows in both books from "00" of 2024 to February 2025; its id.
    qint64 crearBien(const QString& codigo) {
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO, DESMAT) VALUES (?, 'SILLA')"), {codigo});
        const qint64 id =
            b.scalar(QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = ?"), {codigo}).toLongLong();
        for (const auto& [ano, mes] : meses()) {
            b.execute(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, ESTADO, UBICACIONID) VALUES "
                                     "(?, ?, ?, 'R', (SELECT UBICACIONID FROM UBICACION WHERE CODUBICA = 'U1'))"),
                      {id, ano, mes});
            b.execute(QStringLiteral("INSERT INTO SALAJUSTESNIIF (MATID, ANO, MES, ESTADO) VALUES (?, ?, ?, 'M')"),
                      {id, ano, mes});
        }
        return id;
    }
    static std::vector<std::pair<int, QString>> meses() {
        std::vector<std::pair<int, QString>> m;
        for (int mes = 0; mes <= 12; ++mes)
            m.emplace_back(2024, QString::number(mes).rightJustified(2, u'0'));
        m.emplace_back(2025, QStringLiteral("01"));
        m.emplace_back(2025, QStringLiteral("02"));
        return m;
    }
    // The card's balance row of the working month, as the card loads it.
    void abrirMes() {
        m_salajustes.close();
        m_salajustes.setCommandText(QStringLiteral("SELECT * FROM SALAJUSTES WHERE MATID = ? AND ANO = ? AND MES = ?"),
                                    {m_matId, m_global.AnoDeTrabajo(), m_global.PeriodoActual()});
        m_salajustes.open();
    }

    // The column of one book's rows of the asset, "year/month=value" in the months' order.
    QStringList columna(const char* tabla, const char* col, qint64 matId = 0) {
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT ANO, MES, ") + QLatin1String(col) +
                                              QStringLiteral(" FROM ") + QLatin1String(tabla) +
                                              QStringLiteral(" WHERE MATID = ? ORDER BY ANO, MES"));
        q.bind(matId ? matId : m_matId);
        q.execute();
        QStringList filas;
        while (q.next())
            filas << QStringLiteral("%1/%2=%3").arg(q.asInt(0)).arg(q.asString(1), q.value(2).toString().trimmed());
        return filas;
    }
    QStringList auditoria() {
        db::Statement q(m_datos.BDLog, QStringLiteral("SELECT DOCUMENTO FROM LOGAUDI"));
        q.execute();
        QStringList filas;
        while (q.next())
            filas << q.asString(0);
        return filas;
    }
    qint64 ubicacion(const char* codigo) {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT UBICACIONID FROM UBICACION WHERE CODUBICA = ?"),
                    {QString::fromLatin1(codigo)})
            .toLongLong();
    }
    // A novelty of the asset of type "MT" MANTENIMIENTO made by TECNICO ("900"), posted on its date
    // unless told.
    void novedad(const char* fecha, bool asentada, const char* texto) {
        db::Attachment& b = m_datos.BDActual;
        if (b.scalar(QStringLiteral("SELECT COUNT(*) FROM TIPONOVEDAD")).toInt() == 0) {
            b.execute(QStringLiteral("INSERT INTO TIPONOVEDAD (CODIGO, DESCRIPCION) VALUES ('MT', 'MANTENIMIENTO')"));
            b.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('900', '900', 'TECNICO')"));
        }
        b.execute(QStringLiteral("INSERT INTO NOVEDAD (NUMERO, FECHA, NOVEDAD, FECHASENTAD, TIPONOVEDADID, MATID, "
                                 "TERID) VALUES ('1', ?, ?, ?, (SELECT MIN(TIPONOVEDADID) FROM TIPONOVEDAD), ?, "
                                 "(SELECT TERID FROM TERCEROS WHERE NIT = '900'))"),
                  {QString::fromLatin1(fecha), QString::fromLatin1(texto),
                   asentada ? QVariant(QString::fromLatin1(fecha)) : QVariant(), m_matId});
    }
    void cerrarPeriodo() {
        m_global.GrabaVariable(QStringLiteral("GAF_PERIODOCERRADO"), QStringLiteral("03"));
        m_global.GrabaVariable(QStringLiteral("GAF_ANOCERRADO"), QStringLiteral("2024"));
    }

    // Shows the dialog registered under the name; `paso` runs once it is up and must close it.
    interaction::ModalResult mostrar(const char* nombre, const QVariantMap& argumentos,
                                     std::function<void(QWidget&)> paso) {
        AlMostrarModal(std::move(paso));
        return m_ventanas.show(QString::fromLatin1(nombre), argumentos);
    }
    // Puts the focus in the box and types over its whole text.
    static void reemplazar(QWidget& ventana, const char* caja, const QString& texto) {
        auto* c = Hijo<QLineEdit>(ventana, caja);
        c->setFocus();
        c->selectAll();
        QTest::keyClick(c, Qt::Key_Delete);
        QTest::keyClicks(c, texto);
    }

    data::ClientDataSet m_material{m_datos.BDActual};
    data::ClientDataSet m_salajustes{m_datos.BDActual};
    interaction::ModalWindows m_ventanas;
    qint64 m_matId = 0;
};
