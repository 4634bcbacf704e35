#pragma once
// Filters of data bands and conditions of groups and highlights: expressions of a small, safe subset,
// read by this parser and evaluated by it alone; nothing in a template ever runs as code.
//
//   operands     a field      <Dataset."Field">  or  Dataset."Field"  (the dataset's name may hold spaces:
//                             Entrega Detalle."Descripcion")
//                a variable   <Name>  or  Name   (also Page and Line: the page and row numbers)
//                a literal    'text' (a quote inside doubled), 12, -2.5, True, False
//   comparisons  =  <>  <  >  <=  >=   between two operands
//   logic        and, or, not, parentheses
//
// Highlights, which only change how an object looks, may also use `Value` (the object's own value) and
// `mod` between two operands (<Line> mod 2 = 0). Filters and group conditions decide what prints and keep
// to the plain subset.
//
// Comparisons bind tighter than `and`, and `and` tighter than `or`. An operand alone is true when it is
// not empty, not zero and not False. Text compares with case; a number compares as a number when either
// side is one; an empty field counts as '' or 0. Anything else (functions, arithmetic, another
// operator) is refused with a text that says what.
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zv::report {

struct Operand {
    // Value: the object's own value, in highlights only.
    enum class Kind { Field, Variable, Literal, Value };
    Kind kind = Kind::Literal;
    QString dataset; // fields
    QString name;    // the field or the variable
    QVariant value;  // literals
};

// What an expression may use: a filter's or group's condition, or a highlight's.
enum class Dialect { Condition, Highlight };

class Expression {
public:
    // Null with `error` set when the text is outside the subset or malformed.
    static std::optional<Expression> parse(const QString& text, QString* error,
                                           Dialect dialect = Dialect::Condition);

    // The value of each operand met: a field's value in its current row, a variable's text.
    using Resolve = std::function<QVariant(const Operand&)>;
    // False, with `problem` set, when a value cannot be worked with (`mod` of a text or by zero).
    bool test(const Resolve& resolve, QString* problem = nullptr) const;
    // The expression is one operand (a group's condition): that operand, else null.
    const Operand* single() const;
    const std::vector<Operand>& operands() const { return operands_; }

private:
    struct Node {
        enum class Op { Operand, Mod, Not, And, Or, Eq, Ne, Lt, Gt, Le, Ge };
        Op op = Op::Operand;
        int operand = -1; // Op::Operand
        int left = -1;    // children, by index
        int right = -1;
    };
    friend class ExpressionParser;
    bool eval(int node, const Resolve& resolve, QString& problem) const;
    QVariant valueOf(int node, const Resolve& resolve, QString& problem) const;
    bool isValue(int node) const;

    std::vector<Node> nodes_;
    std::vector<Operand> operands_;
    int root_ = -1;
};

// True when the value counts as true alone.
bool truthy(const QVariant& v);
// -1, 0 or 1 as the subset compares two values.
int compareValues(const QVariant& a, const QVariant& b);

} // namespace zv::report
