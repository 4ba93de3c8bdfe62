#include "extlib/inscricao/ConsisteInscricaoEstadual.h"

#include "extlib/inscricao/Registration.h"
#include "extlib/inscricao/StateRules.h"

namespace {

constexpr int kValid = 0;
constexpr int kInvalid = 1;

} // namespace

extern "C" int ConsisteInscricaoEstadual(const char *inscricao, const char *uf)
{
    using namespace tavro::inscricao;
    // Nothing may escape a C entry point; an allocation failure counts as "invalid".
    try {
        const auto state = parseUf(uf);
        if (!state)
            return kInvalid;
        const auto registration = parseRegistration(inscricao);
        if (!registration)
            return kInvalid;
        return isValidRegistration(*state, *registration) ? kValid : kInvalid;
    } catch (...) {
        return kInvalid;
    }
}
