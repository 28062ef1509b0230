/*
 * Parses report expressions into a tree of nodes and evaluates that tree against bound data
 * sources and a Scope. Parser is a recursive descent parser with one method per precedence level,
 * from OR down to primaries. Bind resolves dataset and field names once, so evaluation works with
 * a pointer and an index; it has to come before evaluating fields. Each SUM or COUNT keeps its
 * running state in an Aggregate owned by the Expression, fed through add and cleared through
 * reset, while its node in the tree only reads the current value.
 */
#include "platform/report/Expression.h"

#include "platform/report/DataSource.h"
#include "platform/report/Error.h"
#include "platform/report/Format.h"

#include <QDate>
#include <QTime>

namespace report {

enum class Op {
    Literal,
    Field,
    Variable,
    Negate,
    Not,
    Add,
    Subtract,
    Multiply,
    Divide,
    Concat,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    And,
    Or,
    Iif,
    Substr,
    Format,
    Page,
    Pages,
    Date,
    Time,
    Aggregate,
};

// One struct serves every operation, each using just some of the members: `literal` for Literal,
// `dataset`, `name`, `source` and `field` for Field, `name` for Variable, `aggregate` for
// Aggregate, and `args` for operators and functions. `source` and `aggregate` do not own what they
// point to, so the data sources must outlive the evaluation.
struct Node {
    Op op = Op::Literal;
    QVariant literal;
    QString dataset;
    QString name;
    std::vector<std::unique_ptr<Node>> args;
    DataSource* source = nullptr;
    int field = -1;
    Aggregate* aggregate = nullptr;
};

namespace {

QVariant evaluateNode(const Node& node, Scope& scope);

bool isDate(const QVariant& v) {
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

// Null counts as a number, so an empty field acts as 0 beside a number, and two nulls are a
// numeric pair too.
bool numericPair(const QVariant& a, const QVariant& b) {
    const bool aNum = isNumber(a) || a.isNull();
    const bool bNum = isNumber(b) || b.isNull();
    return aNum && bNum;
}

// Tries numbers, then dates, then text, and returns a value below, equal to or above 0. Null
// against 0 is equal; a date against a date with time compares as the start of its day; mixed
// kinds, such as a number and a text, are compared by their formatted text.
int compareValues(const QVariant& a, const QVariant& b) {
    if (numericPair(a, b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isDate(a) && isDate(b)) {
        const QDateTime x = a.toDateTime();
        const QDateTime y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return formatValue(a).compare(formatValue(b));
}

QVariant arithmetic(Op op, const QVariant& a, const QVariant& b) {
    const double x = a.toDouble();
    const double y = b.toDouble();
    switch (op) {
    case Op::Subtract:
        return x - y;
    case Op::Multiply:
        return x * y;
    case Op::Divide:
        // Division by zero yields null instead of failing, and a later sum takes that null as 0:
        // 10 / 0 + 5 is 5.
        return y == 0 ? QVariant() : QVariant(x / y);
    default:
        return x + y;
    }
}

// Positions count from 1: SUBSTR('ABCDE', 2, 3) starts at index 1 and gives "BCD". A start below 1
// is taken as 1. The length arrives as a node because it is optional, and without it the text runs
// to its end.
QVariant substring(const QVariant& text, const QVariant& start, const Node* lengthNode, Scope& scope) {
    const QString s = formatValue(text);
    const qsizetype from = std::max<qsizetype>(start.toLongLong() - 1, 0);
    if (!lengthNode)
        return s.mid(from);
    // A negative length is raised to 0 and gives an empty text; passed on as it is, mid would take
    // it as "to the end".
    return s.mid(from, std::max<qsizetype>(evaluateNode(*lengthNode, scope).toLongLong(), 0));
}

// Walks the tree recursively. Arguments are evaluated only when a case calls `arg`, which lets
// AND, OR and IIF leave out operands they do not need.
QVariant evaluateNode(const Node& node, Scope& scope) {
    const auto arg = [&](std::size_t i) { return evaluateNode(*node.args[i], scope); };
    switch (node.op) {
    case Op::Literal:
        return node.literal;
    case Op::Field:
        // An unbound node or a field that the dataset does not have gives null.
        return node.source && node.field >= 0 ? node.source->value(node.field) : QVariant();
    case Op::Variable:
        return scope.variable(node.name);
    case Op::Negate:
        return -arg(0).toDouble();
    case Op::Not:
        return !isTrue(arg(0));
    // "+" adds when both sides are numbers or null, and otherwise joins their formatted texts; "&"
    // joins in either case.
    case Op::Add: {
        const QVariant a = arg(0);
        const QVariant b = arg(1);
        if (numericPair(a, b))
            return arithmetic(node.op, a, b);
        return QVariant(formatValue(a) + formatValue(b));
    }
    case Op::Subtract:
    case Op::Multiply:
    case Op::Divide:
        return arithmetic(node.op, arg(0), arg(1));
    case Op::Concat:
        return QVariant(formatValue(arg(0)) + formatValue(arg(1)));
    case Op::Equal:
        return compareValues(arg(0), arg(1)) == 0;
    case Op::NotEqual:
        return compareValues(arg(0), arg(1)) != 0;
    case Op::Less:
        return compareValues(arg(0), arg(1)) < 0;
    case Op::LessEqual:
        return compareValues(arg(0), arg(1)) <= 0;
    case Op::Greater:
        return compareValues(arg(0), arg(1)) > 0;
    case Op::GreaterEqual:
        return compareValues(arg(0), arg(1)) >= 0;
    case Op::And:
        // The right side is not evaluated when the left one settles the result; the same holds for
        // OR.
        return isTrue(arg(0)) && isTrue(arg(1));
    case Op::Or:
        return isTrue(arg(0)) || isTrue(arg(1));
    case Op::Iif:
        // Only the chosen branch is evaluated.
        return isTrue(arg(0)) ? arg(1) : arg(2);
    case Op::Substr:
        return substring(arg(0), arg(1), node.args.size() > 2 ? node.args[2].get() : nullptr, scope);
    case Op::Format:
        return formatValue(arg(0), formatValue(arg(1)));
    case Op::Page:
        return scope.page();
    case Op::Pages:
        return scope.pageCount();
    case Op::Date:
        return scope.now().date();
    case Op::Time:
        return scope.now().time();
    case Op::Aggregate:
        // Reads the total as it stands now; evaluating the expression adds nothing to it.
        return node.aggregate->value();
    }
    return {};
}

// A dataset that was not supplied is an error, whereas an unknown field is not: its index stays -1
// and it evaluates to null.
void bindNode(Node& node, const DatasetResolver& datasets) {
    if (node.op == Op::Field) {
        node.source = datasets(node.dataset);
        if (!node.source)
            throw Error(
                QStringLiteral("El reporte usa el conjunto de datos \"%1\", que no fue entregado.").arg(node.dataset));
        node.field = node.source->fieldIndex(node.name);
    }
    for (auto& child : node.args)
        bindNode(*child, datasets);
}

} // namespace

// Null is false, numbers are true unless 0, and text is false when blank or when it reads "false",
// "0" or "n" in any case, so " N " is false and "no" is true.
bool isTrue(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isNumber(value))
        return value.toDouble() != 0;
    const QString text = value.toString().trimmed().toLower();
    return !text.isEmpty() && text != QLatin1String("false") && text != QLatin1String("0") &&
           text != QLatin1String("n");
}

// ---- Aggregate ----

Aggregate::Aggregate(Kind kind, std::unique_ptr<Node> argument, QString band)
    : m_kind(kind), m_argument(std::move(argument)), m_band(std::move(band)) {}

Aggregate::~Aggregate() = default;

// COUNT has no argument and so nothing to bind.
void Aggregate::bind(const DatasetResolver& datasets) {
    if (m_argument)
        bindNode(*m_argument, datasets);
}

void Aggregate::reset() {
    m_sum = 0;
    m_count = 0;
}

// Counts each call, whatever the argument's value; a null or non-numeric text adds 0 to the sum.
// The argument is evaluated on the rows' current position, so this has to run while the row to be
// added is current.
void Aggregate::add(Scope& scope) {
    ++m_count;
    if (m_argument)
        m_sum += evaluateNode(*m_argument, scope).toDouble();
}

QVariant Aggregate::value() const {
    return m_kind == Kind::Sum ? QVariant(m_sum) : QVariant(m_count);
}

// ---- Parser ----

class Parser {
public:
    // The text is held by reference and must outlive the parser.
    explicit Parser(const QString& text) : m_text(text) {}

    // Blank text leaves the root empty, and such an expression evaluates to null. Anything left
    // after a complete expression is an error: "1 2" fails on the "2".
    Expression run() {
        Expression result;
        result.m_text = m_text;
        m_target = &result;
        skipBlanks();
        if (m_at < m_text.size()) {
            result.m_root = parseOr();
            skipBlanks();
            if (m_at < m_text.size())
                fail(QStringLiteral("sobra \"%1\"").arg(m_text.mid(m_at)));
        }
        return result;
    }

private:
    using NodePtr = std::unique_ptr<Node>;

    [[noreturn]] void fail(const QString& cause) const {
        throw Error(QStringLiteral("Expresión no válida \"%1\": %2").arg(m_text, cause));
    }

    void skipBlanks() {
        while (m_at < m_text.size() && m_text.at(m_at).isSpace())
            ++m_at;
    }

    // Moves past the symbol only on a match, though leading blanks are skipped either way. It
    // tests a plain prefix, so callers must try longer symbols first.
    bool accept(QStringView symbol) {
        skipBlanks();
        if (QStringView(m_text).mid(m_at).startsWith(symbol)) {
            m_at += symbol.size();
            return true;
        }
        return false;
    }

    void expect(QStringView symbol) {
        if (!accept(symbol))
            fail(QStringLiteral("se esperaba \"%1\"").arg(symbol));
    }

    static bool identifierStart(QChar c) { return c.isLetter() || c == u'_' || c == u'$'; }
    static bool identifierPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

    bool peekIdentifier() {
        skipBlanks();
        return m_at < m_text.size() && identifierStart(m_text.at(m_at));
    }

    QString identifier() {
        skipBlanks();
        const qsizetype start = m_at;
        while (m_at < m_text.size() && identifierPart(m_text.at(m_at)))
            ++m_at;
        return m_text.mid(start, m_at - start);
    }

    bool acceptKeyword(QLatin1String word) {
        skipBlanks();
        const qsizetype end = m_at + word.size();
        if (end > m_text.size() || QStringView(m_text).mid(m_at, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        // The word must end here, so that "ORDER" is not taken as OR followed by "DER".
        if (end < m_text.size() && identifierPart(m_text.at(end)))
            return false;
        m_at = end;
        return true;
    }

    static NodePtr make(Op op, std::vector<NodePtr> args = {}) {
        auto node = std::make_unique<Node>();
        node->op = op;
        node->args = std::move(args);
        return node;
    }

    static NodePtr binary(Op op, NodePtr left, NodePtr right) {
        std::vector<NodePtr> args;
        args.push_back(std::move(left));
        args.push_back(std::move(right));
        return make(op, std::move(args));
    }

    // Each binary level parses the next tighter one and folds repeats to the left: "a OR b AND c"
    // groups as a OR (b AND c), and "8 - 3 - 2" as (8 - 3) - 2.
    NodePtr parseOr() {
        NodePtr left = parseAnd();
        while (acceptKeyword(QLatin1String("OR")))
            left = binary(Op::Or, std::move(left), parseAnd());
        return left;
    }

    NodePtr parseAnd() {
        NodePtr left = parseNot();
        while (acceptKeyword(QLatin1String("AND")))
            left = binary(Op::And, std::move(left), parseNot());
        return left;
    }

    // Binds more loosely than comparison, so "NOT a = b" negates the whole comparison.
    NodePtr parseNot() {
        if (acceptKeyword(QLatin1String("NOT"))) {
            std::vector<NodePtr> args;
            args.push_back(parseNot());
            return make(Op::Not, std::move(args));
        }
        return parseComparison();
    }

    // Takes at most one operator: in "a < b < c" the second "<" is left over and ends in an error.
    NodePtr parseComparison() {
        NodePtr left = parseAdditive();
        // Two-character symbols come first; with "<" ahead, "a <= b" would match it and leave "=
        // b", which is no operand.
        static const std::pair<QStringView, Op> operators[] = {
            {u"<>", Op::NotEqual}, {u"<=", Op::LessEqual}, {u">=", Op::GreaterEqual},
            {u"=", Op::Equal},     {u"<", Op::Less},       {u">", Op::Greater},
        };
        for (const auto& [symbol, op] : operators)
            if (accept(symbol))
                return binary(op, std::move(left), parseAdditive());
        return left;
    }

    NodePtr parseAdditive() {
        NodePtr left = parseMultiplicative();
        for (;;) {
            if (accept(u"+"))
                left = binary(Op::Add, std::move(left), parseMultiplicative());
            else if (accept(u"-"))
                left = binary(Op::Subtract, std::move(left), parseMultiplicative());
            else if (accept(u"&"))
                left = binary(Op::Concat, std::move(left), parseMultiplicative());
            else
                return left;
        }
    }

    NodePtr parseMultiplicative() {
        NodePtr left = parseUnary();
        for (;;) {
            if (accept(u"*"))
                left = binary(Op::Multiply, std::move(left), parseUnary());
            else if (accept(u"/"))
                left = binary(Op::Divide, std::move(left), parseUnary());
            else
                return left;
        }
    }

    // Calls itself, so signs may repeat, and binds tighter than "*": "-a * b" is (-a) * b.
    NodePtr parseUnary() {
        if (accept(u"-")) {
            std::vector<NodePtr> args;
            args.push_back(parseUnary());
            return make(Op::Negate, std::move(args));
        }
        return parsePrimary();
    }

    // Starts on the opening quote, which may be single or double, and closes on the same one. A
    // doubled quote stands for itself, so 'it''s' gives "it's"; the other kind of quote needs no
    // doubling.
    QString quoted() {
        const QChar quote = m_text.at(m_at++);
        QString value;
        for (;;) {
            if (m_at >= m_text.size())
                fail(QStringLiteral("falta cerrar un texto"));
            const QChar c = m_text.at(m_at++);
            if (c == quote) {
                if (m_at < m_text.size() && m_text.at(m_at) == quote) {
                    value += quote;
                    ++m_at;
                    continue;
                }
                return value;
            }
            value += c;
        }
    }

    NodePtr literal(QVariant value) {
        NodePtr node = make(Op::Literal);
        node->literal = std::move(value);
        return node;
    }

    // Parses an operand: a parenthesised expression, a text, a number, or something that begins
    // with a name. What follows the name decides its meaning: "." makes it a dataset, "(" a
    // function, and otherwise it is TRUE, FALSE or a variable.
    NodePtr parsePrimary() {
        skipBlanks();
        if (m_at >= m_text.size())
            fail(QStringLiteral("la expresión está incompleta"));
        const QChar c = m_text.at(m_at);
        if (accept(u"(")) {
            NodePtr inner = parseOr();
            expect(u")");
            return inner;
        }
        if (c == u'\'' || c == u'"')
            return literal(quoted());
        if (c.isDigit())
            return number();
        if (!peekIdentifier())
            fail(QStringLiteral("no se esperaba \"%1\"").arg(c));
        const QString name = identifier();
        if (accept(u"."))
            return field(name);
        if (accept(u"("))
            return call(name);
        if (name.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
            return literal(true);
        if (name.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            return literal(false);
        NodePtr node = make(Op::Variable);
        node->name = name;
        return node;
    }

    NodePtr number() {
        const qsizetype start = m_at;
        while (m_at < m_text.size() && (m_text.at(m_at).isDigit() || m_text.at(m_at) == u'.'))
            ++m_at;
        bool ok = false;
        const QString digits = m_text.mid(start, m_at - start);
        const double value = digits.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("número mal escrito \"%1\"").arg(digits));
        if (!digits.contains(u'.'))
            return literal(QVariant(digits.toLongLong()));
        return literal(value);
    }

    // The dataset and the point are already consumed. A field name that is not a plain identifier
    // goes in double quotes, as in data."unit price"; single quotes are not accepted here.
    NodePtr field(const QString& dataset) {
        skipBlanks();
        NodePtr node = make(Op::Field);
        node->dataset = dataset;
        if (m_at < m_text.size() && m_text.at(m_at) == u'"')
            node->name = quoted();
        else if (peekIdentifier())
            node->name = identifier();
        else
            fail(QStringLiteral("falta el nombre del campo después de \"%1.\"").arg(dataset));
        return node;
    }

    // The opening parenthesis is already consumed. An immediate ")" gives an empty list, but a
    // trailing comma fails, since an expression must follow each comma.
    std::vector<NodePtr> arguments() {
        std::vector<NodePtr> args;
        if (accept(u")"))
            return args;
        do
            args.push_back(parseOr());
        while (accept(u","));
        expect(u")");
        return args;
    }

    NodePtr call(const QString& name) {
        // `least` and `most` bound the argument count, and the later code relies on them:
        // evaluateNode reads its arguments without checking how many there are.
        struct Function {
            QLatin1String name;
            Op op;
            std::size_t least;
            std::size_t most;
        };
        static const Function functions[] = {
            {QLatin1String("IIF"), Op::Iif, 3, 3},         {QLatin1String("SUBSTR"), Op::Substr, 2, 3},
            {QLatin1String("FORMAT"), Op::Format, 2, 2},   {QLatin1String("PAGE"), Op::Page, 0, 0},
            {QLatin1String("PAGES"), Op::Pages, 0, 0},     {QLatin1String("DATE"), Op::Date, 0, 0},
            {QLatin1String("TIME"), Op::Time, 0, 0},       {QLatin1String("SUM"), Op::Aggregate, 1, 2},
            {QLatin1String("COUNT"), Op::Aggregate, 0, 1},
        };
        for (const Function& f : functions) {
            if (name.compare(f.name, Qt::CaseInsensitive) != 0)
                continue;
            std::vector<NodePtr> args = arguments();
            if (args.size() < f.least || args.size() > f.most)
                fail(QStringLiteral("número de argumentos incorrecto para %1").arg(f.name));
            // Recorded on the whole expression, so a PAGES call is noticed however deep it sits,
            // even inside a SUM argument.
            if (f.op == Op::Pages)
                m_target->m_usesPageCount = true;
            if (f.op == Op::Aggregate)
                return aggregate(f.name == QLatin1String("SUM") ? Aggregate::Kind::Sum : Aggregate::Kind::Count,
                                 std::move(args));
            return make(f.op, std::move(args));
        }
        fail(QStringLiteral("función desconocida \"%1\"").arg(name));
    }

    // SUM takes a value and an optional band, COUNT just an optional band. SUM's args[0] is sure
    // to exist because call has checked the count.
    NodePtr aggregate(Aggregate::Kind kind, std::vector<NodePtr> args) {
        NodePtr value;
        NodePtr bandNode;
        if (kind == Aggregate::Kind::Sum) {
            value = std::move(args[0]);
            if (args.size() > 1)
                bandNode = std::move(args[1]);
        } else if (!args.empty()) {
            bandNode = std::move(args[0]);
        }
        QString band;
        if (bandNode) {
            // The band must be known when parsing, so only a literal will do: SUM(data.total,
            // 'detail') is accepted, while a bare detail parses as a variable and is refused.
            if (bandNode->op != Op::Literal)
                fail(QStringLiteral("la banda de SUM o COUNT se escribe como texto"));
            band = bandNode->literal.toString();
        }
        // The Expression owns the state and the node keeps a raw pointer to it. The state lives on
        // the heap, so the pointer holds when the list grows or the Expression is moved.
        auto state = std::make_unique<Aggregate>(kind, std::move(value), band);
        NodePtr node = make(Op::Aggregate);
        node->aggregate = state.get();
        m_target->m_aggregates.push_back(std::move(state));
        return node;
    }

    const QString& m_text;
    qsizetype m_at = 0;
    // Points to the local result of run and is used only while parsing.
    Expression* m_target = nullptr;
};

// ---- Expression ----

Expression::Expression() = default;
// Defined here because destroying the tree needs the complete Node type; the same goes for the
// move operations.
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

Expression Expression::parse(const QString& text) {
    return Parser(text).run();
}

void Expression::bind(const DatasetResolver& datasets) {
    if (m_root)
        bindNode(*m_root, datasets);
    // Aggregate arguments were moved out of the tree, so binding the root does not reach them.
    for (auto& state : m_aggregates)
        state->bind(datasets);
}

QVariant Expression::evaluate(Scope& scope) const {
    return m_root ? evaluateNode(*m_root, scope) : QVariant();
}

} // namespace report
