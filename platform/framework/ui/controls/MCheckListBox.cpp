/*
 * Defines the run-time class data that names CCheckListBox as base.
 */
#include "platform/framework/ui/controls/MCheckListBox.h"

IMPLEMENT_DYNAMIC(MCheckListBox, CCheckListBox)
