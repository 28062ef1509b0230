#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace text {

// Windows code page 1252, the character set of every database of the suite and of the text
// files it exchanges. Characters the code page cannot hold are written as '?'.
QString fromWin1252(const char* data, qsizetype length);
inline QString fromWin1252(const QByteArray& bytes) {
    return fromWin1252(bytes.constData(), bytes.size());
}
QByteArray toWin1252(const QString& text);
// Writes at most `capacity` bytes into `out`; returns the full encoded length (which may exceed capacity).
qsizetype toWin1252(const QString& text, char* out, qsizetype capacity);

// The characters of the text the code page cannot hold (each whole, a pair of surrogates as one),
// each once, in the order they first appear; empty when the text can be stored as it is.
QStringList unstorableCharacters(const QString& text);

// Whether `a` sorts before `b` as ORDER BY sorts a text column of the databases: by the bytes of
// the code page, the shorter text compared as if padded with blanks.
bool storedBefore(const QByteArray& a, const QByteArray& b);

// Sorts the items as ORDER BY would sort them by the text `key` gives for each; items of equal
// texts keep their order.
template <class T, class Key> void sortAsStored(std::vector<T>& items, Key key) {
    std::vector<std::pair<QByteArray, T>> keyed;
    keyed.reserve(items.size());
    for (T& item : items) {
        QByteArray k = toWin1252(key(item));
        keyed.emplace_back(std::move(k), std::move(item));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& x, const auto& y) { return storedBefore(x.first, y.first); });
    items.clear();
    for (auto& k : keyed)
        items.push_back(std::move(k.second));
}

} // namespace text
