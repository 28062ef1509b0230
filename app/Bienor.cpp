// The main program.
#include "app/U_AcercaDeSig.h"
#include "app/U_Arranque.h"
#include "app/U_AsesoresZarn.h"
#include "app/U_ConfiguracionUsuAC.h"
#include "app/U_ConfigurarAf.h"
#include "app/U_Consecutivos.h"
#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_InstalacionDemo.h"
#include "app/U_ListEmpresas.h"
#include "app/U_LogBackupRestoreVentana.h"
#include "app/U_MaestraMD.h"
#include "app/U_MaestraSel.h"
#include "app/U_Paag.h"
#include "app/U_PasswordVentana.h"
#include "app/U_Piensa.h"
#include "app/U_Plantilla.h"
#include "app/U_PresentaSig.h"
#include "app/U_PrincipalAc.h"
#include "app/U_SelEmpresaSig.h"
#include "app/U_SelInicioAct.h"
#include "app/U_SelPeriodo.h"
#include "app/U_UserPassEmail.h"
#include "app/U_VerTexto.h"
#include "app/U_VistaPrevia.h"
#include "catalogs/U_Gcmat.h"
#include "catalogs/U_ModuloCatalogos.h"
#include "catalogs/U_RegistroCatalogos.h"
#include "catalogs/U_Unificar.h"
#include "documents/U_Avaluo.h"
#include "documents/U_CambioEstimacion.h"
#include "documents/U_CambioUbica.h"
#include "documents/U_DatosDocumentos.h"
#include "documents/U_DeEntradaActComp.h"
#include "documents/U_Deterioro.h"
#include "documents/U_Encabezado.h"
#include "documents/U_Entradas.h"
#include "documents/U_Exclusiones.h"
#include "documents/U_ImpActasSalidas.h"
#include "documents/U_ImpArtxEnt.h"
#include "documents/U_ImportarArtEnt.h"
#include "documents/U_Novedad.h"
#include "documents/U_OpcFiltro.h"
#include "documents/U_Reintegros.h"
#include "documents/U_SaldosIniNIIF.h"
#include "documents/U_Salidas.h"
#include "documents/U_SalidasConfirma.h"
#include "documents/U_TipoNovedades.h"
#include "documents/U_TraslaBodegas.h"
#include "documents/U_TraslaComponentes.h"
#include "documents/U_Traslados.h"
#include "documents/U_cambiogrupocont.h"
#include "platform/db/Client.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/WidgetService.h"
#include "posting/U_AjusteInflacion.h"
#include "posting/U_ArticulosNegativos.h"
#include "posting/U_AsentarPendientes.h"
#include "posting/U_Asientos.h"
#include "posting/U_CierrePeriodo.h"
#include "posting/U_CompArtNeg.h"
#include "posting/U_ComprobanDepre.h"
#include "posting/U_DepreciacionLineal.h"
#include "posting/U_DepreciacionNoLineal.h"
#include "posting/U_DepreciacionProduccion.h"
#include "posting/U_EntradasAutomaticas.h"
#include "posting/U_GlobalAC.h"
#include "posting/U_Pendientes.h"
#include "posting/U_RecalcularMovimientos.h"
#include "posting/U_RecalcularSaldos.h"
#include "posting/U_Regeneracion.h"
#include "posting/U_RegenerarCom.h"
#include "purchases/U_GlobalI.h"
#include "purchases/U_RegistroCompras.h"
#include "register/U_DialogosBien.h"
#include "register/U_EntradasBien.h"
#include "register/U_EntradasMaterial.h"
#include "register/U_HojaVidaPC.h"
#include "register/U_Imagenes.h"
#include "register/U_Material.h"
#include "register/U_OperacionesMaterial.h"
#include "register/U_RegistroFichas.h"
#include "register/U_ReglasFicha.h"
#include "register/U_ReglasHojaVida.h"
#include "register/U_ReglasImagen.h"
#include "register/U_ReglasMaterial.h"
#include "reports/U_RegistroReportes.h"
#include "scripting/U_HostEventos.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dozaviv Izuvi"));
    db::Client::setDefaultRoot();

    // The objects that live for the whole run, in their order of creation; the purchase engine
    // comes before the main window, which is handed both engines.
    TGLobalAC globalAC;
    TDatosC datos;
    TGlobalC global(datos);
    GlobalC = &global;
    // The voucher postings the state module offers, whose bodies are the posting engine's.
    ConectarAsientos(global);
    // The catalogues' rules outlive the windows registered below.
    TModuloCatalogos catalogos(datos, global);
    global.Rutas = TRutas(QDir::currentPath());
    TGlobalI globalI;
    TPrincipalAc principal(global, globalAC, globalI);
    PrincipalAc = &principal;
    // The asset data module outlives the windows that show its datasets.
    TDatosAc datosAc(datos);
    // Its movement documents: the datasets their forms bind, with the rules they share.
    TDatosDocumentos datosDocumentos(global, &globalAC);
    // The operations of the asset card, registered by the units that build them before the card
    // is first shown.
    TEntradasMaterial entradasMaterial;
    TReglasMaterial reglasMaterial(datosAc, global);
    // The production dialog's list outlives the dialog that shows it.
    TDepreciacionProduccion depreciacionProduccion(global, globalAC);
    interaction::WidgetService ui;
    interaction::setService(&ui);
    THostEventos eventos(global);
    RegistrarMaestraSel(ui.windows(), global);
    RegistrarPresentaSig(ui.windows(), global);
    RegistrarSelEmpresa(ui.windows(), global);
    RegistrarListEmpresas(ui.windows(), global);
    RegistrarPassword(ui.windows(), global);
    RegistrarSelInicioAct(ui.windows(), global);
    RegistrarSelPeriodo(ui.windows(), global);
    RegistrarLogBackupRestore(ui.windows(), global);
    RegistrarAcercaDeSig(ui.windows(), global);
    RegistrarAsesoresZarn(ui.windows());
    RegistrarVerTexto(ui.windows());
    RegistrarPiensa(ui.windows(), global);
    RegistrarConsecutivos(ui.windows(), global);
    RegistrarCatalogos(ui.windows(), global, catalogos, datosAc);
    RegistrarVistaPrevia(ui.windows());
    RegistrarConfigurarAf(ui.windows(), global, globalAC, globalI, [&principal] { principal.MostrarPeriodo(); });
    RegistrarUserPassEmail(ui.windows(), global);
    RegistrarEncabezado(ui.windows(), global, globalAC);
    RegistrarImpArtxEnt(ui.windows(), global);
    RegistrarConfiguracionUsuAC(ui.windows(), global);
    RegistrarPlantilla(ui.windows(), global, datosAc);
    RegistrarUnificaciones(principal.Ventanas(), global, datosAc);
    RegistrarPaag(ui.windows(), global, datosAc);
    RegistrarGcmat(ui.windows(), global, datosAc, globalAC);
    RegistrarCatalogosCompras(ui.windows(), global, datosAc);
    RegistrarDepreciacionNoLineal(ui.windows(), depreciacionProduccion);
    RegistrarTraslados(principal.Ventanas(), global, globalAC, datosDocumentos);
    RegistrarSalidasConfirma(principal.Ventanas(), global, globalAC, datosDocumentos);
    RegistrarEntradas(principal.Ventanas(), global, globalAC, datosDocumentos);
    RegistrarDeEntradaActComp(ui.windows(), global, datosDocumentos);
    RegistrarExclusiones(principal.Ventanas(), global, globalAC, datosDocumentos);
    // Return to the warehouse.
    RegistrarReintegros(principal.Ventanas(), global, globalAC, datosDocumentos);
    // Reclassification: the asset card's rows follow a completed posting or reversal.
    // The asset card's rows follow a completed posting or reversal of a reclassification, a
    // transfer of components and NIIF opening balances.
    const auto refrescarMaterial = [&datosAc] {
        if (datosAc.TMaterial.isActive())
            datosAc.TMaterial.refresh();
    };
    RegistrarCambioGrupoCont(principal.Ventanas(), global, globalAC, datosDocumentos, refrescarMaterial);
    RegistrarTraslaComponentes(principal.Ventanas(), global, globalAC, datosDocumentos, refrescarMaterial);
    RegistrarSaldosIniNIIF(principal.Ventanas(), global, globalAC, datosDocumentos, refrescarMaterial);
    RegistrarTraslaBodegas(principal.Ventanas(), global, globalAC, datosDocumentos);
    RegistrarCambioUbica(principal.Ventanas(), global, globalAC, datosDocumentos);
    RegistrarDeterioro(principal.Ventanas(), global, globalAC, datosDocumentos);
    RegistrarCambioEstimacion(principal.Ventanas(), global, globalAC, datosDocumentos);
    RegistrarAvaluo(principal.Ventanas(), global, globalAC, datosDocumentos);
    // The novelty types and the novelties to an asset.
    RegistrarTipoNovedades(ui.windows(), global, datosDocumentos.Novedades());
    RegistrarNovedad(principal.Ventanas(), global, datosDocumentos.Novedades());
    RegistrarSalidas(principal.Ventanas(), global, globalAC, datosDocumentos);
    RegistrarOpcFiltro(ui.windows());
    RegistrarImportarArtEnt(ui.windows(), global);
    RegistrarImpActasSalidas(ui.windows(), global);
    RegistrarReportes(ui.windows(), global);
    principal.Ventanas().RegistrarProceso(QStringLiteral("RecalcularMovimientos"),
                                          [&global, &globalAC] { RecalcularMovimientos(global, globalAC); });
    principal.Ventanas().RegistrarProceso(QStringLiteral("RecalcularSaldos"),
                                          [&global, &globalAC] { RecalcularSaldos(global, globalAC); });
    principal.Ventanas().RegistrarProceso(QStringLiteral("DepreciacionLineal"),
                                          [&global, &globalAC] { DepreciacionLineal(global, globalAC); });
    principal.Ventanas().RegistrarProceso(QStringLiteral("DepreciacionOtrosMetodos"),
                                          [&global, &globalAC] { DepreciacionOtrosMetodos(global, globalAC); });
    // The month end: creation, reopening, and the lock with its voucher dialog, kept for the run.
    const TRefrescarPeriodo refrescar = [&principal] {
        principal.MostrarPeriodo();
        principal.ReactivarDocumentos();
    };
    TComprobanteDepreciacion comprobanteDepreciacion(global, TGeneradoresComprobante::DelMotor(globalAC));
    RegistrarComprobanDepre(ui.windows(), comprobanteDepreciacion);
    const auto mostrarComprobante = [&principal] {
        interaction::service().showModal(QStringLiteral("Tcomprodepre"));
        principal.activateWindow();
    };
    principal.Ventanas().RegistrarProceso(
        QStringLiteral("CrearPeriodo"), [&global, &globalAC, refrescar] { CrearPeriodo(global, globalAC, refrescar); });
    principal.Ventanas().RegistrarProceso(QStringLiteral("DesbloquearPeriodo"), [&global, &globalAC, refrescar] {
        DesbloquearPeriodo(global, globalAC, refrescar);
    });
    principal.Ventanas().RegistrarProceso(
        QStringLiteral("BloquearPeriodo"),
        [&global, &globalAC, &comprobanteDepreciacion, mostrarComprobante, refrescar] {
            BloquearPeriodo(global, globalAC, comprobanteDepreciacion, mostrarComprobante, refrescar);
        });
    principal.Ventanas().RegistrarProceso(QStringLiteral("ComprobanteDepreciacionTotal"),
                                          [&global, &globalAC, &comprobanteDepreciacion, mostrarComprobante] {
                                              ComprobanteDepreciacionTotal(global, globalAC, comprobanteDepreciacion,
                                                                           mostrarComprobante);
                                          });
    // The batch posting and the voucher regeneration of the month end, kept for the run.
    TAsentarPendientes asentarPendientes(global, globalAC,
                                         {[&datosAc] {
                                              if (datosAc.TMaterial.isActive())
                                                  datosAc.TMaterial.refresh();
                                          },
                                          [&principal] { principal.ReactivarDocumentos(); }});
    RegistrarPendientes(ui.windows(), asentarPendientes);
    TRegeneracion regeneracion(global, globalAC);
    RegistrarRegenerarCom(ui.windows(), regeneracion);
    // The month-end processes of inflation, automatic entries and negative net values.
    principal.Ventanas().RegistrarProceso(QStringLiteral("AjusteInflacion"),
                                          [&global, &globalAC] { AjusteInflacion(global, globalAC); });
    principal.Ventanas().RegistrarProceso(QStringLiteral("GenerarEntradasAutomaticas"),
                                          [&global, &globalAC] { GenerarEntradasAutomaticas(global, globalAC); });
    TArticulosNegativos articulosNegativos(global, globalAC);
    RegistrarCompArtNeg(ui.windows(), articulosNegativos);
    RegistrarDialogosBien(ui.windows(), global, {datosAc.TMaterial, datosAc.QSalajustes});
    RegistrarEntradasBien(entradasMaterial, {datosAc.TMaterial, datosAc.QSalajustes});
    RegistrarFichasMaterial(ui.windows(), global, datosAc);
    UFicha::RegistrarEntradas(entradasMaterial);
    TReglasImagen reglasImagen(datosAc, global);
    RegistrarImagenes(ui.windows(), global, datosAc, reglasImagen);
    RegistrarEntradaImagenes(entradasMaterial);
    TReglasHojaVidaPC reglasHojaVida(global, datosAc);
    RegistrarHojaVidaPC(ui.windows(), global, datosAc, reglasHojaVida);
    RegistrarOperacionesMaterial(entradasMaterial, globalAC);
    RegistrarMaterial(ui.windows(), global, datosAc, entradasMaterial, reglasMaterial);
    TfrmMaestraMD::AsignarExportador(TfrmMaestraMD::ExportadorExcel());

    try {
        if (!TInstalacionDemo(global.Rutas, QStringLiteral(BIENOR_LAYOUTS)).Ejecutar())
            return 0;
        if (!TArranque(global).Ejecutar())
            return 0;
        principal.AbrirArchivos(true);
        principal.MostrarPeriodo();
    } catch (const db::Error& e) {
        ui.error(e.message());
        return 1;
    } catch (const std::exception& e) {
        ui.error(QString::fromStdString(e.what()));
        return 1;
    }
    principal.show();
    return QApplication::exec();
}
