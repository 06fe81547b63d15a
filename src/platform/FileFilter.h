// Conversion of "Name (*.ext) |*.ext|...||" dialog filters into Qt's "Name (*.ext);;..." form.
#pragma once

#include <string>

std::string ConvertFileFilter(const std::string& filter);
