// The --help and --version texts of telvane-cli.
#pragma once

#include <string_view>

std::string_view UsageText();
std::string_view VersionText();
