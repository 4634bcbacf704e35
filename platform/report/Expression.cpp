/*
 * Turns the text of a filter, group condition or highlight into a flat tree of nodes and evaluates
 * that tree against values the caller supplies. A Lexer reads one token at a time.
 * ExpressionParser pulls those tokens by recursive descent (or, and, not, comparison, mod,
 * primary) and appends nodes and operands to the Expression it fills, so each child's index comes
 * before its parent's. Expression::test walks the tree from root_ and asks the Resolve callback
 * for each operand's value, while the free helpers decide truth and order between values of mixed
 * kinds. Parsing stops at the first error with a message, and evaluation reports a problem string
 * instead of throwing.
 */
#include "platform/report/Expression.h"

#include "platform/data/Currency.h"
#include "platform/data/VariantKinds.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace zv::report {

namespace {

// Deeper nesting than this is no filter anyone writes; it keeps the parser's recursion bounded.
constexpr int MaxDepth = 64;
// Nor are this many parts: `a and b and c ...` nests one level per part when it is evaluated.
constexpr int MaxNodes = 4096;

// One lexed unit. Kind End also marks the end of the text, because read() returns a default Token
// when only spaces remain.
struct Token {
    enum class Kind { End, LParen, RParen, Compare, And, Or, Not, Mod, Operand };
    Kind kind = Kind::End;
    QString text; // comparison operator, or what was read
    Operand operand;
    QString source; // as written, for messages
};

bool identStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// A '#' may follow the first character, so Num# reads as one word; identStart allows no digit, so
// a digit begins a number instead.
bool identPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'#';
}

// Words that end a dataset's name written without angle brackets.
bool isOperatorWord(QStringView w)
{
    // Matched in any case, so AND or Like also ends a dataset name. Words here that the parser has
    // no operator for still end the name and are then refused as a trailing word.
    for (const char* k : {"and", "or", "not", "xor", "mod", "div", "in", "like"})
        if (w.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Holds a reference to the text, which must outlive it. i_ only moves forward, and plainUntil_
// records how far the bracketless field scan has already been ruled out.
class Lexer {
public:
    Lexer(const QString& text, Dialect dialect) : t_(text), dialect_(dialect) {}

    // False with `error` set on a character outside the subset.
    bool next(Token& tok, QString& error)
    {
        // The start is kept so that source holds the raw text read, even when read() fails; the
        // parser uses it only in messages.
        const qsizetype start = i_;
        const bool ok = read(tok, error);
        tok.source = t_.mid(start, i_ - start).trimmed();
        return ok;
    }

private:
    bool read(Token& tok, QString& error)
    {
        // Reset so that an operand kind or name from the previous token never carries into this
        // one.
        tok = Token();
        while (i_ < t_.size() && t_[i_].isSpace())
            ++i_;
        if (i_ >= t_.size())
            return true;
        const QChar c = t_[i_];
        if (c == u'(' || c == u')') {
            tok.kind = c == u'(' ? Token::Kind::LParen : Token::Kind::RParen;
            ++i_;
            return true;
        }
        // A '<' is first tried as a <reference>, and only when that fails is it a comparison: in
        // <Line> < 3 the first '<' opens a reference and the second is an operator.
        if (c == u'<' && reference(tok))
            return true;
        if (c == u'<' || c == u'>' || c == u'=') {
            QString op(c);
            ++i_;
            // Only <>, <= and >= take a second character, so => lexes as = followed by >.
            if (i_ < t_.size() &&
                ((c == u'<' && (t_[i_] == u'>' || t_[i_] == u'=')) || (c == u'>' && t_[i_] == u'=')))
                op += t_[i_++];
            tok.kind = Token::Kind::Compare;
            tok.text = op;
            return true;
        }
        // Two quotes in a row stand for one quote: 'O''Brien' gives O'Brien. A text that runs to
        // the end without its closing quote is an error.
        if (c == u'\'') {
            QString s;
            ++i_;
            while (true) {
                if (i_ >= t_.size()) {
                    error = QStringLiteral("un texto entre comillas no se cierra");
                    return false;
                }
                if (t_[i_] == u'\'') {
                    if (i_ + 1 < t_.size() && t_[i_ + 1] == u'\'') {
                        s += u'\'';
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                s += t_[i_++];
            }
            tok.kind = Token::Kind::Operand;
            tok.operand.value = s;
            return true;
        }
        // A minus belongs to a number only when a digit follows at once; in - 2 the minus falls to
        // the final error.
        const bool minus = c == u'-' && i_ + 1 < t_.size() && t_[i_ + 1].isDigit();
        if (c.isDigit() || minus) {
            // The match is anchored at i_. Because c is a digit or a minus before a digit, the
            // pattern always matches at least one digit.
            static const QRegularExpression num(QStringLiteral(R"(-?\d+(\.\d+)?([eE][+-]?\d+)?)"));
            const auto m = num.match(t_, i_, QRegularExpression::NormalMatch,
                                     QRegularExpression::AnchorAtOffsetMatchOption);
            const double v = m.captured(0).toDouble();
            // A literal such as 1e999 converts to infinity and is refused here instead of being
            // compared.
            if (!std::isfinite(v)) {
                error = QStringLiteral("el número %1 no se puede leer").arg(m.captured(0));
                return false;
            }
            i_ += m.capturedLength(0);
            tok.kind = Token::Kind::Operand;
            tok.operand.value = v;
            return true;
        }
        if (identStart(c))
            return word(tok, error);
        error = QStringLiteral("usa «%1», que no se evalúa").arg(t_.mid(i_, 1));
        return false;
    }

    bool word(Token& tok, QString& error)
    {
        // The multi-word field scan runs only past plainUntil_. A true result with error set means
        // a field name whose closing quote is missing.
        if (i_ >= plainUntil_ && fieldWithoutBrackets(tok, error))
            return error.isEmpty();
        // Otherwise the token is a single identifier: a keyword, a boolean literal or a variable
        // name.
        qsizetype j = i_;
        while (j < t_.size() && identPart(t_[j]))
            ++j;
        const QString word = t_.mid(i_, j - i_);
        qsizetype k = j;
        while (k < t_.size() && t_[k].isSpace())
            ++k;
        const QString lower = word.toLower();
        // mod is a keyword only in highlights. In conditions it becomes a variable name, which the
        // parser then refuses as a trailing word.
        const bool mod = lower == u"mod" && dialect_ == Dialect::Highlight;
        const bool keyword = lower == u"and" || lower == u"or" || lower == u"not" || mod;
        // Any other word followed, after spaces, by '(' is taken for a function call and refused,
        // for example upper (x).
        if (!keyword && k < t_.size() && t_[k] == u'(') {
            error = QStringLiteral("usa la función «%1», que no se evalúa").arg(word);
            return false;
        }
        i_ = j;
        if (keyword) {
            tok.kind = lower == u"and"  ? Token::Kind::And
                       : lower == u"or" ? Token::Kind::Or
                       : mod            ? Token::Kind::Mod
                                        : Token::Kind::Not;
            tok.text = word;
            return true;
        }
        tok.kind = Token::Kind::Operand;
        // True and False in any case become boolean literals rather than variables.
        if (lower == u"true" || lower == u"false") {
            tok.operand.value = lower == u"true";
        } else {
            variable(tok.operand, word);
        }
        return true;
    }

    void variable(Operand& op, const QString& name) const
    {
        // In highlights, Value in any case means the object's own value. Every other name, and
        // Value outside highlights, is a variable.
        op.kind =
            dialect_ == Dialect::Highlight && name.compare(QLatin1String("Value"), Qt::CaseInsensitive) == 0
                ? Operand::Kind::Value
                : Operand::Kind::Variable;
        op.name = name;
    }

    // Dataset."Field" without the angle brackets, the dataset's name perhaps of several words
    // (Entrega Detalle."Descripcion"). Words that turn out not to name a field are remembered, so none is
    // looked at twice however long the text.
    bool fieldWithoutBrackets(Token& tok, QString& error)
    {
        // The scan goes word by word from i_. Each word is either an operator word, or followed by
        // a dot and a quote (a field), or followed by spaces and another word (the name goes on).
        // In Entrega Detalle."Descripcion" = 'x' it reads Entrega, then Detalle, then finds the
        // dot and the quote.
        qsizetype j = i_;
        while (true) {
            const qsizetype w = j;
            while (j < t_.size() && identPart(t_[j]))
                ++j;
            if (isOperatorWord(QStringView(t_).mid(w, j - w))) {
                // The words before w are now read as plain words without scanning again, which
                // keeps the work linear in the length of the text.
                plainUntil_ = w;
                return false;
            }
            const qsizetype nameEnd = j;
            qsizetype k = j;
            while (k < t_.size() && t_[k].isSpace())
                ++k;
            if (k < t_.size() && t_[k] == u'.') {
                qsizetype q = k + 1;
                while (q < t_.size() && t_[q].isSpace())
                    ++q;
                if (q >= t_.size() || t_[q] != u'"') {
                    // A dot without a quote after it makes no field. Words up to the dot are read
                    // as plain words.
                    plainUntil_ = k;
                    return false;
                }
                const qsizetype end = t_.indexOf(u'"', q + 1);
                if (end < 0) {
                    error = QStringLiteral("el nombre de un campo no se cierra");
                    return true;
                }
                tok.kind = Token::Kind::Operand;
                tok.operand.kind = Operand::Kind::Field;
                // The dataset name keeps the spaces between its words exactly as written.
                tok.operand.dataset = t_.mid(i_, nameEnd - i_);
                tok.operand.name = t_.mid(q + 1, end - q - 1);
                i_ = end + 1;
                return true;
            }
            // The scan stops when no space follows the word (as in a=1), when the text ends, or
            // when the next character cannot start a word.
            if (k == j || k >= t_.size() || !identStart(t_[k])) {
                plainUntil_ = k;
                return false;
            }
            j = k;
        }
    }

    // <Dataset."Field"> or <Variable>.
    bool reference(Token& tok)
    {
        // Captures a name free of <, >, quotes and '=', with an optional ."Field" part: < Cliente
        // . "Nombre" > gives dataset Cliente and field Nombre.
        static const QRegularExpression re(QStringLiteral(R"x(<\s*([^<>"'=]+?)\s*(?:\.\s*"([^"]*)")?\s*>)x"));
        const auto m =
            re.match(t_, i_, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        // On failure i_ does not move, so read() lexes the '<' as a comparison. A name made only
        // of spaces is not a reference.
        if (!m.hasMatch() || m.captured(1).trimmed().isEmpty())
            return false;
        tok.kind = Token::Kind::Operand;
        if (m.capturedStart(2) >= 0) {
            tok.operand.kind = Operand::Kind::Field;
            tok.operand.dataset = m.captured(1).trimmed();
            tok.operand.name = m.captured(2);
        } else {
            variable(tok.operand, m.captured(1).trimmed());
        }
        i_ += m.capturedLength(0);
        return true;
    }

    const QString& t_;
    Dialect dialect_;
    qsizetype i_ = 0;
    qsizetype plainUntil_ = 0; // words starting before this name no field
};

double numberOf(const QVariant& v, bool* ok)
{
    *ok = true;
    if (v.isNull() || !v.isValid())
        return 0;
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toDouble();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return 0;
        return t.toDouble(ok);
    }
    default:
        return v.toDouble(ok);
    }
}

// Only typed numbers count. Text holding digits does not, so two texts compare as text.
bool isNumber(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Currency>() || zv::data::isInteger(v) ||
           v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

bool isDate(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

QDateTime dateOf(const QVariant& v)
{
    // A date becomes the start of its day. Text is tried in the listed formats in turn and the
    // first valid one wins; otherwise the result is invalid, and compareValues falls back to text.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString t = v.toString().trimmed();
    for (const char* f :
         {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

QString textOf(const QVariant& v)
{
    // Null and invalid values give empty text, so an empty field equals ''.
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

template <typename T> int order(const T& a, const T& b)
{
    // Uses only operator<, so the same code serves doubles, QDateTime and QString. When neither
    // side is less, as with a NaN, it returns 0.
    return a < b ? -1 : b < a ? 1 : 0;
}

} // namespace

// Keeps one token of lookahead in tok_. Each parse function starts with tok_ on its first token
// and leaves tok_ on the first token it did not use. Each returns a node index, or -1 with error
// set.
class ExpressionParser {
public:
    ExpressionParser(const QString& text, Dialect dialect, Expression& out) : lex_(text, dialect), out_(out)
    {
    }

    bool parse(QString& error)
    {
        // Primes tok_. An empty or all-space text gives End at once.
        if (!advance(error))
            return false;
        if (tok_.kind == Token::Kind::End) {
            error = QStringLiteral("está vacía");
            return false;
        }
        // Depth starts at 0, and only parentheses and not raise it.
        const int root = parseOr(error, 0);
        if (root < 0)
            return false;
        if (tok_.kind != Token::Kind::End) {
            // What follows is named: «mod», «in», «like» and the like are operators outside the subset.
            error = tok_.kind == Token::Kind::RParen
                        ? QStringLiteral("cierra un paréntesis que no se abrió")
                        : QStringLiteral("usa «%1» donde ya terminaba, y eso no se evalúa").arg(tok_.source);
            return false;
        }
        out_.root_ = root;
        return true;
    }

private:
    using Op = Expression::Node::Op;

    bool advance(QString& error) { return lex_.next(tok_, error); }

    // Appends the node and returns its index. Children are always built first, so they always have
    // smaller indices.
    int node(Op op, int left = -1, int right = -1, int operand = -1)
    {
        out_.nodes_.push_back({op, operand, left, right});
        return int(out_.nodes_.size()) - 1;
    }

    bool tooLong(QString& error) const
    {
        // Checked only in parsePrimary, before each operand or parenthesis. A chain of 5000 ands
        // therefore fails once 4096 nodes exist.
        if (int(out_.nodes_.size()) < MaxNodes)
            return false;
        error = QStringLiteral("tiene más de %L1 partes").arg(MaxNodes);
        return true;
    }

    // Builds left-associatively: a or b or c becomes Or(Or(a,b),c). Depth is passed on unchanged
    // because a chain does not recurse once per part.
    int parseOr(QString& error, int depth)
    {
        int left = parseAnd(error, depth);
        while (left >= 0 && tok_.kind == Token::Kind::Or) {
            if (!advance(error))
                return -1;
            const int right = parseAnd(error, depth);
            if (right < 0)
                return -1;
            left = node(Op::Or, left, right);
        }
        return left;
    }

    int parseAnd(QString& error, int depth)
    {
        int left = parseNot(error, depth);
        while (left >= 0 && tok_.kind == Token::Kind::And) {
            if (!advance(error))
                return -1;
            const int right = parseNot(error, depth);
            if (right < 0)
                return -1;
            left = node(Op::And, left, right);
        }
        return left;
    }

    // Each not recurses, so not not not x uses three levels. The same MaxDepth bounds it as bounds
    // parentheses.
    int parseNot(QString& error, int depth)
    {
        if (tok_.kind != Token::Kind::Not)
            return parseCompare(error, depth);
        if (depth >= MaxDepth) {
            error = QStringLiteral("anida demasiado");
            return -1;
        }
        if (!advance(error))
            return -1;
        const int child = parseNot(error, depth + 1);
        return child < 0 ? -1 : node(Op::Not, child);
    }

    // Allows one comparison per level. In a = b = c parsing stops after a = b, and parse() reports
    // the second = as a trailing word.
    int parseCompare(QString& error, int depth)
    {
        const int left = parseTerm(error, depth);
        if (left < 0 || tok_.kind != Token::Kind::Compare)
            return left;
        const QString op = tok_.text;
        if (!advance(error))
            return -1;
        const int right = parseTerm(error, depth);
        if (right < 0)
            return -1;
        // Only operands and mod results may be compared. (a and b) = c is refused because the left
        // node is an And.
        if (!out_.isValue(left) || !out_.isValue(right)) {
            error =
                QStringLiteral("compara con «%1» algo que no es un campo, una variable o un valor").arg(op);
            return -1;
        }
        // A Compare token's text is always one of these six operators, so the last branch is >=.
        const Op o = op == u"="    ? Op::Eq
                     : op == u"<>" ? Op::Ne
                     : op == u"<"  ? Op::Lt
                     : op == u">"  ? Op::Gt
                     : op == u"<=" ? Op::Le
                                   : Op::Ge;
        return node(o, left, right);
    }

    // Operands joined by `mod` (highlights only: the lexer gives no `mod` elsewhere).
    int parseTerm(QString& error, int depth)
    {
        int left = parsePrimary(error, depth);
        while (left >= 0 && tok_.kind == Token::Kind::Mod) {
            if (!advance(error))
                return -1;
            const int right = parsePrimary(error, depth);
            if (right < 0)
                return -1;
            if (!out_.isValue(left) || !out_.isValue(right)) {
                error = QStringLiteral("usa «mod» con algo que no es un campo, una variable o un valor");
                return -1;
            }
            left = node(Op::Mod, left, right);
        }
        return left;
    }

    int parsePrimary(QString& error, int depth)
    {
        if (tooLong(error))
            return -1;
        switch (tok_.kind) {
        case Token::Kind::LParen: {
            if (depth >= MaxDepth) {
                error = QStringLiteral("anida demasiado");
                return -1;
            }
            if (!advance(error))
                return -1;
            const int inner = parseOr(error, depth + 1);
            if (inner < 0)
                return -1;
            if (tok_.kind != Token::Kind::RParen) {
                error = QStringLiteral("abre un paréntesis que no se cierra");
                return -1;
            }
            return advance(error) ? inner : -1;
        }
        case Token::Kind::Operand: {
            // The operand is stored once in operands_, and its node refers to it by index.
            out_.operands_.push_back(tok_.operand);
            const int n = node(Op::Operand, -1, -1, int(out_.operands_.size()) - 1);
            return advance(error) ? n : -1;
        }
        case Token::Kind::End:
            error = QStringLiteral("termina antes de tiempo");
            return -1;
        default:
            // A right parenthesis token carries no text, so ")" is shown for it. The other kinds
            // that reach here carry their word or operator as written.
            error = QStringLiteral("tiene «%1» donde va un campo, una variable o un valor")
                        .arg(tok_.text.isEmpty() ? QStringLiteral(")") : tok_.text);
            return -1;
        }
    }

    Lexer lex_;
    Expression& out_;
    Token tok_;
};

std::optional<Expression> Expression::parse(const QString& text, QString* error, Dialect dialect)
{
    // The caller's error is written only when parsing fails.
    Expression e;
    QString why;
    if (!ExpressionParser(text, dialect, e).parse(why)) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    return e;
}

// An Expression with no root tests false. A problem met anywhere makes the result false even when
// the logic came out true. Because and and or stop early, a problem in a branch that is skipped is
// never met.
bool Expression::test(const Resolve& resolve, QString* problem) const
{
    QString why;
    const bool ok = root_ >= 0 && eval(root_, resolve, why);
    if (problem)
        *problem = why;
    return ok && why.isEmpty();
}

const Operand* Expression::single() const
{
    // Non-null only when the whole expression is a bare operand, as in <Grupo>, but not in not
    // <Grupo>.
    if (root_ < 0 || nodes_[size_t(root_)].op != Node::Op::Operand)
        return nullptr;
    return &operands_[size_t(nodes_[size_t(root_)].operand)];
}

bool Expression::isValue(int node) const
{
    const Node::Op op = nodes_[size_t(node)].op;
    return op == Node::Op::Operand || op == Node::Op::Mod;
}

// An Operand node goes straight to resolve; any other node reaching here is a Mod. Both sides are
// resolved before the problem check.
QVariant Expression::valueOf(int index, const Resolve& resolve, QString& problem) const
{
    const Node& n = nodes_[size_t(index)];
    if (n.op == Node::Op::Operand)
        return resolve(operands_[size_t(n.operand)]);
    const QVariant a = valueOf(n.left, resolve, problem);
    const QVariant b = valueOf(n.right, resolve, problem);
    if (!problem.isEmpty())
        return {};
    bool okA = false, okB = false;
    // Both sides are truncated toward zero first: 7.9 mod 2 becomes 7 mod 2 and gives 1. -7 mod 2
    // gives -1, because C++'s % keeps the sign of the dividend.
    const double x = std::trunc(numberOf(a, &okA)), y = std::trunc(numberOf(b, &okB));
    // Past 2^53 a double no longer holds every integer.
    constexpr double Largest = 9007199254740992.0;
    // Refuses text that does not convert and magnitudes beyond 2^53. The bound also keeps the
    // qint64 conversion below in range.
    if (!okA || !okB || std::fabs(x) > Largest || std::fabs(y) > Largest) {
        problem =
            QStringLiteral("«mod» entre «%1» y «%2», que no son números enteros").arg(textOf(a), textOf(b));
        return {};
    }
    if (y == 0) {
        problem = QStringLiteral("«mod» entre cero");
        return {};
    }
    return qint64(x) % qint64(y);
}

bool Expression::eval(int index, const Resolve& resolve, QString& problem) const
{
    const Node& n = nodes_[size_t(index)];
    // Value nodes count by truthy. Not, And and Or recurse, and comparisons fall through to the
    // code below the switch.
    switch (n.op) {
    case Node::Op::Operand:
    case Node::Op::Mod:
        return truthy(valueOf(index, resolve, problem));
    case Node::Op::Not:
        return !eval(n.left, resolve, problem);
    case Node::Op::And:
        return eval(n.left, resolve, problem) && eval(n.right, resolve, problem);
    case Node::Op::Or:
        return eval(n.left, resolve, problem) || eval(n.right, resolve, problem);
    default:
        break;
    }
    // Both sides are resolved. A problem from either is left in problem for test() to report.
    const int c = compareValues(valueOf(n.left, resolve, problem), valueOf(n.right, resolve, problem));
    switch (n.op) {
    case Node::Op::Eq:
        return c == 0;
    case Node::Op::Ne:
        return c != 0;
    case Node::Op::Lt:
        return c < 0;
    case Node::Op::Gt:
        return c > 0;
    case Node::Op::Le:
        return c <= 0;
    default:
        return c >= 0;
    }
}

// A bool counts by its value and a number by not being zero. Anything else counts by its text:
// empty text, "0" and "false" in any case are false, while "0.0" and "no" are true.
bool truthy(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v)) {
        bool ok = false;
        return numberOf(v, &ok) != 0;
    }
    const QString t = v.toString().trimmed();
    return !t.isEmpty() && t != u"0" && t.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
}

// Kinds are tried in order: booleans, numbers, dates, then text. With a bool on either side both
// sides go through truthy, so True = 'x' holds. A number against text that converts compares
// numerically, so 10 > '9' holds. Against text that does not convert, 10 and 'abc' compare as
// text.
int compareValues(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool)
        return order(int(truthy(a)), int(truthy(b)));
    if (isNumber(a) || isNumber(b)) {
        bool okA = false, okB = false;
        const double x = numberOf(a, &okA), y = numberOf(b, &okB);
        if (okA && okB)
            return order(x, y);
    }
    if (isDate(a) || isDate(b)) {
        const QDateTime x = dateOf(a), y = dateOf(b);
        if (x.isValid() && y.isValid())
            return order(x, y);
    }
    return order(textOf(a), textOf(b));
}

} // namespace zv::report
