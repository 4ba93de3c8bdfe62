// Prints how many registration checks run per second on a mixed corpus, next to a
// baseline pass (summing the digits of the same texts) measured in the same run, so
// the ratio means the same on any machine.

#include "extlib/inscricao/ConsisteInscricaoEstadual.h"
#include "platform/checks/TaxpayerNumbers.h"

#include <QString>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Entry
{
    const char *uf;
    const char *number;
};

// Valid and invalid numbers of every unit, formatted and bare, as users type them.
const Entry kCorpus[] = {
    {"AC", "01.004.823/001-12"},
    {"AL", "240000048"},
    {"AP", "03.017.001-1"},
    {"AM", "04.341.014-6"},
    {"BA", "1000003-06"},
    {"BA", "612345-57"},
    {"CE", "06000001-5"},
    {"DF", "0830000100172"},
    {"ES", "99999999-0"},
    {"GO", "20.123.450-5"},
    {"MA", "120000385"},
    {"MT", "130000108"},
    {"MS", "50.123.450-0"},
    {"MG", "062.307.904/0081"},
    {"MG", "12345678984"},
    {"PA", "15-999999-5"},
    {"PB", "160040175"},
    {"PR", "123.45678-50"},
    {"PE", "18.1.001.0000004-9"},
    {"PE", "0321418-40"},
    {"PI", "193011565"},
    {"RJ", "99.999.99-3"},
    {"RN", "20.0.040.040-0"},
    {"RS", "224/3658792"},
    {"RO", "0000000062521-3"},
    {"RR", "24006628-1"},
    {"SC", "251.040.852"},
    {"SP", "110.042.490.114"},
    {"SP", "P-01100424.3/002"},
    {"SE", "27123456-3"},
    {"TO", "29.01.022783-6"},
    {"SP", "110.042.490.115"},
    {"MG", "0623079040082"},
    {"GO", "129876542"},
    {"XX", "123456789"},
    {"SP", "isento"},
    {"RJ", ""},
};

const char *const kTaxpayers[] = {
    "529.982.247-25",
    "52998224725",
    "111.111.111-11",
    "11.222.333/0001-81",
    "12.ABC.345/01DE-35",
    "11222333000182",
    "",
    "529.982.247-26",
};

using Clock = std::chrono::steady_clock;

// Runs `pass` (one sweep over a corpus of `size` texts) for about half a second and
// gives the texts handled per second.
double perSecond(std::size_t size, const std::function<long()> &pass, long &sink)
{
    const auto start = Clock::now();
    std::size_t done = 0;
    auto elapsed = std::chrono::duration<double>::zero();
    do {
        for (int i = 0; i < 100; ++i)
            sink += pass();
        done += 100 * size;
        elapsed = Clock::now() - start;
    } while (elapsed.count() < 0.5);
    return double(done) / elapsed.count();
}

long digitSum(const char *text)
{
    long sum = 0;
    for (const char *p = text; *p; ++p) {
        if (*p >= '0' && *p <= '9')
            sum += *p - '0';
    }
    return sum;
}

void report(const char *what, double rate, double baseline)
{
    std::printf("%-36s %12.0f checks/s   %6.3f x baseline\n", what, rate, rate / baseline);
}

} // namespace

int main()
{
    long sink = 0;
    const std::size_t corpusSize = std::size(kCorpus);

    const double baseline = perSecond(
        corpusSize,
        [] {
            long s = 0;
            for (const Entry &e : kCorpus)
                s += digitSum(e.number) + e.uf[0];
            return s;
        },
        sink);
    const double registrations = perSecond(
        corpusSize,
        [] {
            long s = 0;
            for (const Entry &e : kCorpus)
                s += ConsisteInscricaoEstadual(e.number, e.uf);
            return s;
        },
        sink);

    std::vector<QString> taxpayers;
    for (const char *t : kTaxpayers)
        taxpayers.push_back(QString::fromLatin1(t));
    const double taxpayerBaseline = perSecond(
        taxpayers.size(),
        [&] {
            long s = 0;
            for (const QString &t : taxpayers) {
                for (const QChar c : t)
                    s += c.isDigit() ? c.digitValue() : 0;
            }
            return s;
        },
        sink);
    const double taxpayerChecks = perSecond(
        taxpayers.size(),
        [&] {
            long s = 0;
            for (const QString &t : taxpayers)
                s += tavro::checks::isValidCpf(t) + tavro::checks::isValidCnpj(t);
            return s;
        },
        sink);

    std::printf("Corpus: %zu state registrations of every unit, %zu CPF/CNPJ texts\n",
                corpusSize,
                taxpayers.size());
    report("baseline: digit sum (registrations)", baseline, baseline);
    report("ConsisteInscricaoEstadual", registrations, baseline);
    report("baseline: digit sum (taxpayers)", taxpayerBaseline, taxpayerBaseline);
    report("isValidCpf + isValidCnpj", taxpayerChecks, taxpayerBaseline);
    // Printing the sink keeps the compiler from dropping the measured work.
    std::printf("(checksum %ld)\n", sink);
    return 0;
}
