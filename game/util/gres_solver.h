#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel {

enum class TokenType { Operator = 0, Parenthesis = 1, Integer = 2, Float = 3, Variable = 4 };

// One token of an expression: an operator, a parenthesis, a number or the variable "$".
struct GRES_Token {
    std::string token;
    float tokenF = 0.0f; // value of a Float token
    TokenType type = TokenType::Operator;
    bool shortPrint = true;

    // A Float token's value is read from the text (0 when it is not a number); numbers are
    // always written with a point, whatever the machine's locale.
    GRES_Token(std::string text, TokenType tokenType);
    // "(" and ")" are parentheses, any other character an operator.
    explicit GRES_Token(char c);
    explicit GRES_Token(int value);
    explicit GRES_Token(float value);

    bool IsEmpty() const { return token.empty(); }
    bool IsOp() const { return type == TokenType::Operator; }
    bool IsNumber() const { return type == TokenType::Integer || type == TokenType::Float; }
    // "+" "-" 1, "*" "/" 2, "^" 3, "%" 4, anything else 99.
    int Precedence() const;
    // Integer value (a Float rounds half to even, saturating); 0 for other tokens.
    int TI() const;
    // Float value; NaN for tokens that are not numbers.
    float TF() const;
    const std::string& TS() const { return token; }
    std::string ToString() const;
};

// Evaluates an arithmetic expression with one variable. Numbers are written 2.5 or, for
// integers, 12i; "$" (or any word starting with it) is the variable; pi, halfpi, twopi,
// quarterpi and e are constants. Operators: + - * / ^ (power, grouping from the right) and %
// (floating remainder). The expression is prepared once into postfix order and can then be
// evaluated many times with different values of the variable.
//
// A malformed expression (an operator without two operands, an unbalanced parenthesis) is logged
// once when prepared and evaluates to NaN; words that are not numbers count as 0.
class GRES_Solver {
public:
    GRES_Solver() = default;
    explicit GRES_Solver(std::string expression);

    void SetExpression(std::string expression);
    void SetVariable(float value) { m_variable = value; }
    void Prepare();
    float Evaluate();
    float LastEvaluation() const { return m_lastEvaluation; }

    const std::string& Infix() const { return m_infix; }
    const std::vector<GRES_Token>& Tokens() const { return m_tokens; }
    const std::vector<GRES_Token>& Postfix() const { return m_postfix; }
    bool IsReady() const { return m_ready; }

    // The steps of Prepare(), in order.
    void SeparateTokens();
    void AnalyzeTokens();
    void MakePostfix();

    GRES_Token ExecuteOperation(const GRES_Token& op, const GRES_Token& left,
                                const GRES_Token& right) const;
    // Index after the parenthesis closing the one at i (the end when it is never closed).
    std::size_t ParenthesisEnd(std::size_t i) const;

    static GRES_Token MakeToken(std::string_view word);
    static bool TokenChar(char c);
    static bool OperatorChar(char c);
    // "[a _ b _ c]", logged when print.
    static std::string StringifyTokenList(const std::vector<GRES_Token>& list, bool print,
                                          bool reverse = false);

    bool debugMode = false;    // log every stage of the preparation
    bool printPostfix = false; // log the postfix list at each evaluation

private:
    void Fail(std::string_view why);

    std::string m_infix;
    std::vector<GRES_Token> m_tokens;
    std::vector<GRES_Token> m_postfix;
    float m_variable = 0.0f;
    bool m_ready = false;
    bool m_malformed = false; // the prepared expression cannot be evaluated
    float m_lastEvaluation = std::numeric_limits<float>::quiet_NaN();
};

} // namespace Tovel
