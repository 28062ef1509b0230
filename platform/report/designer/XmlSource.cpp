/*
 * Splits XML text into a tree of nodes that keep their bytes as written, lets the nodes be edited,
 * and joins them again. Tokenizer reads the content from front to back, and the free write() puts
 * out the same pieces in the same order. Editing methods replace just the pieces they touch, so
 * the rest of the tree keeps its spacing and quotes. An element marked empty has no children and
 * no end tag; setText() and insertChild() restore the pair of tags when they give it content.
 */
#include "platform/report/designer/XmlSource.h"

#include "platform/report/Error.h"

#include <algorithm>

namespace report::designer {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A quote of 0 means element text, otherwise the value of an attribute in that quote. Line breaks
// and tabs in attributes become character references because an XML reader turns raw ones into
// spaces; a carriage return is escaped in text too, since readers normalise it away. With a double
// quote, a<"b" becomes a&lt;&quot;b&quot;.
QByteArray escaped(const QString& value, char quote) {
    QByteArray out;
    for (const char c : value.toUtf8()) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\r':
            out += "&#13;";
            break;
        case '\n':
            out += quote ? "&#10;" : "\n";
            break;
        case '\t':
            out += quote ? "&#9;" : "\t";
            break;
        default:
            if (quote && c == quote)
                out += quote == '"' ? "&quot;" : "&apos;";
            else
                out += c;
        }
    }
    return out;
}

XmlNode textNode(const QByteArray& raw) {
    XmlNode node;
    node.kind = XmlNode::Kind::Text;
    node.raw = raw;
    return node;
}

// A recursive descent over the content, with m_at as the place reached; it moves forward and stays
// within the size. The content is held by reference and must outlive the tokenizer.
class Tokenizer {
public:
    Tokenizer(const QByteArray& content, const QString& fileName) : m_in(content), m_fileName(fileName) {}

    XmlSource run() {
        XmlSource source;
        // atRoot() throws at the end of the content, so a file with no element fails here instead
        // of looping on.
        while (!atRoot())
            source.prolog.push_back(next());
        source.root = element();
        while (m_at < m_in.size())
            source.epilog.push_back(next());
        // Text, comments and instructions may follow the root, but a second element may not.
        for (const XmlNode& n : source.epilog)
            if (n.isElement())
                fail();
        return source;
    }

private:
    [[noreturn]] void fail() const {
        throw Error(QStringLiteral("El archivo \"%1\" no es un diseño de reporte de Bienor.").arg(m_fileName));
    }

    bool startsWith(const char* s) const { return QByteArrayView(m_in).sliced(m_at).startsWith(s); }

    bool atRoot() const {
        if (m_at >= m_in.size())
            fail();
        return m_in[m_at] == '<' && m_at + 1 < m_in.size() && m_in[m_at + 1] != '!' && m_in[m_at + 1] != '?' &&
               m_in[m_at + 1] != '/';
    }

    // Everything up to and including `end`.
    QByteArray through(const char* end) {
        const qsizetype found = m_in.indexOf(end, m_at);
        if (found < 0)
            fail();
        const qsizetype stop = found + qsizetype(qstrlen(end));
        QByteArray raw = m_in.mid(m_at, stop - m_at);
        m_at = stop;
        return raw;
    }

    // Brackets are counted so that a '>' inside an internal subset does not end the declaration:
    // <!DOCTYPE r [<!ENTITY a "b">]> is taken whole.
    QByteArray declaration() {
        const qsizetype start = m_at;
        int depth = 0;
        for (; m_at < m_in.size(); ++m_at) {
            const char c = m_in[m_at];
            if (c == '[')
                ++depth;
            else if (c == ']')
                --depth;
            else if (c == '>' && depth == 0)
                return m_in.mid(start, ++m_at - start);
        }
        fail();
    }

    // A text, comment, instruction, CDATA section or element at the current place.
    XmlNode next() {
        // Callers make sure that m_at is before the end. Text runs to the next '<' or, after the
        // root, possibly to the end of the content.
        if (m_in[m_at] != '<') {
            const qsizetype stop = m_in.indexOf('<', m_at);
            const qsizetype end = stop < 0 ? m_in.size() : stop;
            XmlNode node = textNode(m_in.mid(m_at, end - m_at));
            m_at = end;
            return node;
        }
        // The order of the tests matters: comments and CDATA also begin with "<!" and must be
        // tried before declaration(). An end tag met here closes no open element, since element()
        // looks for its own before calling next().
        XmlNode other;
        other.kind = XmlNode::Kind::Other;
        if (startsWith("<!--"))
            other.raw = through("-->");
        else if (startsWith("<![CDATA["))
            other.raw = through("]]>");
        else if (startsWith("<?"))
            other.raw = through("?>");
        else if (startsWith("<!"))
            other.raw = declaration();
        else if (startsWith("</"))
            fail();
        else
            return element();
        return other;
    }

    QByteArray word() {
        const qsizetype start = m_at;
        while (m_at < m_in.size() && !isSpace(m_in[m_at]) && m_in[m_at] != '=' && m_in[m_at] != '/' &&
               m_in[m_at] != '>')
            ++m_at;
        // An empty name would leave m_at where it was, so it is refused.
        if (m_at == start)
            fail();
        return m_in.mid(start, m_at - start);
    }

    QByteArray blanks() {
        const qsizetype start = m_at;
        while (m_at < m_in.size() && isSpace(m_in[m_at]))
            ++m_at;
        return m_in.mid(start, m_at - start);
    }

    // The blanks read first belong to whatever follows them. In <a b="1" /> the first blank
    // becomes the lead of b and the second goes into close, as " />".
    void attributes(XmlNode& node) {
        for (;;) {
            QByteArray lead = blanks();
            if (startsWith("/>") || startsWith(">")) {
                node.empty = startsWith("/>");
                m_at += node.empty ? 2 : 1;
                node.close = lead + (node.empty ? "/>" : ">");
                return;
            }
            // The first attribute needs no such test: word() ended the element name at a blank,
            // '=', '/' or '>', and an attribute name cannot begin with any of these.
            if (lead.isEmpty() && !node.attributes.empty())
                fail();
            XmlAttribute a;
            a.lead = lead;
            a.name = word();
            a.equals = blanks();
            if (!startsWith("="))
                fail();
            ++m_at;
            a.equals += '=' + blanks();
            if (m_at >= m_in.size() || (m_in[m_at] != '"' && m_in[m_at] != '\''))
                fail();
            a.quote = m_in[m_at++];
            const qsizetype stop = m_in.indexOf(a.quote, m_at);
            if (stop < 0)
                fail();
            a.raw = m_in.mid(m_at, stop - m_at);
            m_at = stop + 1;
            node.attributes.push_back(std::move(a));
        }
    }

    XmlNode element() {
        XmlNode node;
        node.kind = XmlNode::Kind::Element;
        ++m_at;
        node.name = word();
        attributes(node);
        if (node.empty)
            return node;
        // The search is for the end tag without its '>', so that </a > is accepted and kept as
        // written. This also matches </ab> for an element a; the check after through() refuses it,
        // because "b>" is left over.
        const QByteArray end = "</" + node.name;
        while (m_at < m_in.size() && !startsWith(end.constData()))
            node.children.push_back(next());
        if (m_at >= m_in.size())
            fail();
        node.endTag = through(">");
        if (node.endTag.mid(end.size()).trimmed() != ">")
            fail();
        return node;
    }

    const QByteArray& m_in;
    QString m_fileName;
    qsizetype m_at = 0;
};

void write(const XmlNode& node, QByteArray& out) {
    if (!node.isElement()) {
        out += node.raw;
        return;
    }
    out += '<' + node.name;
    for (const XmlAttribute& a : node.attributes)
        out += a.lead + a.name + a.equals + a.quote + a.raw + a.quote;
    out += node.close;
    for (const XmlNode& child : node.children)
        write(child, out);
    out += node.endTag;
}

} // namespace

// A text with no characters counts as blank. A blank written as a character reference does not,
// since raw is undecoded.
bool XmlNode::isBlank() const {
    if (kind != Kind::Text)
        return false;
    for (const char c : raw)
        if (!isSpace(c))
            return false;
    return true;
}

void XmlNode::setAttribute(const QByteArray& attribute, const QString& value) {
    for (XmlAttribute& a : attributes)
        if (a.name == attribute) {
            // The attribute keeps its place, spacing and quote character, so the value is escaped
            // for the quote already there.
            a.raw = escaped(value, a.quote);
            return;
        }
    attributes.push_back({.lead = " ", .name = attribute, .equals = "=", .quote = '"', .raw = escaped(value, '"')});
}

void XmlNode::removeAttribute(const QByteArray& attribute) {
    std::erase_if(attributes, [&](const XmlAttribute& a) { return a.name == attribute; });
}

// Child elements and comments go as well as text. An element written <a/> becomes <a></a> even
// when the new text is empty.
void XmlNode::setText(const QString& text) {
    children.clear();
    if (!text.isEmpty())
        children.push_back(textNode(escaped(text, 0)));
    if (empty) {
        empty = false;
        close = ">";
        endTag = "</" + name + ">";
    }
}

// For a child preceded by the text "\n    " this gives four blanks. The result is empty when the
// child follows another element directly or shares its line with other text.
QByteArray XmlNode::indentOf(std::size_t at) const {
    if (at == 0 || at > children.size() || children[at - 1].kind != Kind::Text)
        return {};
    const QByteArray& before = children[at - 1].raw;
    const QByteArray line = before.mid(before.lastIndexOf('\n') + 1);
    for (const char c : line)
        if (!isSpace(c))
            return {};
    return line;
}

std::size_t XmlNode::insertChild(std::size_t at, XmlNode element, const QByteArray& ownIndent,
                                 const QByteArray& lineEnd) {
    QByteArray indent = ownIndent + "    ";
    bool siblings = false;
    // The last sibling element sets the indent, as each pass overwrites the one before.
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i].isElement()) {
            indent = indentOf(i);
            siblings = true;
        }
    const bool allBlank = std::all_of(children.begin(), children.end(), [](const XmlNode& n) { return n.isBlank(); });
    // With nothing but blanks inside, `at` is ignored and the blanks are replaced, which leaves
    // the new element at index 1 between two line breaks.
    if (!siblings && allBlank) {
        children = {textNode(lineEnd + indent), std::move(element), textNode(lineEnd + ownIndent)};
        if (empty) {
            empty = false;
            close = ">";
            endTag = "</" + name + ">";
        }
        return 1;
    }
    // For blank, A, blank, B and an `at` of 3, the place moves back to 2. The new line break and
    // element go in there, B keeps the blanks that led to it, and 3 is returned.
    at = std::min(at, children.size());
    if (at > 0 && children[at - 1].isBlank())
        --at; // before the blanks that lead to the next element or to the end tag
    children.insert(children.begin() + qsizetype(at), {textNode(lineEnd + indent), std::move(element)});
    return at + 1;
}

// `at` must be a valid index. Later children move down by one, or by two when blanks went too, so
// indexes held by the caller must be worked out again.
void XmlNode::removeChild(std::size_t at) {
    children.erase(children.begin() + qsizetype(at));
    if (at > 0 && children[at - 1].isBlank())
        children.erase(children.begin() + qsizetype(at - 1));
}

// Starts as <name/>; the name is used as given, without escaping.
XmlNode XmlNode::element(const QByteArray& name) {
    XmlNode node;
    node.kind = Kind::Element;
    node.name = name;
    node.empty = true;
    node.close = "/>";
    return node;
}

XmlSource XmlSource::parse(const QByteArray& content, const QString& fileName) {
    XmlSource source = Tokenizer(content, fileName).run();
    // A single "\r\n" anywhere decides for the whole file.
    source.lineEnd = content.contains("\r\n") ? "\r\n" : "\n";
    return source;
}

QByteArray XmlSource::write() const {
    QByteArray out;
    // The free function is named with its namespace because the member write() hides it.
    for (const XmlNode& n : prolog)
        designer::write(n, out);
    designer::write(root, out);
    for (const XmlNode& n : epilog)
        designer::write(n, out);
    return out;
}

} // namespace report::designer
