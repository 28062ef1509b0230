/*
 * Sets up the generic document window for appraisals and keeps most of the inherited behaviour.
 * The constructor adds the concept memo to the header, hides the boxes an appraisal does not use
 * and turns the inherited line cost box into the typed appraised value. Entry runs from the prefix
 * to the concept, where a key handler saves the header, and then from the asset to its value.
 * RegistrarAvaluo hands the window list a function that builds the window on request.
 */
#include "documents/U_Avaluo.h"

#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>

TAvaluo::TAvaluo(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina, QWidget* parent)
    : TfrmDocumento(global, globalAC, datos, ParametrosAvaluo(), std::move(rutina), parent) {
    TDocumento& d = Reglas().Documento();
    EtiquetaNumero(QStringLiteral("Numero"));
    DBDETALLE = new ui::DBMemo(pnCampos);
    DBDETALLE->setObjectName(QStringLiteral("DBDETALLE"));
    DBDETALLE->setField(&d.DCabecera, QStringLiteral("DETALLE"));
    DBDETALLE->setFixedHeight(60);
    AgregarCampo(QStringLiteral("Concepto u Objeto"), DBDETALLE);
    TerminarCampos();
    // The boxes come from the base window, so they are hidden rather than removed.
    for (QWidget* w : std::initializer_list<QWidget*>{DBDetalle, DBRegistro, lblSerial})
        MostrarCampo(w, false);
    DBCostot->setObjectName(QStringLiteral("dbtxtTOTAL"));
    // The line's appraised value is typed.
    DBAvaluo = DBCostou;
    // DBAvaluo and DBCostou are the same widget, so a change made through either pointer shows in
    // both.
    DBAvaluo->setObjectName(QStringLiteral("DBAvaluo"));
    DBAvaluo->setReadOnly(false);
    DBAvaluo->setFocusPolicy(Qt::StrongFocus);
    DBAvaluo->setUpperCase(true);
    // The pattern limits the length alone: eight characters of any kind pass, a ninth is refused.
    DBAvaluo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,8}")), DBAvaluo));
    EtiquetaCampo(DBAvaluo, QStringLiteral("Avaluo"));
    OrdenCabecera({DBPrefijo, EdCampo1, DBFecha, DBDETALLE});
    OrdenLinea({EdArticulo, DBAvaluo});
    btnImprimir->hide();
    BtnImportar = BotonOpcion("BtnImportar", QStringLiteral("Importar Artículos"));
    // Every asset the checklist offers; the total follows at its next recomputation.
    connect(BtnImportar, &QPushButton::clicked, this, [this] { Importar({}, false); });
    DBGdDatos->setColumns({{QStringLiteral("CODPREFIJO"), QStringLiteral("Prefijo")},
                           {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                           {QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                           {QStringLiteral("DETALLE"), QStringLiteral("Concepto u Objeto")},
                           {QStringLiteral("FECHASENTAD"), QStringLiteral("Asentada")}});
    DBGdDatosDe->setColumns({{QStringLiteral("codmat"), QStringLiteral("Código")},
                             {QStringLiteral("desmat"), QStringLiteral("Artículo")},
                             {QStringLiteral("COSTOU"), QStringLiteral("Avaluo")}});
}

bool TAvaluo::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    // The concept is the header's last field: Return, Enter and F11 save the header.
    if (campo == DBDETALLE && Editando() &&
        (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter || tecla->key() == Qt::Key_F11)) {
        // Posting goes through the navigator's own button, so the keys and a click take the same
        // path. Returning true marks the key as handled and skips the base handler.
        DBNavigator->btnClick(ui::NavigateButton::Post);
        return true;
    }
    return TfrmDocumento::CampoKeyDown(campo, tecla);
}

void RegistrarAvaluo(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos) {
    // The document services are captured by reference, so they must outlive the registration.
    ventanas.Registrar(QStringLiteral("TAvaluo"), [&global, &globalAC, &datos](QWidget* padre) {
        return new TAvaluo(global, globalAC, datos, {}, padre);
    });
}
