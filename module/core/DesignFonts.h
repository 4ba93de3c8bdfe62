#pragma once

// The windows were laid out for "MS Sans Serif" 8 pt and the listings for Arial and
// Tahoma. Those names resolve to Liberation Sans, metric-compatible with Arial, so the
// designed widths hold (a date column of 74 units shows a whole date).
void SubstituiFontesProjeto();

class QFont;

// The default font of every window of the module: "MS Sans Serif" 8 pt, through the
// substitution above (put in place here when the load routine has not run yet).
QFont FonteJanelas();
