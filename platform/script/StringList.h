#pragma once

#include "platform/script/Value.h"

namespace script {

// TStringList for scripts: Add, Count, Strings[] (the default property), Text, Delimiter,
// DelimitedText, CommaText, IndexOf, Sort, Clear, Delete, Insert, LoadFromFile and SaveToFile
// (WIN1252 text files), Free.
class StringList final : public Object {
public:
    QStringList items;
    QChar delimiter = QLatin1Char(',');
    QChar quote = QLatin1Char('"');

    QString className() const override { return QStringLiteral("TStringList"); }
    bool hasMember(const QString& name) const override;
    bool getProperty(const QString& name, const Args& index, Value& out) override;
    bool setProperty(const QString& name, const Args& index, const Value& value) override;
    bool callMethod(const QString& name, Args& args, Value& result) override;
    QString defaultProperty() const override { return QStringLiteral("STRINGS"); }

    QString text() const;
    void setText(const QString& text);
    QString delimitedText() const;
    void setDelimitedText(const QString& text);

private:
    qsizetype checkedIndex(const Value& v) const;
};

} // namespace script
