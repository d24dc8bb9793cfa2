/*
 * Turns arithmetic text with one variable into a postfix token list once, then computes it as
 * often as wanted. The text is split into words and symbols, constants and unary minuses are
 * rewritten in the token list, and precedence decides the postfix order that a value stack later
 * runs through. Each stage reads what the one before left in the solver's members, so their order
 * is fixed. New text only marks the solver as not ready, and the next evaluation prepares it. A
 * new variable value needs no preparation, since the variable stays a token until an operation
 * reads it.
 */
#include "game/util/gres_solver.h"

#include "engine/core/log.h"
#include "engine/math/maths.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <numbers>
#include <utility>

namespace Tovel {

namespace {

using Engine::Log;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr std::string_view Whitespace = " \t\n\r\v\f";

// Whole-text, locale-independent parses: "1.5x" or "1,5" are not numbers.
bool ParseInt(std::string_view text, int& value) {
    // from_chars accepts a leading minus, which TI() needs to read back the text "-12" of a
    // negated integer. A number too large for int is an error, so it gives false.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ParseFloat(std::string_view text, float& value) {
    // Only digits and a point start a number; from_chars would also take "inf" and "nan".
    if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.')) {
        return false;
    }
    // Exponents are accepted when they stay in one word: "1e5" is 100000. A value outside the
    // float range gives false.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::string FormatFloat(float value) {
    char buffer[32];
    // Without a format, to_chars writes the shortest text that reads back as the same float, which
    // fits easily in 32 characters.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

int Negated(int value) {
    // The lowest int has no positive counterpart and negating it would overflow, so it becomes the
    // highest int.
    return value == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -value;
}

bool IsText(const GRES_Token& token, std::string_view text) {
    return token.token == text;
}

} // namespace

GRES_Token::GRES_Token(std::string text, TokenType tokenType)
    : token(std::move(text)), type(tokenType) {
    // A partial parse may already have stored a value: "1.5x" writes 1.5 before the leftover "x"
    // makes it fail. The reset makes such words count as 0.
    if (type == TokenType::Float && !ParseFloat(token, tokenF)) {
        tokenF = 0.0f;
    }
}

GRES_Token::GRES_Token(char c)
    : token(1, c), type(c == '(' || c == ')' ? TokenType::Parenthesis : TokenType::Operator) {}

GRES_Token::GRES_Token(int value) : token(std::to_string(value)), type(TokenType::Integer) {}

GRES_Token::GRES_Token(float value)
    : token(FormatFloat(value)), tokenF(value), type(TokenType::Float) {}

int GRES_Token::Precedence() const {
    if (token == "+" || token == "-") {
        return 1;
    }
    if (token == "*" || token == "/") {
        // "%" binds tighter than "*" and "/": 2*5%3 is 2*(5%3) = 4, not 10%3 = 1.
        return 2;
    }
    if (token == "^") {
        return 3;
    }
    if (token == "%") {
        return 4;
    }
    return 99;
}

int GRES_Token::TI() const {
    if (type == TokenType::Float) {
        // nearbyint follows the default rounding mode: to nearest, halves to even.
        return Engine::Maths::SaturatingToI32(std::nearbyint(static_cast<double>(tokenF)));
    }
    int value = 0;
    if (type == TokenType::Integer && ParseInt(token, value)) {
        return value;
    }
    return 0;
}

float GRES_Token::TF() const {
    // An Integer token keeps its value only in its text and leaves tokenF at 0, so it has to be
    // read through TI().
    if (type == TokenType::Integer) {
        return static_cast<float>(TI());
    }
    if (type == TokenType::Float) {
        return tokenF;
    }
    return NaN;
}

std::string GRES_Token::ToString() const {
    if (shortPrint) {
        return token;
    }
    switch (type) {
    case TokenType::Operator:
        return "op:" + token;
    case TokenType::Integer:
        return token + "I";
    case TokenType::Float:
        // Prints the parsed value rather than the text, so a word that was not a number shows up
        // as "0F".
        return FormatFloat(tokenF) + "F";
    case TokenType::Variable:
        return "v:" + token;
    case TokenType::Parenthesis:
        break;
    }
    return {};
}

GRES_Solver::GRES_Solver(std::string expression) {
    SetExpression(std::move(expression));
}

void GRES_Solver::SetExpression(std::string expression) {
    m_infix = std::move(expression);
    // The old token lists and last result stay readable until the next preparation replaces them.
    m_ready = false;
}

void GRES_Solver::Prepare() {
    // Cleared first because MakePostfix() only ever sets it; otherwise one bad expression would
    // spoil the next one.
    m_malformed = false;
    SeparateTokens();
    AnalyzeTokens();
    MakePostfix();
}

bool GRES_Solver::TokenChar(char c) {
    // Bytes of multi-byte UTF-8 characters count as letters, so a non-ASCII word is one word.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '#' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

bool GRES_Solver::OperatorChar(char c) {
    return c == '*' || c == '+' || c == '-' || c == '/' || c == '%' || c == '^';
}

// Checks run from the most specific form to the general one: "12i" is an Integer with the text
// "12", "$x" becomes plain "$", and the rest is a Float. An integer too large for int, such as
// "99999999999i", ends up as a Float whose text does not parse, hence 0.
GRES_Token GRES_Solver::MakeToken(std::string_view word) {
    int integer = 0;
    if (word.size() > 1 && word.back() == 'i' &&
        ParseInt(word.substr(0, word.size() - 1), integer)) {
        return GRES_Token(std::string(word.substr(0, word.size() - 1)), TokenType::Integer);
    }
    if (word.starts_with('$')) {
        return GRES_Token("$", TokenType::Variable);
    }
    return GRES_Token(std::string(word), TokenType::Float);
}

void GRES_Solver::SeparateTokens() {
    std::string_view text = m_infix;
    const std::size_t first = text.find_first_not_of(Whitespace);
    text = first == std::string_view::npos
               ? std::string_view()
               : text.substr(first, text.find_last_not_of(Whitespace) - first + 1);

    m_tokens.clear();
    std::string word;
    // A word grows until a character that cannot belong to it, so "2*$x+10i" gives 2, *, $, + and
    // Integer 10. There is no implied multiplication: "2pi" stays one word, is not a number and
    // counts as 0.
    for (const char c : text) {
        if (TokenChar(c)) {
            word += c;
            continue;
        }
        if (!word.empty()) {
            m_tokens.push_back(MakeToken(word));
            word.clear();
        }
        // All whitespace is dropped (a carriage return is not an operator).
        if (Whitespace.find(c) == std::string_view::npos) {
            m_tokens.emplace_back(c);
        }
    }
    // The last word has no character after it to end it, so it is stored here.
    if (!word.empty()) {
        m_tokens.push_back(MakeToken(word));
    }
    if (debugMode) {
        Log::Info("Separate Tokens:");
        StringifyTokenList(m_tokens, true);
    }
}

std::size_t GRES_Solver::ParenthesisEnd(std::size_t i) const {
    // Token i is taken to be the opening parenthesis and is not checked. Nested pairs raise and
    // lower the depth, and j has already moved past the closing one when the depth reaches 0.
    int depth = 1;
    std::size_t j = i + 1;
    while (j < m_tokens.size()) {
        if (IsText(m_tokens[j], "(")) {
            ++depth;
        } else if (IsText(m_tokens[j], ")")) {
            --depth;
        }
        ++j;
        if (depth == 0) {
            break;
        }
    }
    return j;
}

void GRES_Solver::AnalyzeTokens() {
    if (m_tokens.empty()) {
        // Empty or blank text is therefore worth 0 rather than NaN.
        m_tokens.emplace_back(0);
    }
    for (GRES_Token& t : m_tokens) {
        // Constants match in any ASCII letter case. Each is replaced in place by a Float token, so
        // the minus handling below sees it as an ordinary number.
        const std::string lower = ToLowerAscii(t.token);
        if (lower == "pi") {
            t = GRES_Token(Engine::Maths::Pi);
        } else if (lower == "halfpi") {
            t = GRES_Token(Engine::Maths::Pi / 2.0f);
        } else if (lower == "twopi") {
            t = GRES_Token(Engine::Maths::Pi * 2.0f);
        } else if (lower == "quarterpi") {
            t = GRES_Token(Engine::Maths::Pi / 4.0f);
        } else if (lower == "e") {
            t = GRES_Token(std::numbers::e_v<float>);
        }
    }

    // A leading minus negates what follows it.
    if (m_tokens.size() >= 2 && IsText(m_tokens[0], "-")) {
        const GRES_Token& next = m_tokens[1];
        if (next.type == TokenType::Integer) {
            m_tokens[1] = GRES_Token(Negated(next.TI()));
            m_tokens.erase(m_tokens.begin());
        } else if (next.type == TokenType::Float) {
            m_tokens[1] = GRES_Token(-next.tokenF);
            m_tokens.erase(m_tokens.begin());
        } else {
            // A group, the variable or another operator cannot take the sign itself, so -1 and "*"
            // go in front. The sign then applies after "^": "-$^2" is -1*($^2), whereas "-2^2" has
            // its sign folded into the number and is (-2)^2 = 4.
            m_tokens[0] = GRES_Token(-1.0f);
            m_tokens.insert(m_tokens.begin() + 1, GRES_Token('*'));
        }
    }

    // A minus after an operator or "(" is unary: it negates a number, wraps a parenthesised
    // group or the variable as ( -1 * ... ), and is dropped before another operator.
    for (std::size_t p = m_tokens.size() >= 2 ? m_tokens.size() - 2 : 0; p >= 1; --p) {
        // Going from right to left keeps the indices still to visit valid while tokens are erased
        // and inserted at or after p. It also settles chains: "2*--3" becomes 2 * - -3, then 2 *
        // 3. Starting at the second last token guarantees that one follows the minus.
        const GRES_Token& before = m_tokens[p - 1];
        if (!IsText(m_tokens[p], "-") || !(before.IsOp() || IsText(before, "("))) {
            continue;
        }
        m_tokens.erase(m_tokens.begin() + static_cast<std::ptrdiff_t>(p));
        const GRES_Token& x = m_tokens[p];
        const auto at = [&](std::size_t i) {
            return m_tokens.begin() + static_cast<std::ptrdiff_t>(i);
        };
        if (IsText(x, "(") || x.type == TokenType::Variable) {
            // The end is found and the closing parenthesis inserted first, because inserting at p
            // would shift it. "2^-$" becomes 2 ^ ( -1 * $ ); without the parentheses it would mean
            // (2^-1)*$.
            const std::size_t end = x.type == TokenType::Variable ? p + 1 : ParenthesisEnd(p);
            m_tokens.insert(at(end), GRES_Token(')'));
            m_tokens.insert(at(p), {GRES_Token('('), GRES_Token(-1.0f), GRES_Token('*')});
        } else if (x.IsNumber()) {
            m_tokens[p] = GRES_Token(-x.TF());
        }
    }
    if (debugMode) {
        Log::Info("Fix Tokens:");
        StringifyTokenList(m_tokens, true);
    }
}

void GRES_Solver::MakePostfix() {
    m_postfix.clear();
    // Holds operators and opening parentheses whose turn has not come; operands go straight to the
    // output and keep their order.
    std::vector<GRES_Token> stack;
    for (const GRES_Token& t : m_tokens) {
        if (IsText(t, "(")) {
            stack.push_back(t);
        } else if (IsText(t, ")")) {
            while (!stack.empty() && !IsText(stack.back(), "(")) {
                m_postfix.push_back(stack.back());
                stack.pop_back();
            }
            if (stack.empty()) {
                Fail("a closing parenthesis has no opening one");
                break;
            }
            // The opening parenthesis is discarded, since postfix order needs none.
            stack.pop_back();
        } else if (t.IsNumber() || t.type == TokenType::Variable) {
            if (!t.IsEmpty()) {
                m_postfix.push_back(t);
            }
        } else {
            // "^" groups from the right, every other operator from the left.
            while (!stack.empty() && !IsText(stack.back(), "(")) {
                // With equal precedence the stacked operator goes out first: 8-3-2 is (8-3)-2 = 3.
                // A stacked "^" waits when another "^" arrives, so 2^3^2 gives 2 3 2 ^ ^, that is
                // 2^9 = 512.
                const GRES_Token& top = stack.back();
                const bool pop =
                    IsText(top, "^") ? !IsText(t, "^") : top.Precedence() >= t.Precedence();
                if (!pop) {
                    break;
                }
                m_postfix.push_back(top);
                stack.pop_back();
            }
            stack.push_back(t);
        }
        if (debugMode) {
            Log::Info(t.ToString() + " -> " + StringifyTokenList(m_postfix, false) + " - " +
                      StringifyTokenList(stack, false, true));
        }
    }
    while (!m_malformed && !stack.empty()) {
        if (IsText(stack.back(), "(")) {
            Fail("an opening parenthesis is never closed");
            break;
        }
        m_postfix.push_back(stack.back());
        stack.pop_back();
    }
    // Every operator needs two values before it; checked once here rather than at each
    // evaluation.
    std::size_t values = 0;
    // Counts the values as an evaluation would: an operand adds one, an operator turns two into
    // one. "2*" reaches "*" with a single value and fails.
    for (const GRES_Token& t : m_postfix) {
        if (m_malformed) {
            break;
        }
        if (t.IsNumber() || t.type == TokenType::Variable) {
            ++values;
        } else if (values < 2) {
            Fail("the operator \"" + t.token + "\" has no two operands");
        } else {
            --values;
        }
    }
    // Set for a malformed expression too, so that later evaluations return NaN without preparing
    // and logging it again.
    m_ready = true;
    if (debugMode) {
        StringifyTokenList(m_postfix, true);
    }
}

void GRES_Solver::Fail(std::string_view why) {
    Log::Error("Expression \"" + m_infix + "\" cannot be evaluated: " + std::string(why));
    m_malformed = true;
}

GRES_Token GRES_Solver::ExecuteOperation(const GRES_Token& op, const GRES_Token& left,
                                         const GRES_Token& right) const {
    // The variable is read only here, at the moment of the operation. Integers are widened to
    // float as well, so 7i/2i is 3.5.
    const auto value = [&](const GRES_Token& t) {
        return t.type == TokenType::Variable ? m_variable : t.TF();
    };
    const float a = value(left);
    const float b = value(right);
    if (IsText(op, "+")) {
        return GRES_Token(a + b);
    }
    if (IsText(op, "-")) {
        return GRES_Token(a - b);
    }
    if (IsText(op, "*")) {
        return GRES_Token(a * b);
    }
    if (IsText(op, "/")) {
        return GRES_Token(a / b);
    }
    if (IsText(op, "^")) {
        return GRES_Token(std::pow(a, b));
    }
    if (IsText(op, "%")) {
        // The remainder takes the sign of the left operand: -7%3 is -1.
        return GRES_Token(std::fmod(a, b));
    }
    // Any other symbol is an operator worth 0: the comma in "2,5" makes the whole expression 0.
    return GRES_Token(0.0f);
}

float GRES_Solver::Evaluate() {
    if (!m_ready) {
        Prepare();
    }
    if (printPostfix) {
        StringifyTokenList(m_postfix, true);
    }
    if (m_malformed) {
        m_lastEvaluation = NaN;
        return m_lastEvaluation;
    }
    // The prepared postfix list stays as it is, so the expression can be evaluated again.
    std::vector<GRES_Token> values;
    // For "2*$+1" with the variable at 3 the list is 2 $ * 1 +, and the stack goes from 2 $ to 6,
    // then 6 1, then 7.
    for (const GRES_Token& t : m_postfix) {
        if (t.IsNumber() || t.type == TokenType::Variable) {
            values.push_back(t);
            continue;
        }
        assert(values.size() >= 2); // checked when prepared
        // The left operand lies below the right one. The result is computed before the pop because
        // both operands are references into the stack.
        GRES_Token result = ExecuteOperation(t, values[values.size() - 2], values.back());
        values.pop_back();
        values.back() = std::move(result);
    }
    // An empty group "()" leaves no value and "2 3" leaves two; both give NaN.
    if (values.size() != 1) {
        m_lastEvaluation = NaN;
    } else if (values[0].IsNumber()) {
        m_lastEvaluation = values[0].TF();
    } else {
        m_lastEvaluation = values[0].type == TokenType::Variable ? m_variable : 0.0f;
    }
    return m_lastEvaluation;
}

std::string GRES_Solver::StringifyTokenList(const std::vector<GRES_Token>& list, bool print,
                                            bool reverse) {
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            text += " _ ";
        }
        // The reversed order shows the top of the operator stack first in the debug log.
        text += list[reverse ? list.size() - 1 - i : i].ToString();
    }
    text += "]";
    if (print) {
        Log::Info(text);
    }
    return text;
}

} // namespace Tovel
