#pragma once

#include <QPlainTextEdit>

class QLabel;

// The text editor of the custom events: a fixed-pitch font, the keywords, texts and comments of
// the script language highlighted, the line numbers in a gutter on the left and a footer that
// shows the caret's line and column.
class TEditorScript : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TEditorScript(QWidget* parent = nullptr);

    // The footer the editor keeps up to date; the window lays it out.
    QLabel* Pie() const noexcept { return m_pie; }
    // Puts the caret at the line and column (both from 1) and shows it.
    void IrA(int linea, int columna);
    int Linea() const;
    int Columna() const;

    int AnchoMargen() const;
    void PintarMargen(QPaintEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ActualizarPie();

    QWidget* m_margen;
    QLabel* m_pie;
};
