#pragma once

// What the session user may not do with the rows of a list: read anew from the database
// by every list show and every new or alter opening of a record form.
struct UserRestrictions
{
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// Runs the suite's restriction functions on a temporary query on Data_Base, freed in
// every case. A flag restricts only when its column reads 1. Throws what the query throws.
UserRestrictions LeRestricoesUsuario();
