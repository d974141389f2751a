/*
 * Supplies the run-time class record that dynamic creation of MTabWnd needs.
 */
#include "views/MTabWnd.h"

IMPLEMENT_DYNCREATE(MTabWnd, CWnd)
