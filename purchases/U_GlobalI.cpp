#include "purchases/U_GlobalI.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"

#include <QStringList>

bool TGlobalI::ValidarArticulosInactivos(TGlobalC& global, const QVariant& kardexId) {
    db::Statement q(global.Datos().BDActual,
                    QStringLiteral("SELECT DISTINCT m.CODIGO, m.DESCRIP, m.INACTIVO FROM DEKARDEX d JOIN MATERIALCOM m "
                                   "ON m.MATID = d.MATID WHERE d.KARDEXID = ? AND m.INACTIVO = 'S' ORDER BY m.CODIGO"));
    q.bind(kardexId);
    q.execute();
    QStringList codigos;
    while (q.next())
        codigos << q.asString(0);
    q.close();
    if (codigos.isEmpty() || !global.AbrirAdvertencias())
        return false;
    global.EscribirAdvertencia(QStringLiteral("INCONSISTENCIA AL ASENTAR"));
    for (const QString& codigo : codigos)
        global.EscribirAdvertencia(QStringLiteral("Articulo ") + codigo + QStringLiteral(" Inactivo"));
    global.CerrarAdvertencias();
    interaction::service().information(QStringLiteral("Articulos Inactivos"));
    global.MostrarArchivoAdvertencias();
    return true;
}

QString TGlobalI::BuscarArticuloCompra(db::Attachment& base, const QString& codigo) {
    if (codigo.isEmpty())
        return {};
    const QString por[] = {QStringLiteral("CODIGO"), QStringLiteral("CODBARRA"), QStringLiteral("CODBARRA")};
    const QString valores[] = {codigo, codigo, codigo.rightJustified(13, u'0')};
    for (int i = 0; i < 3; ++i) {
        const QString encontrado = base.scalar(QStringLiteral("SELECT FIRST 1 CODIGO FROM MATERIALCOM WHERE ") +
                                                   por[i] + QStringLiteral(" = ? ORDER BY MATID"),
                                               {valores[i]})
                                       .toString();
        if (!encontrado.isEmpty())
            return encontrado;
    }
    return {};
}

bool TGlobalI::CompraAsentada() const {
    if (!m_compras || !m_compras->isActive() || m_compras->isEmpty())
        return false;
    const QVariant id = m_compras->value(u"KARDEXID");
    if (id.isNull())
        return false;
    return !m_compras->attachment()
                .scalar(QStringLiteral("SELECT FECASENTAD FROM KARDEX WHERE KARDEXID = ?"), {id.toInt()})
                .isNull();
}
