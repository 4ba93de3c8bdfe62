// Feeds arbitrary bytes to the state-registration checker and the CPF/CNPJ checks.
// Besides crashes and undefined behaviour it stops on broken promises: a result other
// than 0 or 1, or a verdict that changes when separators are added or removed.

#include "extlib/inscricao/ConsisteInscricaoEstadual.h"
#include "platform/checks/TaxpayerNumbers.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const char *const kUnits[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                              "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI",
                              "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
constexpr std::size_t kUnitCount = std::size(kUnits);

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool isSeparator(char c)
{
    return c == '.' || c == '-' || c == '/' || c == ' ';
}

std::string withoutSeparators(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        if (!isSeparator(c))
            out.push_back(c);
    }
    return out;
}

// A separator between every two characters: the same number to the checker.
std::string spaced(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        out.push_back(c);
        out.push_back('.');
    }
    return out;
}

void fuzzRegistration(const std::string &uf, const std::string &text)
{
    const int result = ConsisteInscricaoEstadual(text.c_str(), uf.c_str());
    require(result == 0 || result == 1);
    const std::string bare = withoutSeparators(text);
    const int bareResult = ConsisteInscricaoEstadual(bare.c_str(), uf.c_str());
    // Within the length the checker reads, separators never change the verdict.
    if (text.size() <= 100)
        require(bareResult == result);
    if (bare.size() <= 50)
        require(ConsisteInscricaoEstadual(spaced(bare).c_str(), uf.c_str()) == bareResult);
}

void fuzzTaxpayer(const QString &text)
{
    const bool cpf = tavro::checks::isValidCpf(text);
    const bool cnpj = tavro::checks::isValidCnpj(text);
    QString bare = text;
    bare.remove(u' ').remove(u'.').remove(u'-');
    require(tavro::checks::isValidCpf(bare) == cpf);
    bare.remove(u'/');
    require(tavro::checks::isValidCnpj(bare) == cnpj);
    // A number with digits is either 11 characters for a CPF or 14 for a CNPJ.
    const bool hasDigit = std::any_of(bare.begin(), bare.end(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    if (hasDigit)
        require(!(cpf && cnpj) && (!cpf || bare.size() == 11) && (!cnpj || bare.size() == 14));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t selector = data[0];
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    // Embedded zero bytes end the C text early; that is what a C caller would pass too.
    const std::string cText(text.c_str());

    if (selector < kUnitCount * 8) {
        fuzzRegistration(kUnits[selector % kUnitCount], cText);
    } else if (selector < 240) {
        // Any unit text at all: the first two bytes after the selector.
        fuzzRegistration(cText.substr(0, 2), cText.size() > 2 ? cText.substr(2) : "");
    } else {
        fuzzTaxpayer(selector & 1 ? QString::fromUtf8(text.data(), qsizetype(text.size()))
                                  : QString::fromLatin1(text.data(), qsizetype(text.size())));
    }
    return 0;
}
