#pragma once

#include <QStyle>
#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;
class TConsola;
class TGlobalC;

// The console's main window: fixed size, centred, the label "ADMINISTRACION" and one image button
// per command. Showing it makes ADMIN the current user; Salir (also Esc) writes the audit row of
// leaving and closes it, which ends the program; the close box closes it without that row. The
// focus comes back to it after every other command.
class TPrincipal : public QWidget {
    Q_OBJECT
public:
    TPrincipal(TGlobalC& global, TConsola& consola, QWidget* parent = nullptr);

    QLabel* lblAdministracion;
    QToolButton* BtnBaseDatos;
    QToolButton* BtnUsuarios;
    QToolButton* btnAuditoria;
    QToolButton* btnEmpresa;
    QToolButton* BtnSalir;

    // Puts the window in the middle of its screen.
    void Centrar();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* Boton(const char* nombre, const QString& texto, QStyle::StandardPixmap icono);
    void BtnBaseDatosClick();
    void BtnUsuariosClick();
    void btnAuditoriaClick();
    void btnEmpresaClick();
    void BtnSalirClick();
    void Retomar();

    TGlobalC& m_global;
    TConsola& m_consola;
    QVBoxLayout* m_botones;
};
