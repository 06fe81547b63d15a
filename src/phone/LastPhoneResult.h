// The result code of the most recent library call of a connect, disconnect or feature operation.
#pragma once

#include <gammu.h>

extern GSM_Error g_lastPhoneResult;
