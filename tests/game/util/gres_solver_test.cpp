/*
 * Checks a solver that evaluates arithmetic text with one variable, written $. The text is split
 * into tokens, signs are resolved, the tokens are put into postfix order, and that list is
 * evaluated. Evaluate does this preparation when it is first needed and reuses the result until
 * the expression changes; the variable can change in between without a new preparation. Malformed
 * text gives NaN and a single logged error. Tokens are also tested alone, for their conversions,
 * precedence and printed forms.
 */
#include "engine/core/log.h"
#include "game/util/gres_solver.h"
#include "tests/game/util/comma_decimal_locale.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Tovel {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;

// Uses a new solver for each call, so no prepared tokens or variable value carry over from one
// case to the next.
float Solve(const std::string& expression, float variable = 0.0f) {
    GRES_Solver solver(expression);
    solver.SetVariable(variable);
    return solver.Evaluate();
}

TEST(GRES_Solver, Expressions) {
    struct Case {
        const char* expression;
        float variable;
        float expected;
    };
    // Equal operators group from the left, except "^": 2 ^ 3 ^ 2 is 2 ^ 9 = 512. A leading minus
    // applies after the power, so -$ ^ 2 with 3 is -9. The remainder takes the sign of its left
    // side, -7 % 3 = -1. Unknown words and unknown operators give 0 instead of an error.
    const Case cases[] = {
        {"2 + 3 * 4", 0, 14},
        {"2 ^ 3 ^ 2", 0, 512},
        {"10 - 4 - 3", 0, 3},
        {"8 / 2 / 2", 0, 2},
        {"(2 + 3) * 4", 0, 20},
        {"-(1 + 2) * 2", 0, -6},
        {"3 * -$", 5, -15},
        {"-$ + 1", 5, -4},
        {"-$ ^ 2", 3, -9},
        {"$ ^ 2", 3, 9},
        {"2 * -(3 + 1)", 0, -8},
        {"2 * -(3 * (1 + 1))", 0, -12},
        {"2 - -3", 0, 5},
        {"2 * - 4", 0, -8},
        {"-7i", 0, -7},
        {"-2.5", 0, -2.5f},
        {"7i % 4i", 0, 3},
        {"10 % 4", 0, 2},
        {"-7 % 3", 0, -1},
        // "^" on the stack gives way to every other operator, "%" binds tighter than "*".
        {"2 ^ 3 % 2", 0, 0},
        {"2 * 3 % 2", 0, 2},
        {"pi * 2", 0, 6.2831855f},
        {"HalfPi + quarterPI", 0, 1.5707964f + 0.7853982f},
        {"twopi", 0, 6.2831855f},
        {"E", 0, 2.7182817f},
        {"", 0, 0},
        {"   ", 0, 0},
        {"$", 4.5f, 4.5f},
        {"$price * 2", 4, 8},
        {"1e3 + .5", 0, 1000.5f},
        {"abc + 1", 0, 1},
        {"1.5i", 0, 0},
        {"5 & 3", 0, 0},
        {"2\r\n+\t3", 0, 5},
        {"100 * 1.15 ^ ($ - 1)", 3, 132.25f},
    };
    for (const Case& c : cases) {
        // The tolerance allows for float rounding, as in 100 * 1.15 ^ 2 = 132.25.
        EXPECT_NEAR(Solve(c.expression, c.variable), c.expected, 1e-4f)
            << "'" << c.expression << "' with $ = " << c.variable;
    }
    // Tested apart from the table, because NaN is not near anything, itself included, and an
    // infinite result has no finite distance either.
    EXPECT_TRUE(std::isnan(Solve("3 4"))) << "several values left";
    EXPECT_TRUE(std::isinf(Solve("1 / 0")));
}

TEST(GRES_Solver, MalformedExpressionsLogOnceAndGiveNaN) {
    for (const char* expression : {"+", "2 +", "* 3", "-", "2 + * 3", "2 * -+ 4", ") 2", "(1 + 2))",
                                   "(1 + 2", "3 * -(1 + 2"}) {
        SCOPED_TRACE(expression);
        // Created before the solver, so an error logged at any point of its life is counted.
        LogCapture log;
        GRES_Solver solver(expression);
        EXPECT_TRUE(std::isnan(solver.Evaluate()));
        EXPECT_TRUE(std::isnan(solver.Evaluate()));
        EXPECT_TRUE(std::isnan(solver.LastEvaluation()));
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "logged when prepared, not at each evaluation";
        EXPECT_TRUE(log.Contains(expression, LogLevel::Error));
        EXPECT_EQ(solver.Infix(), expression) << "the solver keeps its expression";
    }
}

// Follows one solver through its states: not ready and without a result, then ready after
// evaluating, then not ready again once the expression is replaced.
TEST(GRES_Solver, PreparedOnceAndEvaluatedManyTimes) {
    GRES_Solver solver("$ * $ + 1");
    EXPECT_TRUE(std::isnan(solver.LastEvaluation()));
    EXPECT_FALSE(solver.IsReady());
    for (const float x : {0.0f, 2.0f, -3.0f}) {
        solver.SetVariable(x);
        EXPECT_EQ(solver.Evaluate(), x * x + 1);
        EXPECT_EQ(solver.LastEvaluation(), x * x + 1);
    }
    EXPECT_TRUE(solver.IsReady());
    EXPECT_EQ(GRES_Solver::StringifyTokenList(solver.Postfix(), false), "[$ _ $ _ * _ 1 _ +]");

    solver.SetExpression("$ - 1");
    EXPECT_FALSE(solver.IsReady());
    // SetExpression keeps the variable. The loop above left it at -3, so the result is -3 - 1 =
    // -4.
    EXPECT_EQ(solver.Evaluate(), -4.0f);
}

// Runs by hand the stages Evaluate otherwise runs itself. They must come in this order, since each
// works on the tokens the one before it left behind.
TEST(GRES_Solver, StepsProduceTheDocumentedTokens) {
    GRES_Solver solver("3*-(1+2)");
    solver.SeparateTokens();
    EXPECT_EQ(GRES_Solver::StringifyTokenList(solver.Tokens(), false),
              "[3 _ * _ - _ ( _ 1 _ + _ 2 _ )]");
    // A minus in front of a parenthesis becomes a multiplication by -1, wrapped in parentheses of
    // its own. This keeps -(1+2) together as the right side of the "*" before it.
    solver.AnalyzeTokens();
    EXPECT_EQ(GRES_Solver::StringifyTokenList(solver.Tokens(), false),
              "[3 _ * _ ( _ -1 _ * _ ( _ 1 _ + _ 2 _ ) _ )]");
    // The result is the index just past the matching parenthesis. Of the 11 tokens, the group
    // opened at 2 closes at 10 and gives 11, and the one opened at 5 closes at 9 and gives 10.
    EXPECT_EQ(solver.ParenthesisEnd(2), solver.Tokens().size());
    EXPECT_EQ(solver.ParenthesisEnd(5), solver.Tokens().size() - 1);
    solver.MakePostfix();
    EXPECT_EQ(GRES_Solver::StringifyTokenList(solver.Postfix(), false),
              "[3 _ -1 _ 1 _ 2 _ + _ * _ *]");
    // The third argument prints the same list from its end.
    EXPECT_EQ(GRES_Solver::StringifyTokenList(solver.Postfix(), false, true),
              "[* _ * _ + _ 2 _ 1 _ -1 _ 3]");
}

TEST(GRES_Solver, DebugModeLogsEveryStage) {
    LogCapture log;
    GRES_Solver solver("1 + 2");
    // Both switches are set before Evaluate, because the stages log while the expression is being
    // prepared, which happens on this first evaluation.
    solver.debugMode = true;
    solver.printPostfix = true;
    EXPECT_EQ(solver.Evaluate(), 3.0f);
    EXPECT_TRUE(log.Contains("Separate Tokens:"));
    EXPECT_TRUE(log.Contains("Fix Tokens:"));
    // One conversion step: on reading "+", the output holds 1 and the operator waits on the stack.
    EXPECT_TRUE(log.Contains("+ -> [1] - [+]"));
    EXPECT_TRUE(log.Contains("[1 _ 2 _ +]"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(GRES_Token, Values) {
    EXPECT_EQ(GRES_Token(2.5f).TI(), 2) << "halves round to even";
    EXPECT_EQ(GRES_Token(3.5f).TI(), 4);
    EXPECT_EQ(GRES_Token(-2.5f).TI(), -2);
    // The value is far outside the int range, where a plain cast would be undefined, so it stops
    // at the largest int. NaN likewise has a fixed answer, 0.
    EXPECT_EQ(GRES_Token(3e20f).TI(), 2147483647) << "saturates";
    EXPECT_EQ(GRES_Token(std::nanf("")).TI(), 0);
    EXPECT_EQ(GRES_Token("12", TokenType::Integer).TI(), 12);
    EXPECT_EQ(GRES_Token("12", TokenType::Integer).TF(), 12.0f);
    EXPECT_EQ(GRES_Token("x", TokenType::Integer).TI(), 0);
    EXPECT_EQ(GRES_Token("0.25", TokenType::Float).TF(), 0.25f);
    // The words "nan" and "inf" are forms a general number parser may accept; here they count as
    // unreadable and give 0. So does "1.5x", because the whole text has to be a number.
    EXPECT_EQ(GRES_Token("nan", TokenType::Float).TF(), 0.0f);
    EXPECT_EQ(GRES_Token("inf", TokenType::Float).TF(), 0.0f);
    EXPECT_EQ(GRES_Token("1.5x", TokenType::Float).TF(), 0.0f);
    // An operator has no numeric value: NaN as a float and 0 as an int, which can't express NaN.
    EXPECT_TRUE(std::isnan(GRES_Token('+').TF()));
    EXPECT_EQ(GRES_Token('+').TI(), 0);

    EXPECT_EQ(GRES_Token('(').type, TokenType::Parenthesis);
    EXPECT_EQ(GRES_Token('^').type, TokenType::Operator);
    EXPECT_EQ(GRES_Token(7).token, "7");
    EXPECT_EQ(GRES_Token(-1.0f).token, "-1");
    // The text has as many digits as it takes to read the same float back, and a whole number such
    // as -1.0f gets no decimal point.
    EXPECT_EQ(GRES_Token(3.1415927f).token, "3.1415927");

    EXPECT_EQ(GRES_Token('+').Precedence(), 1);
    EXPECT_EQ(GRES_Token('-').Precedence(), 1);
    EXPECT_EQ(GRES_Token('*').Precedence(), 2);
    EXPECT_EQ(GRES_Token('/').Precedence(), 2);
    EXPECT_EQ(GRES_Token('^').Precedence(), 3);
    // "%" ranks even above "^", and a character that is no known operator gets 99.
    EXPECT_EQ(GRES_Token('%').Precedence(), 4);
    EXPECT_EQ(GRES_Token('&').Precedence(), 99);
}

TEST(GRES_Token, LongPrintForms) {
    // Takes the token by value, so switching off shortPrint affects this copy only.
    auto longForm = [](GRES_Token t) {
        t.shortPrint = false;
        return t.ToString();
    };
    EXPECT_EQ(longForm(GRES_Token('+')), "op:+");
    EXPECT_EQ(longForm(GRES_Token(12)), "12I");
    EXPECT_EQ(longForm(GRES_Token(1.5f)), "1.5F");
    EXPECT_EQ(longForm(GRES_Token("$", TokenType::Variable)), "v:$");
    // A parenthesis has no long form and prints as empty text.
    EXPECT_EQ(longForm(GRES_Token('(')), "");
    EXPECT_EQ(GRES_Token(1.5f).ToString(), "1.5");
}

TEST(GRES_Solver, WordsAndCharacters) {
    // The trailing i marks an integer and is cut from the stored text. A lone "i" has no digits
    // before it and falls back to Float.
    EXPECT_EQ(GRES_Solver::MakeToken("12i").type, TokenType::Integer);
    EXPECT_EQ(GRES_Solver::MakeToken("12i").token, "12");
    EXPECT_EQ(GRES_Solver::MakeToken("$anything").type, TokenType::Variable);
    // Whatever follows the $ is dropped, so every name refers to the one variable.
    EXPECT_EQ(GRES_Solver::MakeToken("$anything").token, "$");
    EXPECT_EQ(GRES_Solver::MakeToken("i").type, TokenType::Float);
    EXPECT_EQ(GRES_Solver::MakeToken("2.5").tokenF, 2.5f);
    for (const char c : std::string_view("az AZ09.#$")) {
        EXPECT_EQ(GRES_Solver::TokenChar(c), c != ' ') << c;
    }
    for (const char c : std::string_view("*+-/%^")) {
        EXPECT_TRUE(GRES_Solver::OperatorChar(c)) << c;
        EXPECT_FALSE(GRES_Solver::TokenChar(c)) << c;
    }
    EXPECT_FALSE(GRES_Solver::OperatorChar('('));
    EXPECT_FALSE(GRES_Solver::OperatorChar('a'));
    // The accented letter takes two bytes in UTF-8, and neither may split the word.
    EXPECT_EQ(Solve("caf\u00E9 + 2"), 2.0f) << "a non-ASCII word is one word worth 0";
}

TEST(GRES_Solver, NumbersIgnoreTheMachineLocale) {
    // Stays in force to the end of the test, so both parsing and printing below happen under the
    // comma locale.
    const Testing::CommaDecimalLocale comma;
    EXPECT_TRUE(comma.CLocaleSet()) << "no comma-decimal locale installed; only streams tested";
    EXPECT_EQ(Solve("2.5 * 2"), 5.0f);
    EXPECT_EQ(Solve("2,5"), 0.0f) << "a comma is an unknown operator, never a decimal separator";
    EXPECT_EQ(GRES_Token(0.5f).token, "0.5");
    EXPECT_EQ(GRES_Token("0.75", TokenType::Float).tokenF, 0.75f);
}

} // namespace
} // namespace Tovel
