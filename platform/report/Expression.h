#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace report {

class DataSource;
struct Node;

using DatasetResolver = std::function<DataSource*(const QString& name)>;

// What an expression reads while the report is prepared, besides dataset fields.
class Scope {
public:
    virtual ~Scope() = default;
    virtual QVariant variable(const QString& name) = 0;
    virtual int page() const = 0;
    virtual int pageCount() const = 0;
    virtual QDateTime now() const = 0;
};

// SUM(value [, 'Band']) or COUNT(['Band']): a running total over the printed rows of a data band
// (the master band when none is named), reset by the engine where the band holding it begins.
class Aggregate {
public:
    enum class Kind { Sum, Count };

    Aggregate(Kind kind, std::unique_ptr<Node> argument, QString band);
    ~Aggregate();

    Kind kind() const { return m_kind; }
    const QString& band() const { return m_band; }
    void bind(const DatasetResolver& datasets);
    void reset();
    void add(Scope& scope);
    QVariant value() const;

private:
    Kind m_kind;
    std::unique_ptr<Node> m_argument;
    QString m_band;
    double m_sum = 0;
    qint64 m_count = 0;
};

// An expression of a layout: dataset fields (Data.CODIGO or Data."NOMBRE CAMPO"), variables (bare
// names), numbers, 'texts' or "texts", + - * /, & (joining texts; + joins too when a side is a
// text), = <> < <= > >=, AND OR NOT, and the functions IIF, SUBSTR, FORMAT, SUM, COUNT, PAGE,
// PAGES, DATE and TIME.
class Expression {
public:
    Expression();
    ~Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    // Throws Error with the place and cause of a mistake.
    static Expression parse(const QString& text);

    bool isEmpty() const { return !m_root; }
    const QString& text() const { return m_text; }
    bool usesPageCount() const { return m_usesPageCount; }
    const std::vector<std::unique_ptr<Aggregate>>& aggregates() const { return m_aggregates; }

    // Points the fields at their datasets; an unknown dataset is an Error.
    void bind(const DatasetResolver& datasets);
    QVariant evaluate(Scope& scope) const;

private:
    friend class Parser;
    QString m_text;
    std::unique_ptr<Node> m_root;
    std::vector<std::unique_ptr<Aggregate>> m_aggregates;
    bool m_usesPageCount = false;
};

bool isTrue(const QVariant& value);

} // namespace report
