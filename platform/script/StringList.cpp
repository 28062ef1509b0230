/*
 * Gives scripts a list of strings whose members are reached by upper-cased name through
 * getProperty, setProperty and callMethod. All of them work on the same items; the text forms
 * convert the whole list to and from one string, either with one item per line or separated by
 * delimiter and protected by quote. An unknown name or a wrong number of property indexes returns
 * false and leaves the reaction to the caller, while a bad list index or argument count throws
 * RuntimeError.
 */
#include "platform/script/StringList.h"

#include "platform/script/Errors.h"
#include "platform/text/Win1252.h"

#include <QFile>

#include <algorithm>

namespace script {

namespace {

// Has to agree with the names handled in getProperty, setProperty and callMethod: a member added
// there must be added here too, or hasMember denies it.
const QStringList kMembers = {
    QStringLiteral("ADD"),          QStringLiteral("COUNT"),      QStringLiteral("STRINGS"),
    QStringLiteral("TEXT"),         QStringLiteral("DELIMITER"),  QStringLiteral("DELIMITEDTEXT"),
    QStringLiteral("COMMATEXT"),    QStringLiteral("INDEXOF"),    QStringLiteral("SORT"),
    QStringLiteral("CLEAR"),        QStringLiteral("DELETE"),     QStringLiteral("INSERT"),
    QStringLiteral("LOADFROMFILE"), QStringLiteral("SAVETOFILE"), QStringLiteral("FREE"),
    QStringLiteral("QUOTECHAR"),
};

bool isListBlank(QChar c) {
    return c.unicode() <= ' ' && c.unicode() != 0;
}

} // namespace

bool StringList::hasMember(const QString& name) const {
    return kMembers.contains(name);
}

// Accepts 0 to size - 1, so nothing is valid for an empty list. The range is tested on the 64-bit
// value, before the cast that could shorten it where qsizetype is smaller.
qsizetype StringList::checkedIndex(const Value& v) const {
    qint64 i = v.toInt();
    if (i < 0 || i >= items.size())
        throw RuntimeError(QStringLiteral("Índice de lista fuera de rango (%1)").arg(i));
    return qsizetype(i);
}

// Each item is followed by a line break, the last one included: "a" and "b" give "a\r\nb\r\n", and
// an empty list gives an empty string.
QString StringList::text() const {
    QString out;
    for (const QString& s : items)
        out += s + QStringLiteral("\r\n");
    return out;
}

// CR, LF and CRLF each count as one break. A break at the very end adds no empty item, so the
// output of text() reads back to the same list as long as no item contains a break itself;
// "a\r\n\r\nb" gives "a", "" and "b".
void StringList::setText(const QString& text) {
    items.clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        items.append(text.mid(start, end - start));
        if (end < n && text[end] == QLatin1Char('\r'))
            ++end;
        if (end < n && text[end] == QLatin1Char('\n'))
            ++end;
        start = end;
    }
}

QString StringList::delimitedText() const {
    // A single empty item would otherwise be written as an empty string, which setDelimitedText
    // reads as a list with no items.
    if (items.size() == 1 && items[0].isEmpty())
        return QString(quote) + quote;
    QStringList parts;
    for (const QString& s : items) {
        // Quotes whatever setDelimitedText would split or misread. With a comma and a double
        // quote, the items a b and c"d become "a b","c""d": quotes inside an item are doubled.
        bool needsQuotes = s.contains(delimiter) || s.contains(quote) ||
                           std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() <= ' '; });
        if (needsQuotes) {
            QString q = s;
            q.replace(quote, QString(quote) + quote);
            parts.append(quote + q + quote);
        } else {
            parts.append(s);
        }
    }
    return parts.join(delimiter);
}

// As the dialect does it: blanks outside quotes also separate items.
void StringList::setDelimitedText(const QString& text) {
    items.clear();
    qsizetype p = 0;
    const qsizetype n = text.size();
    while (p < n && isListBlank(text[p]))
        ++p;
    while (p < n) {
        QString item;
        if (text[p] == quote) {
            ++p;
            while (p < n) {
                if (text[p] == quote) {
                    // Two quotes in a row inside a quoted item stand for one; a single quote
                    // closes it. Without a closing quote the item runs to the end of the text.
                    if (p + 1 < n && text[p + 1] == quote) {
                        item += quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            qsizetype start = p;
            while (p < n && text[p].unicode() > ' ' && text[p] != delimiter)
                ++p;
            item = text.mid(start, p - start);
        }
        items.append(item);
        while (p < n && isListBlank(text[p]))
            ++p;
        if (p < n && text[p] == delimiter) {
            // Nothing follows a delimiter that is the last character, so the loop would end
            // without adding the empty item after it.
            if (p + 1 == n)
                items.append(QString());
            do
                ++p;
            while (p < n && isListBlank(text[p]));
        }
    }
}

bool StringList::getProperty(const QString& name, const Args& index, Value& out) {
    if (name == QLatin1String("STRINGS")) {
        if (index.size() != 1)
            return false;
        out = Value(items[checkedIndex(index[0])]);
        return true;
    }
    if (!index.empty())
        return false;
    if (name == QLatin1String("COUNT"))
        out = Value(qint64(items.size()));
    else if (name == QLatin1String("TEXT"))
        out = Value(text());
    else if (name == QLatin1String("DELIMITER"))
        out = Value(QString(delimiter));
    else if (name == QLatin1String("QUOTECHAR"))
        out = Value(QString(quote));
    else if (name == QLatin1String("DELIMITEDTEXT"))
        out = Value(delimitedText());
    else if (name == QLatin1String("COMMATEXT")) {
        // delimitedText reads the member, so the comma is put in for the call and the script's own
        // delimiter restored. The quote character stays as set, which means COMMATEXT follows
        // QUOTECHAR.
        QChar saved = delimiter;
        delimiter = QLatin1Char(',');
        out = Value(delimitedText());
        delimiter = saved;
    } else
        return false;
    return true;
}

bool StringList::setProperty(const QString& name, const Args& index, const Value& value) {
    if (name == QLatin1String("STRINGS")) {
        if (index.size() != 1)
            return false;
        items[checkedIndex(index[0])] = value.toString();
        return true;
    }
    if (!index.empty())
        return false;
    if (name == QLatin1String("TEXT"))
        setText(value.toString());
    else if (name == QLatin1String("DELIMITER") || name == QLatin1String("QUOTECHAR")) {
        // Only the first character is kept, so "; " sets a semicolon; an empty string stores
        // character code 0.
        QString s = value.toString();
        (name == QLatin1String("DELIMITER") ? delimiter : quote) = s.isEmpty() ? QChar(0) : s[0];
    } else if (name == QLatin1String("DELIMITEDTEXT"))
        setDelimitedText(value.toString());
    else if (name == QLatin1String("COMMATEXT")) {
        QChar saved = delimiter;
        delimiter = QLatin1Char(',');
        setDelimitedText(value.toString());
        delimiter = saved;
    } else
        return false;
    return true;
}

bool StringList::callMethod(const QString& name, Args& args, Value& result) {
    auto need = [&](size_t n) {
        if (args.size() != n)
            throw RuntimeError(QStringLiteral("Número de parámetros incorrecto en la llamada a '%1'").arg(name));
    };
    if (name == QLatin1String("ADD")) {
        need(1);
        items.append(args[0].toString());
        // The result is the index of the new item: 0 for the first one added.
        result = Value(qint64(items.size() - 1));
    } else if (name == QLatin1String("INDEXOF")) {
        need(1);
        QString s = args[0].toString();
        // Stays -1 when nothing matches. The comparison ignores case and the first match wins.
        qint64 found = -1;
        for (qsizetype k = 0; k < items.size(); ++k)
            if (items[k].compare(s, Qt::CaseInsensitive) == 0) {
                found = k;
                break;
            }
        result = Value(found);
    } else if (name == QLatin1String("SORT")) {
        need(0);
        // Stable, so items that differ only in case keep their order: "b", "A", "a" becomes "A",
        // "a", "b".
        std::stable_sort(items.begin(), items.end(),
                         [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    } else if (name == QLatin1String("CLEAR") || name == QLatin1String("FREE")) {
        need(0);
        // FREE only empties the list; the object itself stays usable.
        items.clear();
    } else if (name == QLatin1String("DELETE")) {
        need(1);
        items.removeAt(checkedIndex(args[0]));
    } else if (name == QLatin1String("INSERT")) {
        need(2);
        qint64 i = args[0].toInt();
        // Does not use checkedIndex because an index equal to the size is valid here and appends.
        if (i < 0 || i > items.size())
            throw RuntimeError(QStringLiteral("Índice de lista fuera de rango (%1)").arg(i));
        items.insert(qsizetype(i), args[1].toString());
    } else if (name == QLatin1String("LOADFROMFILE")) {
        need(1);
        QFile f(args[0].toString());
        if (!f.open(QIODevice::ReadOnly))
            throw RuntimeError(QStringLiteral("No se puede abrir el archivo \"%1\"").arg(args[0].toString()));
        // Reached only once the file is open, so a failed open leaves the items alone. The old
        // items are replaced, not added to.
        setText(text::fromWin1252(f.readAll()));
    } else if (name == QLatin1String("SAVETOFILE")) {
        need(1);
        QFile f(args[0].toString());
        // The write is tried only after a successful open, and a failure of either gives the same
        // message. An existing file is emptied on opening. In text::toWin1252(text()) the first
        // text is the namespace and the second the member function.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text::toWin1252(text())) < 0)
            throw RuntimeError(QStringLiteral("No se puede crear el archivo \"%1\"").arg(args[0].toString()));
    } else {
        return false;
    }
    return true;
}

} // namespace script
