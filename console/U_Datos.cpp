/*
 * Binds the console's datasets to the company and administration connections of TDatosC, and opens
 * or rereads them when they are needed.
 */
#include "console/U_Datos.h"

#include "app/U_DatosC.h"

TDatos::TDatos(TDatosC& datos)
    : TUsuarios(datos.BDActual), TVarios(datos.BDAdmin), TOperacion(datos.BDActual), QGeneral(datos.BDActual),
      QConGen(datos.BDActual), QSeleccion(datos.BDActual) {
    TUsuarios.setTableName(QStringLiteral("USUARIOS"));
    TUsuarios.setKeyFields(QStringLiteral("USUID"));
    TVarios.setTableName(QStringLiteral("VARIOS"));
    TVarios.setKeyFields(QStringLiteral("VARIAB"));
    TOperacion.setTableName(QStringLiteral("OPERACION"));
    TOperacion.setKeyFields(QStringLiteral("CODIGO"));
}

void TDatos::Abrir(data::ClientDataSet& dataset) {
    if (dataset.isActive())
        dataset.refresh();
    else
        dataset.open();
}

QString TDatos::IdAdmin() {
    // Rereading first lets the search see users stored since the last read; a match leaves
    // TUsuarios on that user's row.
    Abrir(TUsuarios);
    if (!TUsuarios.locate(QStringLiteral("NOMBRE"), {QStringLiteral("ADMIN")}, data::CaseInsensitive))
        return {};
    return TUsuarios.value(u"USUID").toString();
}

void TDatos::InstalarReglasUsuarios(TGlobalC& global) {
    // Later calls keep the rules already installed, whatever global they bring.
    if (!m_reglasUsuarios)
        m_reglasUsuarios = std::make_unique<TReglasUsuarios>(global, TUsuarios, VentanaUsuarios);
}
