#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace tavro::db {

// One lexical piece of Oracle SQL. text is the exact source text, so joining the texts
// of all tokens gives the statement back unchanged.
struct SqlToken
{
    enum class Type {
        Word,             // unquoted identifier or keyword
        QuotedIdentifier, // "Nome do Banco", quotes included
        String,           // 'it''s', quotes included
        Number,           // 12, 1.5, .5, 1e3
        Parameter,        // :name or :1, colon included
        Symbol,           // ( ) , . ; * || <= := and the other operators
        Comment,          // -- up to the line break (excluded), or /* ... */
        Space,
    };

    Type type = Type::Space;
    QString text;

    // Comments and blanks do not take part in the statement's grammar.
    bool isSignificant() const { return type != Type::Comment && type != Type::Space; }
    bool isSymbol(QStringView symbol) const { return type == Type::Symbol && text == symbol; }
    // Case-insensitive; word is given in upper case.
    bool isWord(QStringView word) const
    {
        return type == Type::Word && text.compare(word, Qt::CaseInsensitive) == 0;
    }
    // The bind name without the colon (":Empresa" gives "Empresa").
    QString parameterName() const { return text.mid(1); }
    // The name an identifier stands for: unquoted in upper case, quoted as written.
    QString identifierName() const;
};

using SqlTokens = std::vector<SqlToken>;

// Splits Oracle SQL into tokens. A colon starts a parameter only when a name or digits
// follow it (":=" and "::" are symbols). Throws tavro::DatabaseError on an unterminated
// string literal, quoted identifier or block comment.
SqlTokens tokenizeSql(const QString &sql);

// The texts of the tokens, concatenated.
QString joinTokens(const SqlTokens &tokens);

} // namespace tavro::db
