/*
 * Provides one dialog for several document lists, told apart by a TRelacion value. The table entry
 * for that value supplies the class name, the title, the caption of the date box and the optional
 * checkbox, so a new list needs a subclass that passes its value. The click validates the dates,
 * opens the data and prints it for the same relation.
 */
#include "reports/U_RepSalidas.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

// The base class is built before m_relacion, so its arguments have to use the parameter.
TRepRelacion::TRepRelacion(TGlobalC& global, UDatosRelaciones::TRelacion relacion, QWidget* parent)
    : TDialogoReporte(global, QString::fromLatin1(UDatosRelaciones::Tipo(relacion).clase),
                      QString::fromLatin1(UDatosRelaciones::Tipo(relacion).titulo), parent),
      m_relacion(relacion) {
    const UDatosRelaciones::TTipoRelacion& tipo = UDatosRelaciones::Tipo(relacion);
    CrearFechas();
    QList<std::pair<QString, QWidget*>> campos{{QStringLiteral("Fecha Inicial"), m_fechaInicial},
                                               {QStringLiteral("Fecha Final"), m_fechaFinal}};
    QList<QWidget*> orden{m_fechaInicial, m_fechaFinal};
    QGroupBox* fechas = CajaCampos(QString::fromLatin1(tipo.grupo), campos);
    QList<QWidget*> cajas{fechas};
    // A list without an option has a null opcion here; m_opcion then stays null and no options box
    // is shown.
    if (tipo.opcion) {
        m_opcion = CrearCasilla(tipo.opcion, QString::fromLatin1(tipo.textoOpcion), false);
        orden << m_opcion;
        cajas << CajaOpciones({m_opcion});
    }
    CrearImprimir(QStringLiteral("Imprimir"))->setObjectName(QStringLiteral("BtnAceptar"));
    CrearCancelar(QStringLiteral("Cancelar"));
    Disponer(cajas);
    OcultarAlImprimir(false);
    OrdenRetorno(orden);
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
}

void TRepRelacion::BtnAceptarClick() {
    if (!FechasValidas(QStringLiteral("Formato de Fecha No Valido")))
        return;
    const QDate desde = FechaDe(m_fechaInicial->text()), hasta = FechaDe(m_fechaFinal->text());
    // The null test comes first, so a list without the checkbox counts as option off.
    const bool opcion = m_opcion && m_opcion->isChecked();
    // Opening works with parsed dates, while printing receives the texts as they stand in the
    // boxes.
    const QString inicial = m_fechaInicial->text(), final_ = m_fechaFinal->text();
    Ejecutar([&] { return UDatosRelaciones::Abrir(m_global, m_relacion, desde, hasta, opcion); },
             [&] { UDatosRelaciones::Imprimir(m_global, m_relacion, inicial, final_, opcion); });
}

void RegistrarRepSalidas(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepSalidas>(ventanas, QStringLiteral("TRepSalidas"), global);
}
