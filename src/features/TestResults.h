// The text of the latest phone-tests results reply.
#pragma once

#include <string>

extern std::string g_strTestResults;
