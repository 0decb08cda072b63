// The text of data/init.txt.
#pragma once

#include <string>

std::string makeSettingsText();
