/*
 * Extends the plain text editor with a highlighter, a line-number gutter and a caret footer. The
 * highlighter works line by line and carries open comments over in the block state. The gutter is
 * a child widget laid over the left viewport margin: the margin reserves the room, resizeEvent
 * places the widget, and the editor's update signal scrolls or repaints it. Caret moves refresh
 * the footer.
 */
#include "scripting/U_EditorScript.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>

namespace {

// The gutter of line numbers.
class TMargen : public QWidget {
public:
    explicit TMargen(TEditorScript* editor) : QWidget(editor), m_editor(editor) {
        setObjectName(QStringLiteral("Margen"));
    }
    QSize sizeHint() const override { return {m_editor->AnchoMargen(), 0}; }

protected:
    // The editor does the painting because the block geometry it needs is protected in
    // QPlainTextEdit.
    void paintEvent(QPaintEvent* event) override { m_editor->PintarMargen(event); }

private:
    TEditorScript* m_editor;
};

// Keywords in bold, texts between single quotes and comments ({ }, (* *) and //) in their colours.
class TResaltado : public QSyntaxHighlighter {
public:
    explicit TResaltado(QTextDocument* documento) : QSyntaxHighlighter(documento) {
        m_clave.setFontWeight(QFont::Bold);
        m_clave.setForeground(QColor(0, 0, 128));
        m_texto.setForeground(QColor(0, 0, 255));
        m_comentario.setForeground(QColor(0, 128, 0));
        m_comentario.setFontItalic(true);
    }

protected:
    // Keywords are formatted first and texts and comments afterwards, so a "begin" inside quotes
    // or a comment loses its bold. The block state tells the next line what is still open: 0
    // nothing, 1 a brace comment, 2 a (* comment.
    void highlightBlock(const QString& linea) override {
        static const QRegularExpression claves(
            QStringLiteral("\\b(and|array|begin|case|const|div|do|downto|else|end|except|finally|for|function|"
                           "if|in|mod|nil|not|of|or|procedure|program|raise|repeat|shl|shr|then|to|try|type|"
                           "until|uses|var|while|with|xor|exit|break|continue|true|false)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        for (auto it = claves.globalMatch(linea); it.hasNext();) {
            const auto m = it.next();
            setFormat(m.capturedStart(), m.capturedLength(), m_clave);
        }
        // Texts and comments, read left to right; a comment of braces or (* *) may span lines.
        setCurrentBlockState(0);
        int i = 0;
        // The first line gets -1 here, which counts as nothing open because only 1 and 2 are
        // tested.
        int abierto = previousBlockState();
        while (i < linea.size()) {
            if (abierto == 1 || abierto == 2) {
                const QString cierre = abierto == 1 ? QStringLiteral("}") : QStringLiteral("*)");
                const qsizetype fin = linea.indexOf(cierre, i);
                // With a brace comment open, "a } b" gives fin 2 and hasta 3: the first three
                // characters are coloured and reading goes on at 3.
                const int hasta = fin < 0 ? int(linea.size()) : int(fin + cierre.size());
                setFormat(i, hasta - i, m_comentario);
                if (fin < 0) {
                    // No closing sign on this line, so the next one starts inside the same
                    // comment.
                    setCurrentBlockState(abierto);
                    return;
                }
                abierto = 0;
                i = hasta;
                continue;
            }
            const QChar c = linea.at(i);
            if (c == u'\'') {
                // An unclosed text runs to the end of its line and does not carry over. A doubled
                // quote, as in 'it''s', reads as two adjoining texts in the same colour.
                qsizetype fin = linea.indexOf(u'\'', i + 1);
                const int hasta = fin < 0 ? int(linea.size()) : int(fin + 1);
                setFormat(i, hasta - i, m_texto);
                i = hasta;
            } else if (c == u'/' && i + 1 < linea.size() && linea.at(i + 1) == u'/') {
                setFormat(i, int(linea.size()) - i, m_comentario);
                return;
            } else if (c == u'{') {
                // The position stays on the brace, so the next turn colours it together with the
                // comment.
                abierto = 1;
            } else if (c == u'(' && i + 1 < linea.size() && linea.at(i + 1) == u'*') {
                abierto = 2;
            } else {
                ++i;
            }
        }
    }

private:
    QTextCharFormat m_clave, m_texto, m_comentario;
};

} // namespace

TEditorScript::TEditorScript(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("Editor"));
    QFont fuente = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fuente.setFamilies({QStringLiteral("Courier New"), fuente.family()});
    fuente.setStyleHint(QFont::TypeWriter);
    // Set before the tab stops and the margin below, as both are measured with this font.
    setFont(fuente);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabStopDistance(fontMetrics().horizontalAdvance(u' ') * 2);
    // The document becomes the highlighter's parent and so owns it.
    new TResaltado(document());
    m_margen = new TMargen(this);
    m_pie = new QLabel(parent);
    m_pie->setObjectName(QStringLiteral("Pie"));
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(AnchoMargen(), 0, 0, 0); });
    // A nonzero dy is a vertical scroll, and the gutter's pixels move along with the text;
    // otherwise only the strip beside the changed area is repainted.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& area, int dy) {
        if (dy)
            m_margen->scroll(0, dy);
        else
            m_margen->update(0, area.y(), m_margen->width(), area.height());
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { ActualizarPie(); });
    // Neither signal has fired yet for the empty document, so the first margin and footer are set
    // by hand.
    setViewportMargins(AnchoMargen(), 0, 0, 0);
    ActualizarPie();
}

// Counts digits by dividing by ten: 1234 lines give 4. Room for three is the minimum, so the width
// stays the same up to 999 lines.
int TEditorScript::AnchoMargen() const {
    int cifras = 1;
    for (int n = std::max(1, blockCount()); n >= 10; n /= 10)
        ++cifras;
    return 8 + fontMetrics().horizontalAdvance(u'9') * std::max(3, cifras);
}

void TEditorScript::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect r = contentsRect();
    m_margen->setGeometry(QRect(r.left(), r.top(), AnchoMargen(), r.height()));
}

void TEditorScript::PintarMargen(QPaintEvent* event) {
    QPainter p(m_margen);
    p.fillRect(event->rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::PlaceholderText));
    QTextBlock bloque = firstVisibleBlock();
    // Block positions are relative to the document; contentOffset turns them into viewport
    // positions, which the gutter shares vertically.
    int arriba = qRound(blockBoundingGeometry(bloque).translated(contentOffset()).top());
    while (bloque.isValid() && arriba <= event->rect().bottom()) {
        const int alto = qRound(blockBoundingRect(bloque).height());
        if (bloque.isVisible())
            p.drawText(0, arriba, m_margen->width() - 4, alto, Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(bloque.blockNumber() + 1));
        bloque = bloque.next();
        arriba += alto;
    }
}

// A line below 1 goes to the first one, and a line past the end does nothing. The block's length
// includes its separator, so "abcde" has length 6 and column 9 is held to 5 steps, just after the
// "e".
void TEditorScript::IrA(int linea, int columna) {
    const QTextBlock bloque = document()->findBlockByNumber(std::max(1, linea) - 1);
    if (!bloque.isValid())
        return;
    QTextCursor c(bloque);
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor,
                   std::clamp(columna - 1, 0, std::max(0, bloque.length() - 1)));
    setTextCursor(c);
    centerCursor();
}

int TEditorScript::Linea() const {
    return textCursor().blockNumber() + 1;
}

int TEditorScript::Columna() const {
    return textCursor().positionInBlock() + 1;
}

void TEditorScript::ActualizarPie() {
    m_pie->setText(QStringLiteral("Línea %1, Columna %2").arg(Linea()).arg(Columna()));
}
