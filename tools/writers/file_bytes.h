// Reading and writing whole files as bytes, for the generators and the tests' fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool writeFileText(const std::string& path, const std::string& text);
std::vector<std::uint8_t> readFileBytes(const std::string& path);  // empty when unreadable
