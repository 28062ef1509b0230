#pragma once

#include <QByteArray>

#include <vector>

namespace report::designer {

// An XML file kept as it was written: every byte between the markup (spaces, line breaks,
// comments, the declaration, the quotes and entities as written) belongs to a node, so that the
// file written back from an unchanged tree is the same file byte for byte. Only what is changed
// through the nodes is written anew. Values given to setAttribute() and setText() are plain text;
// they are escaped here.
struct XmlAttribute {
    QByteArray lead; // the blanks before the name
    QByteArray name;
    QByteArray equals; // from the end of the name to the opening quote, e.g. "="
    char quote = '"';
    QByteArray raw; // the value as written, entities undecoded
};

struct XmlNode {
    enum class Kind { Element, Text, Other };
    Kind kind = Kind::Text;
    QByteArray raw; // text and other markup (comments, declaration, instructions, CDATA) as written

    // element
    QByteArray name;
    std::vector<XmlAttribute> attributes;
    QByteArray close; // from the last attribute to the end of the start tag: " />", ">"
    bool empty = false;
    std::vector<XmlNode> children;
    QByteArray endTag; // "</name>" as written

    bool isElement() const { return kind == Kind::Element; }
    bool isElement(const char* tag) const { return isElement() && name == tag; }
    bool isBlank() const; // a text of nothing but blanks

    void setAttribute(const QByteArray& attribute, const QString& value);
    void removeAttribute(const QByteArray& attribute);
    // Replaces the content with the text given.
    void setText(const QString& text);
    // Inserts an element among the children at `at` on a line of its own, indented like its
    // siblings, or one step deeper than `ownIndent` when it has none; gives the element's index
    // among the children.
    std::size_t insertChild(std::size_t at, XmlNode element, const QByteArray& ownIndent, const QByteArray& lineEnd);
    // Removes the child at `at` with the blanks before it.
    void removeChild(std::size_t at);
    // The blanks at the start of the line the child at `at` stands on.
    QByteArray indentOf(std::size_t at) const;

    static XmlNode element(const QByteArray& name);
};

class XmlSource {
public:
    // Splits the content into nodes; an Error names the file when the markup is not well formed.
    static XmlSource parse(const QByteArray& content, const QString& fileName);
    QByteArray write() const;

    // What comes before and after the root element (declaration, comments, blanks).
    std::vector<XmlNode> prolog;
    XmlNode root;
    std::vector<XmlNode> epilog;
    // How the file ends its lines ("\r\n" when it uses carriage returns), for the lines added.
    QByteArray lineEnd = "\n";
};

} // namespace report::designer
