// Reading the phone's clock as text and setting it from the computer's clock.
#pragma once

#include "features/FeatureContext.h"

#include <string>

std::string ReadDateTime(FeatureContext& ctx);
void SendDateTime(FeatureContext& ctx);
