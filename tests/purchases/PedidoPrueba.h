#pragma once

#include "purchases/U_DatosPedidos.h"

#include "tests/purchases/CompraPrueba.h"

#include <memory>

// The purchase company of CompraPrueba with the order rules over it: ANA holds the order rights
// 361 to 368 and the invoice insert right 341, the fiscal year is 2024, and the order datasets are open on March with
// the order window's boxes in the view.
class PedidoPrueba : public CompraPrueba {
protected:
    void SetUp() override {
        CompraPrueba::SetUp();
        m_global.AnoFiscal = 2024;
        for (const char* derecho : {"341", "361", "362", "364", "366", "367", "368"})
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"),
                                     {QString::fromLatin1(derecho)});
        for (const char* caja : {"edCentro", "Edpedido", "DBGdDatosDe", "EdBuscarDe"})
            m_vista.addBox(QString::fromLatin1(caja));
        m_pedidos = std::make_unique<TDatosPedidos>(m_global, m_motor);
        m_pedidos->Ventana.Vista = &m_vista;
        m_pedidos->AbrirPedidos();
    }

    data::ClientDataSet& pedido() { return m_pedidos->TPedCompras; }
    data::ClientDataSet& renglones() { return m_pedidos->TDPedCompras; }

    // A new order in insert with what its rules accept: number, 5 March 2024, supplier 900,
    // receiver 901, bank B1.
    void nuevo(const QString& numero = QStringLiteral("00000001")) {
        pedido().insert();
        pedido().setValue(u"NUMERO", numero);
        pedido().setValue(u"FECHA", QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        caja("EdNitTer", "900");
        caja("EdNitTer2", "901");
        caja("EdBanco", "B1");
        caja("edCentro", "00");
        caja("DBCODICA", "");
        caja("Edpedido", "");
    }
    // A stored order, current in the header.
    QVariant guardado(const QString& numero = QStringLiteral("00000001")) {
        nuevo(numero);
        grabar(pedido());
        EXPECT_EQ(pedido().state(), data::State::Browse) << avisos().join(u'|').toStdString();
        return pedido().value(u"KARDEXID");
    }
    // A line in insert of the current order: article, quantity, list price and VAT.
    void renglon(const char* articulo, double cantidad, double precio, double porcIva = 19) {
        renglones().insert();
        renglones().setValue(u"CANLISTA", cantidad);
        renglones().setValue(u"PRECIOLISTA", precio);
        renglones().setValue(u"PORCIVA", porcIva);
        caja("EdArticulo", articulo);
        caja("edPorcIva", QString::number(porcIva));
        m_pedidos->CalcularLinea();
    }
    // The order posted or not as the posting leaves it, and the list re-read.
    void marcarAsentado(const QVariant& id, bool asentado = true) {
        m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET FECASENTAD = ? WHERE KARDEXID = ?"),
                                 {asentado ? QVariant(QDateTime(QDate(2024, 3, 10), QTime(0, 0))) : QVariant(), id});
        pedido().refresh();
    }
    QString contadorPedidos() {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = 'PC' AND CODPREFIJO = '00'"))
            .toString()
            .trimmed();
    }

    std::unique_ptr<TDatosPedidos> m_pedidos;
};
