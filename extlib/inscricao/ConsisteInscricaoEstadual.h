#pragma once

// Checks a state registration number (Inscrição Estadual) of a Brazilian federal unit.
//
// inscricao: zero-terminated single-byte text. Blanks, ".", "-" and "/" are ignored
//            wherever they stand; only São Paulo's rural producer numbers may carry a
//            letter (a leading "P"). Texts longer than 100 bytes are refused unread.
// uf:        the two-letter federal unit ("SP", "mg"; surrounding blanks ignored).
//
// Returns 0 when the number is valid for that unit and 1 otherwise, including a null
// pointer, an empty text, an unknown unit or any character a unit's format does not
// allow. No other value is ever returned.

#if defined(_WIN32)
#    define TAVRO_INSCRICAO_EXPORT __declspec(dllexport)
#else
#    define TAVRO_INSCRICAO_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

TAVRO_INSCRICAO_EXPORT int ConsisteInscricaoEstadual(const char *inscricao, const char *uf);

#ifdef __cplusplus
}
#endif
