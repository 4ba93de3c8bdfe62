#pragma once

#include "platform/db/SqlTokenizer.h"

// Rewrites of Oracle statements, on tokens, that more than one engine's dialect needs.
// Unquoted words are expected in upper case.

namespace tavro::db::oraclesql {

// Oracle allows "DELETE table" and "DELETE FROM table t"; the engines want the FROM and
// write an alias as "AS t", in UPDATE too.
void completeDmlTarget(SqlTokens &tokens);

// Oracle accepts "SET e.col = ..." after an alias; the engines only "SET col = ...".
void unqualifySetColumns(SqlTokens &tokens);

// a / b becomes a * 1.0 / b: Oracle never divides whole numbers as whole numbers. The
// multiplication binds as the division does, so the order of the operators stays.
void decimalDivision(SqlTokens &tokens);

// a || b || c becomes open a, b, c close (open "F(" and close ")", say): Oracle skips a
// NULL operand where the engines' || gives NULL. The operands are those of ||, in the
// engines' grammar where it binds tighter than the other binary operators.
void rewriteConcatenation(SqlTokens &tokens, const SqlTokens &open, const SqlTokens &close);

} // namespace tavro::db::oraclesql
