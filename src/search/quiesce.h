#pragma once
// The quiescence search at the horizon: captures, queen promotions, check evasions and, while
// checks_left is positive, quiet checks, with the static evaluation as the stand-pat value
// when not in check. No transposition table and no null move; its nodes count towards the
// checkpoints as the node search's do.
#include "core/board.h"
#include "search/pv.h"
#include "search/search_thread.h"

// Fail-soft value for the side to move; the Board is restored on return.
int quiesce(SearchThread *t, int alpha, int beta, int height, PvLine *pv, int checks_left);
