/*
 * Builds the exclusion window on top of the shared origin-document form. The constructor adds two
 * option buttons and sets the field order and the line grid's columns, and the handlers send the
 * report and the act to the shared printing routine and the import to the document's rules. The
 * registration also covers TAumenDismin, so one call makes both windows available.
 */
#include "documents/U_Exclusiones.h"

#include "documents/U_AumenDismin.h"
#include "documents/U_ImpresionDocumento.h"

#include "app/U_Ventanas.h"
#include "platform/ui/DBGrid.h"

#include <QLineEdit>
#include <QPushButton>

TExclusiones::TExclusiones(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina,
                           QWidget* parent)
    : TDocumentoOrigen(global, globalAC, datos, ParametrosExclusion(), QStringLiteral("Exclusión"), std::move(rutina),
                       parent) {
    TerminarCampos();
    // Origen and Entrega are dereferenced here, so the base constructor must already have created
    // both boxes.
    OrdenCabecera({DBPrefijo, EdCampo1, DBFecha, DBRetendoc, Origen->Caja, Entrega->Caja, DBDetalle, DBRegistro});
    OrdenLinea({EdArticulo});
    btnActa = BotonOpcion("btnActa", QStringLiteral("Imprimir Acta de Exclusión"));
    btnImportar = BotonOpcion("btnImportar", QStringLiteral("Importar Artículos"));
    connect(btnActa, &QPushButton::clicked, this, [this] { ImprimirActa(); });
    connect(btnImportar, &QPushButton::clicked, this, [this] { Importar(); });
    DBGdDatosDe->setColumns({{QStringLiteral("codmat"), QStringLiteral("Codigo")},
                             {QStringLiteral("desmat"), QStringLiteral("Artículo")},
                             {QStringLiteral("COSTOU"), QStringLiteral("Valor")}});
}

void TExclusiones::Imprimir() {
    ImprimirDocumento(UImpresion::AbrirReporteExclusion, QStringLiteral("RepAF_Exclusion.fr3"),
                      QStringLiteral("Exclusión de Bienes - RepAF_Exclusion.fr3"));
}

void TExclusiones::ImprimirActa() {
    ImprimirDocumento(UImpresion::AbrirActaExclusion, QStringLiteral("RepAF_ActadeExclusion.fr3"),
                      QStringLiteral("Acta de Exclusión - RepAF_ActadeExclusion.fr3"), QStringLiteral("EX"));
}

void TExclusiones::Importar() {
    // The rules add the lines outside the grid, so an open line dataset is read again, and the
    // line lookups are updated last so that they follow the refreshed rows.
    Reglas().ImportarElegibles();
    if (DataSetDe() && DataSetDe()->isActive())
        DataSetDe()->refresh();
    ActualizaLookupDe();
}

void RegistrarExclusiones(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos) {
    // Both factories hold global, globalAC and datos by reference, so those three must outlive the
    // registry's use of them.
    ventanas.Registrar(QStringLiteral("TExclusiones"), [&global, &globalAC, &datos](QWidget* padre) {
        return new TExclusiones(global, globalAC, datos, {}, padre);
    });
    ventanas.Registrar(QStringLiteral("TAumenDismin"), [&global, &globalAC, &datos](QWidget* padre) {
        return new TAumenDismin(global, globalAC, datos, {}, padre);
    });
}
