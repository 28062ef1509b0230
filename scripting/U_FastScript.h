#pragma once

#include <QDialog>
#include <QEventLoop>

#include <memory>

class QLineEdit;
class QToolButton;
class QTreeWidget;
class TEditorScript;
class TEjecucionScript;
class TGlobalC;

namespace script {
class Unit;
}

// "Editor de Eventos Personalizados": the supervisor's editor of the custom events, shown
// maximised and modally by the console. Its buttons open, store, run, step through, evaluate,
// delete and export the events; on the left the tree of what scripts can use, at the bottom the
// status box. The window and its controls are script objects of the global unit, by name.
class TFastScript : public QDialog {
    Q_OBJECT
public:
    TFastScript(TGlobalC& global, TEjecucionScript& ejecucion, script::Unit& unidadGlobal, QWidget* parent = nullptr);
    ~TFastScript() override;

    QToolButton* btnNuevo;
    QToolButton* btnAbrir;
    QToolButton* btnGuardar;
    QToolButton* btnGuardarComo;
    QToolButton* btnEjecutar;
    QToolButton* btnPasoAPaso;
    QToolButton* btnEvaluar;
    QToolButton* btnEliminar;
    QToolButton* btnCopiaSeg;
    QToolButton* btnReportes;
    QToolButton* btnSalir;
    TEditorScript* Editor;
    QTreeWidget* Arbol;
    QLineEdit* Estado;

    // The caption for the current event (empty for a new text).
    void PonerTitulo(const QString& evento);

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Nuevo();
    void Abrir();
    void Guardar();
    void GuardarComo();
    void Correr(bool pasoAPaso);
    void Eliminar();
    void CopiaSeguridad();
    void Reportes();
    void Salir();
    void LlenarArbol();
    // After each dialog the window is active again with the focus in the text.
    void VolverAlEditor();
    // Before each stepped line: the caret on it and the window live until a button ends the pause.
    void Pausar(int linea);

    TGlobalC& m_global;
    TEjecucionScript& m_ejecucion;
    QEventLoop m_pausa;
};
