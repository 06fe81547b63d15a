// The --help and --version texts of telvane-cli.
#pragma once

#include <string>
#include <string_view>

std::string UsageText();
std::string_view VersionText();
