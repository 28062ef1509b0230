#pragma once

#include "app/U_Ventanas.h"
#include "platform/interaction/Programs.h"

#include <QMainWindow>

#include <vector>

class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class TGlobalC;
class TMotorCompras;
class TMotorContable;
struct TMenuItem;

// How a menu item opens what it names.
enum class TComoAbre {
    Modal,     // a modal window by class name, through the interaction service
    Documento, // a kept window, shown as a maximised child window brought to the front
    Hijo,      // as a document, not maximised
    Libre,     // a kept window of its own, shown without waiting
    Nueva,     // a modal window made anew at each command (through the interaction service)
    Proceso,   // a process of the main window registered by name
    Orden      // a command of the main window itself
};

// One item of the main menu: where it sits, its caption, access code (empty: none), the class,
// process or command it runs and how, the checks that come first, and its shortcut.
struct TOpcionMenu {
    const char* menu;    // the top-level menu's caption
    const char* submenu; // "" at the menu's own level
    const char* titulo;
    const char* codigo;
    const char* clase;
    TComoAbre como;
    bool chequeo = false; // the posting engine's configuration check
    bool bloqueo = false; // the locked-period check
    bool copia = false;   // the backup question
    const char* atajo = "";
    const char* pista = ""; // the hint shown in the status bar
};

// The whole main menu, in its order.
const std::vector<TOpcionMenu>& OpcionesMenu();

// Main window: the menu of every subsystem, the header strip with the company, period, state and
// user, the toolbar, the status bar, and the area where document windows open as child windows.
// Changes of user, period and company run from it, and it writes the audit row of the end. The two
// posting engines are handed in: it loads their session settings and runs the configuration check.
class TPrincipalAc : public QMainWindow {
    Q_OBJECT
public:
    TPrincipalAc(TGlobalC& global, TMotorContable& contable, TMotorCompras& compras, QWidget* parent = nullptr);
    ~TPrincipalAc() override;

    // Connects (true) or disconnects (false) the company database; when connecting, loads the
    // company identity and applies the settings.
    void AbrirArchivos(bool abrir);
    // Loads the settings of the user and company into the state module and the two engines,
    // applies the user's menu rights and then adds the user menu's entries (once per run).
    void AplicarConfiguracion();
    // Refreshes the period, its state and the user in the header and the status bar.
    void MostrarPeriodo();
    // Re-filters every open movement and purchase window to the working month.
    void ReactivarDocumentos();

    // Commands of the menu and the toolbar.
    void APasswordExecute();
    void APeriodoExecute();
    void AEmpresaExecute();
    void ACalculadoraExecute();
    void ManualActivosFijos1Click();
    void ServicioalClienteenLinea1Click();
    void Chatenlnea1Click();
    void AsesoresZarn1Click();

    // Runs a menu item: its checks first, then what it opens.
    void EjecutarOpcion(const TOpcionMenu& opcion);

    TVentanas& Ventanas() noexcept { return m_ventanas; }
    QMdiArea* Documentos() const noexcept { return m_mdi; }
    // The menu item that runs the class, process or command, or nullptr.
    QAction* Accion(const QString& clase) const;
    // The toolbar's own button: change of company.
    QAction* AEmpresa;

    // The window names the document windows re-filtered by ReactivarDocumentos, in their order.
    static const QStringList& DocumentosPeriodo();

    QLabel* lblEmpresa;
    QLabel* lblperiodo;
    QLabel* lbStatePeriodo;
    QLabel* lblusuario;
    QLabel* lblModulo;
    QLabel* pnlEstado1;
    QLabel* pnlEstado2;
    QLabel* pnlEstado3;
    QToolBar* ToolBar1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void crearMenu();
    void crearCabecera();
    void crearBarras();
    // Enables each item whose window, process or command is available.
    void actualizarDisponibles();
    bool disponible(const TOpcionMenu& opcion) const;
    // Shows or hides, at each showing, the items that depend on the company type and its settings
    // (purchases, second books' opening balances, appraisals; the transfer of components stays
    // hidden), within the user's rights.
    void aplicarTipoEmpresa();
    void aplicarPermisos();
    // The entries of the user menu file, read once per run, turned into actions that run their
    // events.
    void cargarMenuUsuario();
    void agregarEntradas(QWidget* contenedor, const std::vector<TMenuItem>& items);
    void ponerVisible(const QString& clase, bool visible);
    void mostrarVentana(QWidget* ventana, TComoAbre como);
    void abrirModal(const QString& clase);
    void ejecutarOrden(const QString& orden);
    void iniciar(interaction::ProgramRole rol, const QString& parametro);
    void mostrarUsuario();

    TGlobalC& m_global;
    TMotorContable& m_contable;
    TMotorCompras& m_compras;
    TVentanas m_ventanas;
    QMdiArea* m_mdi;
    std::vector<std::pair<const TOpcionMenu*, QAction*>> m_acciones;
};

extern TPrincipalAc* PrincipalAc;
