#pragma once

#include "app/U_ConfiguracionGeneral.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TGlobalC;
class TMotorCompras;
class TMotorContable;

namespace interaction {
class ModalWindows;
}

// The general configuration dialog "Configuración General": the company-wide settings of the
// asset module on five tabs, each control named after its setting ("Ed", "chk", "Cb" and "lbl"
// followed by the key; its picker or file button "Btn" and the key). Every showing reloads the
// values; "&Aceptar" saves through the rules of TConfiguracionGeneral and closes once saved;
// "&Cancelar", Esc and the close box leave without saving. Return walks one chain across the tabs.
class TConfigurarAf : public QDialog {
    Q_OBJECT
public:
    // `periodoCambiado` runs when a save has changed the working period.
    TConfigurarAf(TGlobalC& global, TMotorContable& contable, TMotorCompras& compras,
                  std::function<void()> periodoCambiado = {}, QWidget* parent = nullptr);
    ~TConfigurarAf() override;

    void FormShow();
    void BtnAceptarClick();

    QTabWidget* PageControl1;
    QWidget* tsGenerales;
    QWidget* tsCompras;
    QWidget* tsInformes;
    QWidget* tsAdicionales;
    QWidget* tsIntegracion;
    QGroupBox* gbCuentas;
    QGroupBox* gbContable;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* Texto(QGridLayout* rejilla, const QString& clave, const QString& titulo, int largo, bool mayusculas);
    QCheckBox* Bandera(QGridLayout* rejilla, const QString& clave, const QString& titulo);
    QToolButton* Boton(QGridLayout* rejilla, const QString& clave, int fila, int columna);
    QLabel* Nombre(QGridLayout* rejilla, const QString& clave, int fila, int columna);
    void CrearGenerales();
    void CrearCompras();
    void CrearInformes();
    void CrearAdicionales();
    void CrearIntegracion();

    void Mostrar(const TConfiguracionGeneral::Valores& valores);
    TConfiguracionGeneral::Valores Recoger() const;
    void ActualizarNombre(const QString& clave);
    void HabilitarIntegracion();
    void AbrirSelector(const QString& clave);
    void AbrirArchivo(const QString& clave);
    // Checks a field the focus leaves; false when the focus was put back.
    bool AlSalir(const QString& clave);
    // The tab of the widget is brought to the front and the widget takes the focus.
    void Enfocar(QWidget* w);
    bool Disponible(QWidget* w) const;
    void Siguiente(QWidget* desde);

    TGlobalC& m_global;
    TConfiguracionGeneral m_reglas;
    std::function<void()> m_periodoCambiado;
    QHash<QString, QLineEdit*> m_textos;
    QHash<QString, QCheckBox*> m_banderas;
    QHash<QString, QLabel*> m_nombres;
    QHash<QString, QToolButton*> m_botones;
    QComboBox* m_mes;
    QRadioButton* m_valores;
    QRadioButton* m_cantidad;
    // The Return chain in its order, and the fields that go elsewhere.
    QList<QWidget*> m_cadena;
    QHash<QWidget*, QWidget*> m_saltos;
    bool m_validando = false;
};

// Registers the dialog under "TConfigurarAf": created on first use, shown modally and kept.
void RegistrarConfigurarAf(interaction::ModalWindows& ventanas, TGlobalC& global, TMotorContable& contable,
                           TMotorCompras& compras, std::function<void()> periodoCambiado);
