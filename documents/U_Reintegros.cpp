/*
 * Gives the return document its entry window on top of TfrmDocumento, which does the common work
 * while the overrides add the steps a return needs. An asset typed on a line goes through
 * ArticuloSalida, which asks m_reintegros about it, compares its responsible with the deliverer
 * and fills the line's value and life. The asset's tenure decides whether the appraisal editors
 * show, both then and when another line becomes current. Posting passes through
 * AsentarConChequeos, which puts a check ahead of the routine kept in m_rutina. The header boxes
 * for destination and receiver are filled together from the warehouse's responsible.
 */
#include "documents/U_Reintegros.h"

#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/interaction/Service.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

TReintegros::TReintegros(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina,
                         QWidget* parent)
    : TfrmDocumento(
          global, globalAC, datos, ParametrosReintegro(),
          [this](const QString& id, bool asentar, bool interactivo) {
              // The lambda uses m_reintegros and m_rutina, which are constructed after the base
              // class, so the base may keep it but must not run it while it is being constructed.
              return AsentarConChequeos(id, asentar, interactivo);
          },
          parent),
      m_rutina(rutina ? std::move(rutina)
                      : TRutinaAsiento([&globalAC](const QString& id, bool asentar, bool interactivo) {
                            // Without a routine from the caller, the one named in
                            // ParametrosReintegro is used. It holds globalAC by reference, so that
                            // object must outlive the window.
                            return ParametrosReintegro().rutina(globalAC, id, asentar, interactivo);
                        })),
      m_reintegros(global, Reglas()) {
    Servicio = &CajaCabecera(QStringLiteral("Destinación"), "Edservicio", "btnservcio", "lblservicio",
                             CajaServicio("DESTINO"), false);
    Entregado = &CajaCabecera(QStringLiteral("Entregado por"), "EdEntregado", "BtnEntregadoPor", "LblEntregado",
                              CajaTercero("ENTREGA"), false);
    Recibido = &CajaCabecera(QStringLiteral("Recibido por"), "Edrecibido", "Btnrecibido", "lblrecibido",
                             CajaTercero("RECIBE"), false);
    Servicio->Caja->setToolTip(QStringLiteral("Servicio"));
    for (TCajaCodigo* c : {Entregado, Recibido})
        c->Caja->setToolTip(QStringLiteral("Código del Tercero"));
    Ubicacion =
        &CajaLinea(QStringLiteral("Ubicación"), "EditUbica", "btnUbica", "lblubicacion", CajaUbicacion("UBICACIONID"));
    TDocumento& d = Reglas().Documento();
    // One panel holds the three editors and their labels, so the whole group appears or disappears
    // with a single call in MostrarComodato.
    pnComodato = new QWidget(pnCamposDe);
    pnComodato->setObjectName(QStringLiteral("pnComodato"));
    auto* fila = new QHBoxLayout(pnComodato);
    fila->setContentsMargins(0, 0, 0, 0);
    DBEdAvaluo = EditorCampo(pnComodato, "DBEdAvaluo", &d.DLineas, "COSTOU");
    DBEdVutil = EditorCampo(pnComodato, "DBEdVutil", &d.DLineas, "VUTIL");
    DBEdDepre = EditorCampo(pnComodato, "DBEdDepre", &d.DLineas, "DEPRECIACION");
    Lbdepre = new QLabel(QStringLiteral("Nueva Depreciacion"), pnComodato);
    Lbdepre->setObjectName(QStringLiteral("Lbdepre"));
    fila->addWidget(new QLabel(QStringLiteral("Nuevo Avalúo"), pnComodato));
    fila->addWidget(DBEdAvaluo);
    fila->addWidget(Lbdepre);
    fila->addWidget(DBEdDepre);
    fila->addWidget(new QLabel(QStringLiteral("Nueva Vida Util"), pnComodato));
    fila->addWidget(DBEdVutil);
    AgregarCampoDe(QString(), pnComodato);
    TerminarCampos();
    DBDetalle->setMaxLength(9);
    OrdenCabecera({DBPrefijo, EdCampo1, DBFecha, DBRetendoc, Servicio->Caja, Entregado->Caja, Recibido->Caja, DBDetalle,
                   DBRegistro});
    OrdenLinea({EdArticulo, Ubicacion->Caja, DBEdAvaluo, DBEdDepre, DBEdVutil});
    // An empty tenure is not "EC", so the window opens with the panel hidden until a line asks for
    // it.
    MostrarComodato({});
    BtnImportar = BotonOpcion("BtnImportar", QStringLiteral("Importar Artículos"));
    BtnImportar->setToolTip(QStringLiteral("Importar Artículos que no estan en Servicio"));
    // Neither the return's own warehouse nor the service "00" is offered.
    connect(BtnImportar, &QPushButton::clicked, this, [this] {
        // DESTINO is read at the click and not when the window is built, so a destination changed
        // in the meantime is the one passed on.
        Importar({{QStringLiteral("fueraDe"), Reglas().Documento().Cabecera.value(u"DESTINO")}});
    });
    ColumnasListas({{QStringLiteral("nomdestino"), QStringLiteral("Destino")}});
}

bool TReintegros::AsentarConChequeos(const QString& transaId, bool asentar, bool interactivo) {
    // The check applies to posting only. When it fails the result is false and m_rutina is not
    // started; a call with asentar false goes straight to the routine.
    if (asentar && !m_reintegros.AntesDeAsentar())
        return false;
    return m_rutina(transaId, asentar, interactivo);
}

void TReintegros::MostrarComodato(const QString& tenencia) {
    // Only the appraisal and the useful life come into view for "EC". The depreciation editor and
    // its label are hidden on each call, and an explicitly hidden child stays hidden when its
    // panel is shown.
    pnComodato->setVisible(tenencia == u"EC");
    DBEdDepre->hide();
    Lbdepre->hide();
}

void TReintegros::ActualizaLookupDe() {
    TfrmDocumento::ActualizaLookupDe();
    // The tenure is asked again for the line that is now current, so the panel does not keep the
    // state of the line before.
    MostrarComodato(m_reintegros.TenenciaLinea());
}

void TReintegros::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmDocumento::DBNavigatorClick(boton);
    if (boton != ui::NavigateButton::Insert)
        return;
    // The main warehouse receives, by its own third party.
    const auto bodega = m_reintegros.BodegaPrincipal();
    Servicio->Caja->setText(bodega ? bodega->first : QString());
    Servicio->Etiqueta->setText(bodega ? bodega->second : QString());
    // Without a main warehouse there is no code to look up, so the receiver's box and label are
    // blanked too instead of keeping what they showed before.
    const auto tercero = bodega ? Reglas().ResponsableServicio(bodega->first) : std::nullopt;
    Recibido->Caja->setText(tercero ? tercero->first : QString());
    Recibido->Etiqueta->setText(tercero ? tercero->second : QString());
}

void TReintegros::CajaSalida(TCajaCodigo& caja) {
    TfrmDocumento::CajaSalida(caja);
    if (&caja == Ubicacion) {
        UbicacionInexistente(caja);
        return;
    }
    // A destination proposes its third party as the receiver when none is named yet.
    if (&caja != Servicio || !Editando() || caja.Caja->text().trimmed().isEmpty() ||
        !Recibido->Caja->text().trimmed().isEmpty())
        return;
    // Reached only while editing, with a destination filled in and the receiver blank, so a
    // receiver already named is not replaced. A destination with no responsible leaves the box and
    // its label empty.
    const auto tercero = Reglas().ResponsableServicio(caja.Caja->text());
    Recibido->Caja->setText(tercero ? tercero->first : QString());
    Recibido->Etiqueta->setText(tercero ? tercero->second : QString());
}

void TReintegros::AbrirSelector(TCajaCodigo& caja) {
    if (&caja == Ubicacion) {
        SelectorUbicacion(caja);
        return;
    }
    // A user held to his warehouses picks among them.
    if (&caja == Servicio && Editando() && m_reintegros.RestringeBodegas() && caja.Caja->text().trimmed().isEmpty()) {
        data::ClientDataSet& bodegas = Reglas().General();
        // The choice comes back through this field of m_global, which other selections share. It
        // is cleared before the list opens, so that an old code is not taken for a choice, and
        // again after use.
        m_global.CodigoSeleccionado.clear();
        if (m_reintegros.AbrirBodegasPermitidas(bodegas))
            m_global.MostrarSeleccionDataset(bodegas, QStringLiteral("Bodegas Permitidas"),
                                             {QStringLiteral("CODSERVI"), QStringLiteral("NOMSERVI")},
                                             {QStringLiteral("Código"), QStringLiteral("Nombre")});
        if (!m_global.CodigoSeleccionado.isEmpty())
            caja.Caja->setText(m_global.CodigoSeleccionado);
        m_global.CodigoSeleccionado.clear();
        caja.Caja->setFocus();
        // Setting the text in code is not the same as leaving the box, so the exit step is run by
        // hand. It also proposes the receiver of the warehouse just chosen.
        CajaSalida(caja);
        return;
    }
    // A box that already holds text, or a user without the restriction, gets the common selector.
    TfrmDocumento::AbrirSelector(caja);
}

std::optional<TArticuloLinea> TReintegros::ArticuloSalida() {
    if (m_devolviendo) // refused already, the focus on its way back
        return std::nullopt;
    const std::optional<TArticuloLinea> a = TfrmDocumento::ArticuloSalida();
    if (!a)
        return a;
    const TActivoReintegro activo = m_reintegros.Activo(a->MatId);
    // With the deliverer still blank there is nothing to compare, and the asset is accepted.
    if (!Entregado->Caja->text().trimmed().isEmpty() && !m_reintegros.EntregaCorresponde(activo)) {
        interaction::service().warning(
            QStringLiteral("El Responsable no es el mismo que entrega, no se puede continuar"));
        // Back into the box once the focus change that left it is over.
        m_devolviendo = true;
        // A zero timer fires once control is back in the event loop. EdArticulo is its context
        // object, so the call is dropped if the box is destroyed first. The flag is lowered before
        // the focus moves, so the next exit is checked again.
        QTimer::singleShot(0, EdArticulo, [this] {
            m_devolviendo = false;
            EdArticulo->setFocus();
        });
        return std::nullopt;
    }
    MostrarComodato(activo.tenencia);
    // When the line is not being edited the panel still follows the asset, but no value is
    // written.
    if (!EditandoDe())
        return a;
    // Take an asset with value 500 and life 60. Under "EC" a line with both fields null gets 500
    // and 60, and if the user then types 450, leaving the box again keeps the 450. Under another
    // tenure each pass writes 500 to COSTOU and COSTOUANT and 0 to VUTIL.
    data::ClientDataSet& linea = *DataSetDe();
    if (activo.tenencia == u"EC") {
        // The new appraisal and life start from the asset's own.
        if (linea.value(u"COSTOU").isNull())
            linea.setValue(u"COSTOU", activo.valorComp);
        if (linea.value(u"VUTIL").isNull())
            linea.setValue(u"VUTIL", activo.vidaUtil);
    } else {
        linea.setValue(u"COSTOU", activo.valorComp);
        linea.setValue(u"COSTOUANT", activo.valorComp);
        linea.setValue(u"VUTIL", 0);
    }
    return a;
}

void TReintegros::Imprimir() {
    ImprimirDocumento(TReglasReintegros::AbrirImpresion, QStringLiteral("RepAF_Reintegro.fr3"),
                      QStringLiteral("Reintegro a Bodega - RepAF_Reintegro.fr3"), {}, true,
                      [](const data::ClientDataSet& ds) -> report::VariableHandler {
                          // The handler keeps a pointer to the dataset and reads it when a name is
                          // asked for, so the dataset must still exist while the report is
                          // produced.
                          const data::ClientDataSet* filas = &ds;
                          return [filas](const QString& nombre) -> std::optional<QVariant> {
                              const QString v = nombre.toLower();
                              const char* columna = v == u"vreintegro"      ? "nomreintegro"
                                                    : v == u"ventregadopor" ? "nomentregadopor"
                                                                            : nullptr;
                              // No value at all means the name is not one of the two answered
                              // here, whereas an empty text is an answer for a known name without
                              // rows. Names are compared in lower case, so the layout may write
                              // them in any case.
                              if (!columna)
                                  return std::nullopt;
                              if (!filas->isActive() || filas->isEmpty())
                                  return QString();
                              return filas->valueAt(0, filas->fieldIndex(QString::fromLatin1(columna)));
                          };
                      });
}

void RegistrarReintegros(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos) {
    // The empty routine makes the constructor fall back on the standard one. The three objects are
    // captured by reference and must live as long as a window can still be created.
    ventanas.Registrar(QStringLiteral("TReintegros"), [&global, &globalAC, &datos](QWidget* padre) {
        return new TReintegros(global, globalAC, datos, {}, padre);
    });
}
